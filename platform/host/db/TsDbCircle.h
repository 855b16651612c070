#ifndef FACETRON_HOST_DB_TSDBCIRCLE_H
#define FACETRON_HOST_DB_TSDBCIRCLE_H

#include "platform/host/db/TsDbCurve.h"

// A full circle in the plane through its centre normal to its normal.
class TsDbCircle : public TsDbCurve {
public:
    TSDB_DECLARE_MEMBERS(TsDbCircle)

    TsDbCircle() = default;
    TsDbCircle(const TsGePoint3d& center, const TsGeVector3d& normal, double radius)
        : mCenter(center), mNormal(normal.normal()), mRadius(radius) {}

    TsGePoint3d center() const { return mCenter; }
    void setCenter(const TsGePoint3d& c) { mCenter = c; }
    double radius() const { return mRadius; }
    void setRadius(double r) { mRadius = r; }
    TsGeVector3d normal() const { return mNormal; }
    void setNormal(const TsGeVector3d& n) { mNormal = n.normal(); }
    double thickness() const { return mThickness; }
    void setThickness(double t) { mThickness = t; }

    bool isClosed() const override { return true; }
    Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                        bool extend = false) const override;
    Tesk::ErrorStatus getOrthoProjectedCurve(const TsGePlane& plane,
                                             TsDbCurve*& projected) const override;
    // Moves, turns, mirrors and scales uniformly; eCannotScaleNonUniformly otherwise.
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // Under a non-uniform scaling the copy is a TsDbEllipse.
    Tesk::ErrorStatus getTransformedCopy(const TsGeMatrix3d& transform,
                                         TsDbEntity*& copy) const override;
    // One circle primitive (and, with thickness, a second one at the top).
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsGePoint3d mCenter;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
    double mRadius = 0;
    double mThickness = 0;
};

#endif
