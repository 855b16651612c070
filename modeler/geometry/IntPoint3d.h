/*
 * Integer 3D point and vector types that share IntTuple3d's wrapping arithmetic, with a 2D view of
 * a point's x and y.
 */
#ifndef FACETRON_GEOMETRY_INTPOINT3D_H
#define FACETRON_GEOMETRY_INTPOINT3D_H

#include "modeler/geometry/IntPoint2d.h"

namespace Facetron {

struct IntPoint3d : IntTuple3d<IntPoint3d> {
    using IntTuple3d::IntTuple3d;
    static const IntPoint3d kNull;

    // The first two coordinates in place.
    IntPoint2d& toIntPoint2d() { return reinterpret_cast<IntPoint2d&>(*this); }
    // Reinterprets the object in place, relying on x and y coming first in both tuple layouts;
    // writes through the non-const form change this point.
    const IntPoint2d& toIntPoint2d() const { return reinterpret_cast<const IntPoint2d&>(*this); }
};

struct IntVector3d : IntTuple3d<IntVector3d> {
    using IntTuple3d::IntTuple3d;
};

// The origin, which is the value IntPoint3d::kNull stands for.
inline const IntPoint3d IntPoint3d::kNull(0, 0, 0);

}  // namespace Facetron

#endif
