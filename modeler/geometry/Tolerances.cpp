/*
 * Defines the absolute tolerance, 1e-8, and its square, and updates both together.
 */
#include "modeler/geometry/Tolerances.h"

#include "modeler/geometry/ErrorCode.h"

namespace Facetron {

double gEpsAbs = 1e-8;
double gEpsAbsSqrd = 1e-16;

void setEpsAbs(double e) {
    if (!(e > 0.0)) {  // also rejects NaN
        throw eEpsilonMustBePositive;
    }
    gEpsAbs = e;
    gEpsAbsSqrd = e * e;
}

}  // namespace Facetron
