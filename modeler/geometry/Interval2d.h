#ifndef FACETRON_GEOMETRY_INTERVAL2D_H
#define FACETRON_GEOMETRY_INTERVAL2D_H

#include "modeler/geometry/IntervalBase.h"
#include "modeler/geometry/Point2d.h"

namespace Facetron {

struct Interval2d : IntervalBase<Interval2d, Point2d, double, 2> {
    using IntervalBase::IntervalBase;

    // Leaves the bounds uninitialised, for arrays that are filled right away.
    explicit Interval2d(int) : IntervalBase(Point2d(), Point2d(), 0) {}
    // The square of half-width r around p.
    Interval2d(const Point2d& p, double r)
        : IntervalBase(Point2d(p.x - r, p.y - r), Point2d(p.x + r, p.y + r), 0) {}

    static const Interval2d kNull;

    // Length of the diagonal.
    double length() const { return lower.dist(upper); }
    double length(int i) const { return upper[i] - lower[i]; }
};

inline const Interval2d Interval2d::kNull;

}  // namespace Facetron

#endif
