#include "modeler/geometry/Interval3d.h"

#include "modeler/geometry/Line3d.h"

namespace Facetron {

Interval3d Interval3d::operator*(const Line3d& ray) const {
    double t = kMaxReal;
    for (int i = 0; i < 3; ++i) {
        const double d = ray.direction[i];
        if (std::fabs(d) > kEpsZero) {
            const double bound = d > 0.0 ? upper[i] : lower[i];
            t = std::min(t, (bound - ray.point[i]) / d);
        }
    }
    Interval3d result(0);
    for (int i = 0; i < 3; ++i) {
        const double d = ray.direction[i];
        const double start = ray.point[i];
        // A negligible component does not move the ray, whatever t is.
        const double end = std::fabs(d) > kEpsZero ? start + t * d : start;
        // Ordered by the direction, not by value: a ray that starts beyond the box and moves
        // away from it (t < 0) gives a null box.
        result.lower[i] = d > 0.0 ? start : end;
        result.upper[i] = d > 0.0 ? end : start;
    }
    return result;
}

}  // namespace Facetron
