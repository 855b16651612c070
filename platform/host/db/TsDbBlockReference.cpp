/*
 * Places a block's entities through one matrix built from the reference's position, normal,
 * rotation and scales and the block's base point, and takes that matrix apart again after a
 * transformation. Exploding first runs a memoised walk that rejects a block reaching itself or
 * nesting past kMaxNesting. Drawing guards itself instead with a process-wide set of blocks under
 * way.
 */
#include "platform/host/db/TsDbBlockReference.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbGeometrySupport.h"

namespace {

// The block's base point, read through an opening of the block.
TsGePoint3d blockOrigin(TsDbObjectId block) {
    TsDbBlockTableRecord* record = nullptr;
    if (tsdbOpenObject(record, block, TsDb::kForRead) != Tesk::eOk) {
        // A block that cannot be opened is treated as based at the origin.
        return TsGePoint3d::kOrigin;
    }
    const TsGePoint3d origin = record->origin();
    record->close();
    return origin;
}

// The depth of the block's nesting (0 for a block without references), or -1 when the block
// reaches a block on the current path (it inserts itself) or nests deeper than the limit.
// Blocks already measured are not walked again, so shared blocks cost one walk each.
int nestingDepth(TsDbObjectId block, std::set<TsDbObjectId>& onPath,
                 std::map<TsDbObjectId, int>& measured) {
    const auto known = measured.find(block);
    if (known != measured.end()) {
        return known->second;
    }
    if (onPath.count(block) != 0 ||
        static_cast<int>(onPath.size()) > TsDbBlockReference::kMaxNesting) {
        return -1;
    }
    TsDbBlockTableRecord* record = nullptr;
    if (tsdbOpenObject(record, block, TsDb::kForRead) != Tesk::eOk) {
        // A block that cannot be opened counts as having no references.
        return 0;
    }
    const std::vector<TsDbObjectId> ids = record->entityIds();
    record->close();
    onPath.insert(block);
    int depth = 0;
    for (const TsDbObjectId& id : ids) {
        TsDbBlockReference* ref = nullptr;
        // Entities that do not open as a block reference are skipped.
        if (tsdbOpenObject(ref, id, TsDb::kForRead) != Tesk::eOk) {
            continue;
        }
        const TsDbObjectId inner = ref->blockTableRecord();
        ref->close();
        const int below = nestingDepth(inner, onPath, measured);
        if (below < 0 || below + 1 > TsDbBlockReference::kMaxNesting) {
            depth = -1;
            break;
        }
        // For example, if A references B and B references nothing, B measures 0 and A measures 1.
        // If A references A, the inner call finds A on the path, and A measures -1, which is then
        // cached.
        depth = std::max(depth, below + 1);
    }
    onPath.erase(block);
    measured[block] = depth;
    return depth;
}

// The blocks whose drawing is under way, so that a block drawn inside itself stops.
std::set<TsDbObjectId>& blocksBeingDrawn() {
    static std::set<TsDbObjectId> blocks;
    return blocks;
}

}  // namespace

TsGeMatrix3d TsDbBlockReference::blockTransform() const {
    TsGeMatrix3d scale;
    scale.entry[0][0] = mScale.sx;
    scale.entry[1][1] = mScale.sy;
    scale.entry[2][2] = mScale.sz;
    const TsGePoint3d origin = blockOrigin(mBlock);
    // Read right to left: the base point moves to zero, then the scale, the rotation about Z, the
    // normal's plane frame and the position apply. With base (1,0,0) and scale 2, the block point
    // (2,0,0) becomes (2,0,0) before the rotation, the plane frame and the position are applied.
    return TsGeMatrix3d::translation(mPosition.asVector()) * TsGeMatrix3d::planeToWorld(mNormal) *
           TsGeMatrix3d::rotation(mRotation, TsGeVector3d::kZAxis) * scale *
           TsGeMatrix3d::translation(-origin.asVector());
}

