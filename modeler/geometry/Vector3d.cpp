#include "modeler/geometry/Vector3d.h"

#include <cstdlib>
#include <utility>

namespace Facetron {

Vector3d Vector3d::perpend() const {
    const Vector3d n = normalize();
    // Crossing with Z degenerates for directions near Z, so those take Y instead.
    const bool nearZ = std::fabs(n.x) < 0.015625 && std::fabs(n.y) < 0.015625;
    const Vector3d r = nearZ ? kYDir : kZDir;
    return (r * n).normalize();
}

double Vector3d::angle(const Vector3d& v) const {
    const double c = (*this % v) / (length() * v.length());
    // A null vector makes c NaN; every comparison then fails and the answer is 0.
    if (c <= -0.9999999999) {
        return kPi;
    }
    if (c < 0.9999999999) {
        return std::acos(c);
    }
    return 0.0;
}

void Vector3d::orthoPlane(int& i, int& j, int& k) const {
    i = 0;
    j = 1;
    k = 2;
    if (std::fabs(x) > std::fabs(z)) {
        i = 1;
        j = 2;
        k = 0;
    }
    if (std::fabs((*this)[k]) < std::fabs(y)) {
        i = 2;
        j = 0;
        k = 1;
    }
    if ((*this)[k] < 0.0) {
        std::swap(i, j);
    }
}

Vector3d Vector3d::random() {
    Vector3d v;
    do {
        v.z = std::rand();
        v.y = std::rand();
        v.x = std::rand();
    } while (v.lengthSqrd() < 100.0);
    return v.normalize();
}

}  // namespace Facetron
