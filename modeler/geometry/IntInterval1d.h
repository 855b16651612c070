/*
 * One-dimensional interval of integer view-space coordinates, built on the shared IntervalBase
 * template.
 */
#ifndef FACETRON_GEOMETRY_INTINTERVAL1D_H
#define FACETRON_GEOMETRY_INTINTERVAL1D_H

#include "modeler/geometry/IntTuple.h"
#include "modeler/geometry/IntervalBase.h"

namespace Facetron {

struct IntInterval1d : IntervalBase<IntInterval1d, int, int, 1> {
    using IntervalBase::IntervalBase;

    static const IntInterval1d kNull;

    // Wraps instead of overflowing: lower -2147483648 and upper 2147483647 give -1.
    int length() const { return wrapSub(upper, lower); }
};

inline const IntInterval1d IntInterval1d::kNull;

}  // namespace Facetron

#endif