Tesk::ErrorStatus TsDbBlockReference::transformBy(const TsGeMatrix3d& m) {
    // The new block transform without its base-point shift, taken apart into position,
    // normal, rotation and scales.
    const TsGePoint3d origin = blockOrigin(mBlock);
    // Multiplying by the base-point translation cancels the base shift of the block transform,
    // leaving the origin and axes that become the new properties.
    const TsGeMatrix3d b = m * blockTransform() * TsGeMatrix3d::translation(origin.asVector());
    TsGePoint3d position;
    TsGeVector3d x, y, z;
    b.getCoordSystem(position, x, y, z);
    // The tolerance grows with the longest squared axis, so large scales are judged relatively;
    // axes that are not perpendicular cannot be stored as separate scales.
    const double tol = 1e-9 * std::max({1.0, x.lengthSqrd(), y.lengthSqrd(), z.lengthSqrd()});
    if (std::fabs(x.dotProduct(y)) > tol || std::fabs(y.dotProduct(z)) > tol ||
        std::fabs(z.dotProduct(x)) > tol) {
        return Tesk::eCannotScaleNonUniformly;
    }
    const double sz = z.length(), sx = x.length(), syLength = y.length();
    if (!(sz > 0) || !(sx > 0) || !(syLength > 0)) {
        return Tesk::eDegenerateGeometry;
    }
    const TsGeVector3d normal = z / sz;
    const TsGeVector3d planeX = normal.perpVector();
    const double rotation = planeX.angleTo(x, normal);
    // The Y axis of a right-handed frame; a Y axis the other way is a negative Y scale.
    const double sy = normal.crossProduct(x).dotProduct(y) >= 0 ? syLength : -syLength;
    mPosition = position;
    mNormal = normal;
    mRotation = rotation;
    mScale = TsGeScale3d(sx, sy, sz);
    return Tesk::eOk;
}

bool TsDbBlockReference::isSelfReferencing(TsDbObjectId block) {
    std::set<TsDbObjectId> onPath;
    std::map<TsDbObjectId, int> measured;
    return nestingDepth(block, onPath, measured) < 0;
}

Tesk::ErrorStatus TsDbBlockReference::explode(TsArray<TsDbEntity*>& entities) const {
    if (mBlock.isNull()) {
        return Tesk::eNotInDatabase;
    }
    if (isSelfReferencing(mBlock)) {
        return Tesk::eSelfReference;
    }
    TsDbBlockTableRecord* record = nullptr;
    if (tsdbOpenObject(record, mBlock, TsDb::kForRead) != Tesk::eOk) {
        return Tesk::eKeyNotFound;
    }
    const TsGeMatrix3d transform = blockTransform();
    TsArray<TsDbEntity*> made;
    Tesk::ErrorStatus status = Tesk::eOk;
    // The record stays open while the iterator walks it.
    for (TsDbBlockTableRecordIterator it(*record); !it.done(); it.step()) {
        TsDbEntity* entity = nullptr;
        if (tsdbOpenObject(entity, it.getEntityId(), TsDb::kForRead) != Tesk::eOk) {
            continue;
        }
        TsDbEntity* copy = nullptr;
        // The first failed copy stops the walk, and the copies already made are then deleted, so
        // the caller gets all of the entities or none.
        status = entity->getTransformedCopy(transform, copy);
        entity->close();
        if (status != Tesk::eOk) {
            break;
        }
        made.append(copy);
    }
    record->close();
    if (status != Tesk::eOk) {
        for (TsDbEntity* e : made) {
            delete e;
        }
        return status;
    }
    entities.append(made);
    return Tesk::eOk;
}

bool TsDbBlockReference::worldDraw(TsGiWorldDraw* draw) {
    std::set<TsDbObjectId>& active = blocksBeingDrawn();
    // A block that is already being drawn, or a stack of kMaxNesting blocks under way, draws
    // nothing but still reports success.
    if (mBlock.isNull() || active.count(mBlock) != 0 ||
        static_cast<int>(active.size()) >= kMaxNesting) {
        return true;
    }
    TsDbBlockTableRecord* record = nullptr;
    if (tsdbOpenObject(record, mBlock, TsDb::kForRead) != Tesk::eOk) {
        return true;
    }
    // The ids are copied and the record is closed before any entity is drawn.
    const std::vector<TsDbObjectId> ids = record->entityIds();
    record->close();
    active.insert(mBlock);
    TsGiWorldGeometry& geometry = draw->geometry();
    geometry.pushModelTransform(blockTransform());
    for (const TsDbObjectId& id : ids) {
        TsDbEntity* entity = nullptr;
        if (tsdbOpenObject(entity, id, TsDb::kForRead) != Tesk::eOk) {
            continue;
        }
        geometry.draw(entity);
        entity->close();
    }
    // The model transform and the active entry are undone after the loop so that a later sibling
    // reference draws with the outer state.
    geometry.popModelTransform();
    active.erase(mBlock);
    return true;
}
