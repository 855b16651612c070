#ifndef FACETRON_BOOLEAN_PLANESIDE_H
#define FACETRON_BOOLEAN_PLANESIDE_H

#include "modeler/geometry/Tolerances.h"

namespace Facetron {

// The side of a plane a vertex lies on, from its signed distance: 0 within gEpsAbs.
inline int sideOfPlane(double distance) {
    return distance > gEpsAbs ? 1 : (distance < -gEpsAbs ? -1 : 0);
}

}  // namespace Facetron

#endif
