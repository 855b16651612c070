/*
 * Integer box in the projected view plane, built on IntervalBase with IntPoint2d bounds; project
 * turns one of its axes into an IntInterval1d.
 */
#ifndef FACETRON_GEOMETRY_INTINTERVAL2D_H
#define FACETRON_GEOMETRY_INTINTERVAL2D_H

#include "modeler/geometry/IntInterval1d.h"
#include "modeler/geometry/IntPoint2d.h"
#include "modeler/geometry/Interval2d.h"

namespace Facetron {

struct IntInterval2d : IntervalBase<IntInterval2d, IntPoint2d, int, 2> {
    using IntervalBase::IntervalBase;

    static const IntInterval2d kNull;

    // Extent along axis i, where 0 is x and any other value is y, as IntTuple2d indexes; the
    // difference wraps like IntInterval1d::length.
    int length(int i) const { return wrapSub(upper[i], lower[i]); }

    // The interval of coordinate i, its bounds ordered.
    IntInterval1d project(int i) const { return IntInterval1d(lower[i], upper[i]); }
};

inline const IntInterval2d IntInterval2d::kNull;

}  // namespace Facetron

#endif
