#include "platform/host/ge/TsGeCircArc2d.h"

#include <cmath>

TsGeCircArc2d::TsGeCircArc2d(const TsGePoint2d& center, double radius, double startAngle,
                             double endAngle, const TsGeVector2d& refVec, bool isClockWise)
    : mCenter(center),
      mRadius(radius),
      mStartAng(startAngle),
      mEndAng(endAngle),
      mRefVec(refVec.normal()),
      mClockWise(isClockWise) {}

TsGeCircArc2d::TsGeCircArc2d(const TsGePoint2d& start, const TsGePoint2d& end, double bulge) {
    const TsGeVector2d chord = end - start;
    const double c = chord.length();
    if (bulge == 0 || !(c > 0)) {
        mCenter = start;
        return;
    }
    // Included angle 4 atan|b|; the centre lies off the chord's midpoint by the sagitta rule.
    const double b = std::fabs(bulge);
    const double theta = 4 * std::atan(b);
    mRadius = c * (1 + b * b) / (4 * b);
    const TsGeVector2d along = chord / c;
    // Left of the chord for a counter-clockwise arc of less than half a turn.
    const TsGeVector2d left(-along.y, along.x);
    const double offset = mRadius - c * b / 2;  // distance from the midpoint to the centre
    const TsGePoint2d mid(start.x + chord.x / 2, start.y + chord.y / 2);
    mClockWise = bulge < 0;
    mCenter = mid + left * (mClockWise ? -offset : offset);
    mRefVec = TsGeVector2d::kXAxis;
    const TsGeVector2d toStart = start - mCenter;
    double a = std::atan2(toStart.y, toStart.x);
    if (mClockWise) {
        a = -a;  // clockwise angles run the other way
    }
    if (a < 0) {
        a += 6.283185307179586;
    }
    mStartAng = a;
    mEndAng = a + theta;
}

TsGePoint2d TsGeCircArc2d::evalPoint(double angle) const {
    const double a = mClockWise ? -angle : angle;
    const double rx = mRefVec.x * std::cos(a) - mRefVec.y * std::sin(a);
    const double ry = mRefVec.x * std::sin(a) + mRefVec.y * std::cos(a);
    return TsGePoint2d(mCenter.x + mRadius * rx, mCenter.y + mRadius * ry);
}
