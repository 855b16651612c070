#ifndef FACETRON_HOST_DB_TSDBTEXT_H
#define FACETRON_HOST_DB_TSDBTEXT_H

#include <string>

#include "platform/host/db/TsDbEntity.h"

// A single line of text at a position, in the plane normal to its normal, turned by its
// rotation from the plane's X direction.
class TsDbText : public TsDbEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbText)

    TsDbText() = default;
    TsDbText(const TsGePoint3d& position, const std::string& text, double height,
             double rotation = 0)
        : mPosition(position), mText(text), mHeight(height), mRotation(rotation) {}

    TsGePoint3d position() const { return mPosition; }
    const std::string& textString() const { return mText; }
    double height() const { return mHeight; }
    double rotation() const { return mRotation; }
    TsGeVector3d normal() const { return mNormal; }
    void setNormal(const TsGeVector3d& n) { mNormal = n.normal(); }

    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // One text primitive.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsGePoint3d mPosition;
    std::string mText;
    double mHeight = 1;
    double mRotation = 0;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
};

#endif
