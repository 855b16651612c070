#include "modeler/geometry/Vector2d.h"

namespace Facetron {

double Vector2d::angle(const Vector2d& v) const {
    const Vector2d a = normalize();
    const Vector2d b = v.normalize();
    if (a.lengthSqrd() <= gEpsNorSqrd || b.lengthSqrd() <= gEpsNorSqrd) {
        return 0.0;
    }
    const double c = a % b;
    const double s = a.x * b.y - a.y * b.x;
    // Near a right angle atan(s / c) loses precision, so the quadrant is answered directly.
    if (std::fabs(c) < gEpsNor) {
        return s > 0.0 ? kHalfPi : 4.71238898038469;
    }
    double t = std::atan(s / c);
    if (c < 0.0) {
        t -= kPi;
    }
    if (t < 0.0) {
        t += kTwoPi;
    }
    return t;
}

}  // namespace Facetron
