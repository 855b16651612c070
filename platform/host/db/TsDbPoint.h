#ifndef FACETRON_HOST_DB_TSDBPOINT_H
#define FACETRON_HOST_DB_TSDBPOINT_H

#include "platform/host/db/TsDbEntity.h"

// A point in space.
class TsDbPoint : public TsDbEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbPoint)

    TsDbPoint() = default;
    explicit TsDbPoint(const TsGePoint3d& position) : mPosition(position) {}

    TsGePoint3d position() const { return mPosition; }
    void setPosition(const TsGePoint3d& p) { mPosition = p; }
    TsGeVector3d normal() const { return mNormal; }
    void setNormal(const TsGeVector3d& n) { mNormal = n.normal(); }
    double thickness() const { return mThickness; }
    void setThickness(double t) { mThickness = t; }

    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // A polyline of two equal points (a dot), and with thickness the line up to its top.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsGePoint3d mPosition;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
    double mThickness = 0;
};

#endif
