/*
 * Implements the direction tests, angles, arbitrary-axis perpendicular and linear transform of
 * TsGeVector3d. The parallel and perpendicular tests first normalise both vectors with the same
 * tolerance and reject null ones. They then compare the cross or dot product of the unit vectors
 * with equalVector.
 */
#include "platform/host/ge/TsGeVector3d.h"

#include <algorithm>

#include "platform/host/ge/TsGeMatrix3d.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
// Below this size of both x and y a normal counts as (nearly) the world Z axis.
constexpr double kArbitraryAxisThreshold = 1.0 / 64.0;
}  // namespace

bool TsGeVector3d::isParallelTo(const TsGeVector3d& v, const TsGeTol& tol) const {
    const TsGeVector3d a = normal(tol), b = v.normal(tol);
    if (a.isZeroLength(tol) || b.isZeroLength(tol)) {
        return false;
    }
    return a.crossProduct(b).length() <= tol.equalVector();
}

bool TsGeVector3d::isCodirectionalTo(const TsGeVector3d& v, const TsGeTol& tol) const {
    // Parallelism also accepts opposite directions, and the positive dot product keeps only those
    // pointing the same way.
    return isParallelTo(v, tol) && dotProduct(v) > 0;
}

bool TsGeVector3d::isPerpendicularTo(const TsGeVector3d& v, const TsGeTol& tol) const {
    const TsGeVector3d a = normal(tol), b = v.normal(tol);
    if (a.isZeroLength(tol) || b.isZeroLength(tol)) {
        return false;
    }
    return std::fabs(a.dotProduct(b)) <= tol.equalVector();
}

double TsGeVector3d::angleTo(const TsGeVector3d& v) const {
    // atan2 of |a x b| and a.b stays accurate near 0 and pi, where acos does not.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double TsGeVector3d::angleTo(const TsGeVector3d& v, const TsGeVector3d& reference) const {
    const TsGeVector3d c = crossProduct(v);
    double a = std::atan2(c.length(), dotProduct(v));
    // A cross product against reference means the turn goes the other way, so the angle becomes 2
    // pi minus it; for example X to Y about -Z gives 3 pi / 2.
    if (c.dotProduct(reference) < 0) {
        a = kTwoPi - a;
    }
    // 2 pi minus a tiny angle can round to 2 pi, and this folds that case back to 0.
    return a >= kTwoPi ? a - kTwoPi : a;
}

TsGeVector3d TsGeVector3d::perpVector() const {
    const TsGeVector3d n = normal();
    const TsGeVector3d reference =
        std::fabs(n.x) < kArbitraryAxisThreshold && std::fabs(n.y) < kArbitraryAxisThreshold
            ? kYAxis
            : kZAxis;
    // Near the Z axis, Z x N would be nearly null, which is why Y is used there instead.
    return reference.crossProduct(n).normal();
}

TsGeVector3d& TsGeVector3d::transformBy(const TsGeMatrix3d& m) {
    const auto& e = m.entry;
    const TsGeVector3d v = *this;
    // Only the upper-left 3x3 applies: a vector has no position, so the translation column and the
    // homogeneous row are ignored.
    x = e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z;
    y = e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z;
    z = e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z;
    return *this;
}
