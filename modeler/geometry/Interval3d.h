#ifndef FACETRON_GEOMETRY_INTERVAL3D_H
#define FACETRON_GEOMETRY_INTERVAL3D_H

#include <algorithm>

#include "modeler/geometry/Interval2d.h"
#include "modeler/geometry/IntervalBase.h"
#include "modeler/geometry/Point3d.h"

namespace Facetron {

struct Line3d;

struct Interval3d : IntervalBase<Interval3d, Point3d, double, 3> {
    using IntervalBase::IntervalBase;
    using IntervalBase::operator*;

    // Leaves the bounds uninitialised, for arrays that are filled right away.
    explicit Interval3d(int) : IntervalBase(Point3d(), Point3d(), 0) {}
    // The cube of half-width r around p.
    Interval3d(const Point3d& p, double r)
        : IntervalBase(Point3d(p.x - r, p.y - r, p.z - r), Point3d(p.x + r, p.y + r, p.z + r), 0) {}

    static const Interval3d kNull;

    // Length of the diagonal.
    double length() const { return lower.dist(upper); }
    double length(int i) const { return upper[i] - lower[i]; }

    // Drops coordinate k cyclically as Vector3d::toVector2d(int) does; each kept pair of bounds
    // is ordered, so a null box projects to the box from kMinReal to kMaxReal.
    Interval2d toInterval2d(int k) const {
        return Interval2d(lower.toPoint2d(k), upper.toPoint2d(k));
    }

    // The box of the part of the ray from ray.point to where it first leaves this box. The ray's
    // point is expected inside the box.
    Interval3d operator*(const Line3d& ray) const;
};

inline const Interval3d Interval3d::kNull;

// Widens the bounds lower..upper to take in p, as Interval3d's += does. For walks that keep a
// box's bounds in their own variables, so that the compiler can hold them in registers.
inline void widenBounds(Point3d& lower, Point3d& upper, const Point3d& p) {
    lower.x = std::min(lower.x, p.x);
    lower.y = std::min(lower.y, p.y);
    lower.z = std::min(lower.z, p.z);
    upper.x = std::max(upper.x, p.x);
    upper.y = std::max(upper.y, p.y);
    upper.z = std::max(upper.z, p.z);
}

}  // namespace Facetron

#endif
