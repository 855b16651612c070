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

int Vector3d::dominantAxis() const {
    int k = 0;
    if (std::fabs(y) > std::fabs((*this)[k])) {
        k = 1;
    }
    if (std::fabs(z) > std::fabs((*this)[k])) {
        k = 2;
    }
    return k;
}

void Vector3d::axesAround(int k, int& i, int& j) const {
    i = (k + 1) % 3;
    j = (k + 2) % 3;
    if ((*this)[k] < 0.0) {
        std::swap(i, j);
    }
}

void Vector3d::orthoPlane(int& i, int& j, int& k) const {
    k = 2;
    if (std::fabs(x) > std::fabs(z)) {
        k = 0;
    }
    if (std::fabs((*this)[k]) < std::fabs(y)) {
        k = 1;
    }
    axesAround(k, i, j);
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
