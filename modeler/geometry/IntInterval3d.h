/*
 * Integer box in three view-space coordinates, built on IntervalBase with IntPoint3d bounds;
 * project turns one of its axes into an IntInterval1d.
 */
#ifndef FACETRON_GEOMETRY_INTINTERVAL3D_H
#define FACETRON_GEOMETRY_INTINTERVAL3D_H

#include "modeler/geometry/IntInterval1d.h"
#include "modeler/geometry/IntPoint3d.h"

namespace Facetron {

struct IntInterval3d : IntervalBase<IntInterval3d, IntPoint3d, int, 3> {
    using IntervalBase::IntervalBase;

    static const IntInterval3d kNull;

    // Extent along axis i, where any i above 1 selects z; the difference wraps like 32-bit
    // integers.
    int length(int i) const { return wrapSub(upper[i], lower[i]); }

    // The interval of coordinate i, its bounds ordered.
    IntInterval1d project(int i) const { return IntInterval1d(lower[i], upper[i]); }
};

inline const IntInterval3d IntInterval3d::kNull;

}  // namespace Facetron

#endif
