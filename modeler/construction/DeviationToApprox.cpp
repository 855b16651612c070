/*
 * Converts a chord deviation, relative to the radius, into a facet count clamped to 4 to 128.
 */
#include "modeler/construction/DeviationToApprox.h"

#include <cmath>

#include "modeler/geometry/Tolerances.h"

namespace Facetron {

int deviationToApprox(double deviation) {
    if (std::isnan(deviation) || deviation < gEpsNor) {
        return 128;
    }
    if (deviation > 1.0 - gEpsNor) {
        return 4;
    }
    // acos(1 - d) is half of one facet's angle, so π divided by it is the facet count; d = 0.01
    // gives 22.2 + 4 = 26, which is rounded down to 24.
    int n = static_cast<int>(kPi / std::acos(1.0 - deviation) + 4.0);
    if (n < 4) {
        n = 4;
    }
    if (n > 128) {
        n = 128;
    }
    return n - n % 4;
}

}  // namespace Facetron
