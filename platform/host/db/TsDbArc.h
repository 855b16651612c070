#ifndef FACETRON_HOST_DB_TSDBARC_H
#define FACETRON_HOST_DB_TSDBARC_H

#include "platform/host/db/TsDbCurve.h"

// A circular arc, counter-clockwise about its normal from its start angle to its end angle.
// Angles are measured from the X direction of the normal's arbitrary-axis frame
// (TsGeVector3d::perpVector).
class TsDbArc : public TsDbCurve {
public:
    TSDB_DECLARE_MEMBERS(TsDbArc)

    TsDbArc() = default;
    TsDbArc(const TsGePoint3d& center, const TsGeVector3d& normal, double radius, double startAngle,
            double endAngle)
        : mCenter(center),
          mNormal(normal.normal()),
          mRadius(radius),
          mStartAngle(startAngle),
          mEndAngle(endAngle) {}

    TsGePoint3d center() const { return mCenter; }
    void setCenter(const TsGePoint3d& c) { mCenter = c; }
    double radius() const { return mRadius; }
    void setRadius(double r) { mRadius = r; }
    TsGeVector3d normal() const { return mNormal; }
    void setNormal(const TsGeVector3d& n) { mNormal = n.normal(); }
    double startAngle() const { return mStartAngle; }
    double endAngle() const { return mEndAngle; }
    void setStartAngle(double a) { mStartAngle = a; }
    void setEndAngle(double a) { mEndAngle = a; }
    double thickness() const { return mThickness; }
    void setThickness(double t) { mThickness = t; }
    // The swept angle, in (0, 2 pi].
    double sweepAngle() const;
    // The point at an angle measured as the arc's angles are.
    TsGePoint3d pointAtAngle(double angle) const;

    Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                        bool extend = false) const override;
    Tesk::ErrorStatus getOrthoProjectedCurve(const TsGePlane& plane,
                                             TsDbCurve*& projected) const override;
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    Tesk::ErrorStatus getTransformedCopy(const TsGeMatrix3d& transform,
                                         TsDbEntity*& copy) const override;
    // One arc primitive from the start point, sweeping the arc's angle.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsGePoint3d mCenter;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
    double mRadius = 0;
    double mStartAngle = 0;
    double mEndAngle = 0;
    double mThickness = 0;
};

#endif
