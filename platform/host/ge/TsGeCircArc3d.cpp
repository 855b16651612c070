/*
 * Implements the bounded 3D circular arc. The constructors normalise the normal and keep a unit
 * reference vector in the arc's plane; the three-point form also derives the centre, radius and
 * end angle from the points. evalPoint builds the in-plane second axis as normal x refVec and
 * mixes both axes by the cosine and sine of the angle, and startPoint, endPoint and isClosed all
 * go through it.
 */
#include "platform/host/ge/TsGeCircArc3d.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

TsGeCircArc3d::TsGeCircArc3d(const TsGePoint3d& center, const TsGeVector3d& normal, double radius)
    : mCenter(center),
      mNormal(normal.normal()),
      mRefVec(normal.perpVector()),
      mRadius(radius),
      mStartAng(0),
      mEndAng(kTwoPi) {}

TsGeCircArc3d::TsGeCircArc3d(const TsGePoint3d& center, const TsGeVector3d& normal,
                             const TsGeVector3d& refVec, double radius, double startAngle,
                             double endAngle)
    : mCenter(center),
      mNormal(normal.normal()),
      mRadius(radius),
      mStartAng(startAngle),
      mEndAng(endAngle) {
    // The reference vector is kept in the plane of the arc.
    mRefVec = (refVec - mNormal * refVec.dotProduct(mNormal)).normal();
    // Projecting a reference vector parallel to the normal leaves nothing in the plane, so the
    // normal's perpendicular stands in and evalPoint keeps a usable axis.
    if (mRefVec.isZeroLength()) {
        mRefVec = mNormal.perpVector();
    }
}

TsGeCircArc3d::TsGeCircArc3d(const TsGePoint3d& p1, const TsGePoint3d& p2, const TsGePoint3d& p3) {
    const TsGeVector3d a = p1 - p3, b = p2 - p3;
    const TsGeVector3d axb = a.crossProduct(b);
    const double d = 2 * axb.lengthSqrd();
    // A zero cross product means collinear or coincident points; the arc keeps centre p1 and the
    // default radius 0.
    if (axb.isZeroLength() || !(d > 0)) {
        mCenter = p1;
        return;
    }
    // Circumcentre: p3 + ((|a|^2 b - |b|^2 a) x (a x b)) / (2 |a x b|^2).
    const TsGeVector3d num = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb);
    mCenter = p3 + num / d;
    mNormal = axb.normal();
    mRadius = mCenter.distanceTo(p1);
    mRefVec = (p1 - mCenter).normal();
    mStartAng = 0;
    // Example: p1 (1,0,0), p2 (0,1,0), p3 (-1,0,0) give a x b = (0,0,2), centre (0,0,0), refVec X,
    // a2 = pi/2, a3 = pi, so endAng = pi.
    const TsGeVector3d to2 = p2 - mCenter, to3 = p3 - mCenter;
    const double a2 = mRefVec.angleTo(to2, mNormal);
    // When a3 is below a2, a full turn is added so the arc still passes through p2 before reaching
    // p3.
    const double a3 = mRefVec.angleTo(to3, mNormal);
    // p1, p2, p3 run counter-clockwise about the normal a x b by construction.
    mEndAng = a3 >= a2 ? a3 : a3 + kTwoPi;
}

bool TsGeCircArc3d::isClosed(const TsGeTol& tol) const {
    return std::fabs(mEndAng - mStartAng - kTwoPi) <= tol.equalVector() ||
           startPoint().isEqualTo(endPoint(), tol);
}

TsGePoint3d TsGeCircArc3d::evalPoint(double angle) const {
    const TsGeVector3d y = mNormal.crossProduct(mRefVec);
    return mCenter + (mRefVec * std::cos(angle) + y * std::sin(angle)) * mRadius;
}
