/*
 * Integer 2D point and vector types that share IntTuple2d's wrapping arithmetic.
 */
#ifndef FACETRON_GEOMETRY_INTPOINT2D_H
#define FACETRON_GEOMETRY_INTPOINT2D_H

#include "modeler/geometry/IntTuple.h"

namespace Facetron {

struct IntPoint2d : IntTuple2d<IntPoint2d> {
    using IntTuple2d::IntTuple2d;
    static const IntPoint2d kNull;
};

// A type distinct from IntPoint2d, so operator+ and operator- accept only operands of the same
// type.
struct IntVector2d : IntTuple2d<IntVector2d> {
    using IntTuple2d::IntTuple2d;
};

inline const IntPoint2d IntPoint2d::kNull(0, 0);

}  // namespace Facetron

#endif
