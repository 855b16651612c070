#ifndef FACETRON_HOST_DB_TSDBBLOCKREFERENCE_H
#define FACETRON_HOST_DB_TSDBBLOCKREFERENCE_H

#include "platform/host/db/TsDbEntity.h"

// Scale factors along the three axes of a block reference.
struct TsGeScale3d {
    double sx = 1, sy = 1, sz = 1;

    TsGeScale3d() = default;
    TsGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
    explicit TsGeScale3d(double s) : sx(s), sy(s), sz(s) {}
};

// A placement of a block: the block's entities drawn through the block transform, which maps
// the block's base point to the position, scales, turns by the rotation about the normal and
// tilts the block's XY plane into the plane normal to the normal (arbitrary-axis rule).
class TsDbBlockReference : public TsDbEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbBlockReference)

    // A reference nests at most this deep; deeper (or self-inserting) structures are drawn and
    // exploded no further.
    static constexpr int kMaxNesting = 64;

    TsDbBlockReference() = default;
    TsDbBlockReference(const TsGePoint3d& position, TsDbObjectId blockTableRecord)
        : mPosition(position), mBlock(blockTableRecord) {}

    TsDbObjectId blockTableRecord() const { return mBlock; }
    void setBlockTableRecord(TsDbObjectId id) { mBlock = id; }
    // The world point the block's base point lands on.
    TsGePoint3d position() const { return mPosition; }
    void setPosition(const TsGePoint3d& p) { mPosition = p; }
    TsGeScale3d scaleFactors() const { return mScale; }
    void setScaleFactors(const TsGeScale3d& s) { mScale = s; }
    double rotation() const { return mRotation; }
    void setRotation(double angle) { mRotation = angle; }
    TsGeVector3d normal() const { return mNormal; }
    void setNormal(const TsGeVector3d& n) { mNormal = n.normal(); }

    // Block coordinates to world coordinates. Needs the block's base point, so the block is
    // opened; a block that cannot be opened counts with base point at its origin.
    TsGeMatrix3d blockTransform() const;

    // Any transform whose product with the block transform keeps the axes perpendicular;
    // eCannotScaleNonUniformly otherwise.
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // Transformed copies of the block's entities, in block order (nested references stay
    // references). eNotInDatabase / eKeyNotFound when the block cannot be reached,
    // eSelfReference when the block contains a reference to itself at any depth (nothing is
    // appended then).
    Tesk::ErrorStatus explode(TsArray<TsDbEntity*>& entities) const override;
    // The block transform pushed, each entity of the block drawn, the transform popped. Nested
    // references draw their blocks; a reference met again inside its own block, or nesting
    // deeper than kMaxNesting, draws nothing.
    bool worldDraw(TsGiWorldDraw* draw) override;

    // Whether the block contains, at any depth, a reference to itself (or nests deeper than
    // kMaxNesting).
    static bool isSelfReferencing(TsDbObjectId block);

private:
    TsGePoint3d mPosition;
    TsDbObjectId mBlock;
    TsGeScale3d mScale;
    double mRotation = 0;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
};

#endif
