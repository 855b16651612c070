#ifndef FACETRON_BOOLEAN_FACEPAIRAXIS_H
#define FACETRON_BOOLEAN_FACEPAIRAXIS_H

#include <cmath>

#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

// The coordinate (0 x, 1 y, 2 z) along which the line shared by two face planes with normals
// whose cross product is d runs fastest: intersection points of a face pair are ordered by it.
// Ties go to the lower axis.
inline int dominantAxis(const Vector3d& d) {
    int axis = 0;
    if (std::fabs(d.y) > std::fabs(d[axis])) {
        axis = 1;
    }
    if (std::fabs(d.z) > std::fabs(d[axis])) {
        axis = 2;
    }
    return axis;
}

// The side of a plane a vertex lies on, from its signed distance: 0 within gEpsAbs.
inline int sideOfPlane(double distance) {
    return distance > gEpsAbs ? 1 : (distance < -gEpsAbs ? -1 : 0);
}

}  // namespace Facetron

#endif
