#ifndef FACETRON_HOST_GE_TSGECIRCARC2D_H
#define FACETRON_HOST_GE_TSGECIRCARC2D_H

#include "platform/host/ge/TsGePoint2d.h"

// A bounded 2D circular arc of the host's geometry library. Angles are measured from the
// reference vector, counter-clockwise for a counter-clockwise arc and clockwise for a clockwise
// one, so that the arc always runs from startAng to endAng (startAng <= endAng).
class TsGeCircArc2d {
public:
    TsGeCircArc2d() = default;
    TsGeCircArc2d(const TsGePoint2d& center, double radius, double startAngle, double endAngle,
                  const TsGeVector2d& refVec = TsGeVector2d::kXAxis, bool isClockWise = false);
    // The arc from start to end with this bulge (the tangent of a quarter of the included angle,
    // positive for counter-clockwise). A bulge of 0 is not an arc: the result then has radius 0.
    TsGeCircArc2d(const TsGePoint2d& start, const TsGePoint2d& end, double bulge);

    TsGePoint2d center() const { return mCenter; }
    double radius() const { return mRadius; }
    double startAng() const { return mStartAng; }
    double endAng() const { return mEndAng; }
    TsGeVector2d refVec() const { return mRefVec; }
    bool isClockWise() const { return mClockWise; }
    TsGePoint2d startPoint() const { return evalPoint(mStartAng); }
    TsGePoint2d endPoint() const { return evalPoint(mEndAng); }
    // The point at an angle measured as the arc's angles are.
    TsGePoint2d evalPoint(double angle) const;

private:
    TsGePoint2d mCenter;
    double mRadius = 0;
    double mStartAng = 0;
    double mEndAng = 0;
    TsGeVector2d mRefVec = TsGeVector2d::kXAxis;
    bool mClockWise = false;
};

#endif
