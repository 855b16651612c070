#ifndef FACETRON_GEOMETRY_TUPLE3D_H
#define FACETRON_GEOMETRY_TUPLE3D_H

#include <cmath>

#include "modeler/geometry/Tolerances.h"

namespace Facetron {

// Shared representation and arithmetic of the three-dimensional points and vectors. D is the
// concrete type; V is the type of the difference of two D values (a vector for points).
// Points and vectors behave identically; the two names document intent.
template <class D, class V>
struct Tuple3d {
    double x, y, z;

    Tuple3d() = default;  // uninitialised, like a built-in double
    constexpr Tuple3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // Unchecked coordinate access: 0 = x, 1 = y, anything else = z.
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    D operator+(const D& o) const { return D(x + o.x, y + o.y, z + o.z); }
    V operator-(const D& o) const { return V(x - o.x, y - o.y, z - o.z); }
    D operator-() const { return D(-x, -y, -z); }
    D operator*(double f) const { return D(x * f, y * f, z * f); }
    D operator/(double f) const { return D(x / f, y / f, z / f); }
    D& operator+=(const D& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return self();
    }
    D& operator-=(const D& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return self();
    }
    D& operator*=(double f) {
        x *= f;
        y *= f;
        z *= f;
        return self();
    }
    D& operator/=(double f) {
        x /= f;
        y /= f;
        z /= f;
        return self();
    }

    // Dot product with any three-dimensional point or vector.
    template <class E, class W>
    double operator%(const Tuple3d<E, W>& o) const {
        return x * o.x + y * o.y + z * o.z;
    }

    double lengthSqrd() const { return x * x + y * y + z * z; }
    double length() const { return std::sqrt(lengthSqrd()); }
    double lengthRect() const { return std::fabs(x) + std::fabs(y) + std::fabs(z); }
    double distSqrd(const D& o) const {
        const double dx = x - o.x, dy = y - o.y, dz = z - o.z;
        return dx * dx + dy * dy + dz * dz;
    }
    double dist(const D& o) const { return std::sqrt(distSqrd(o)); }
    double distRect(const D& o) const {
        return std::fabs(x - o.x) + std::fabs(y - o.y) + std::fabs(z - o.z);
    }

    // Tolerances of isEqual and isNull are squared lengths; that of isEqualRect is a length.
    bool isEqual(const D& o, double tolSqrd = gEpsAbsSqrd) const { return distSqrd(o) <= tolSqrd; }
    bool isEqualRect(const D& o, double tol = gEpsAbs) const { return distRect(o) <= tol; }
    bool isNull(double tolSqrd = gEpsAbsSqrd) const { return lengthSqrd() <= tolSqrd; }
    bool isExactNull() const { return x == 0.0 && y == 0.0 && z == 0.0; }
    bool isValid() const {
        return std::fabs(x) < kMaxReal && std::fabs(y) < kMaxReal && std::fabs(z) < kMaxReal;
    }

    // The unit vector in the same direction, or null when the length is at most kEpsZero.
    D normalize() const {
        const double l = length();
        return l > kEpsZero ? D(x / l, y / l, z / l) : D(0.0, 0.0, 0.0);
    }

    bool isParallel(const D& o) const {
        const D a = normalize(), b = o.normalize();
        if (a.isExactNull() || b.isExactNull()) {
            return false;
        }
        return a.distSqrd(b) <= gEpsNorSqrd || (a + b).lengthSqrd() <= gEpsNorSqrd;
    }
    bool isPerpend(const D& o) const {
        const D a = normalize(), b = o.normalize();
        if (a.isExactNull() || b.isExactNull()) {
            return false;
        }
        return std::fabs(a % b) < gEpsNor;
    }

private:
    D& self() { return static_cast<D&>(*this); }
};

}  // namespace Facetron

#endif
