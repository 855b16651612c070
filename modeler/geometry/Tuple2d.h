#ifndef FACETRON_GEOMETRY_TUPLE2D_H
#define FACETRON_GEOMETRY_TUPLE2D_H

#include <cmath>

#include "modeler/geometry/Tolerances.h"

namespace Facetron {

// Shared representation and arithmetic of the two-dimensional points and vectors. D is the
// concrete type; V is the type of the difference of two D values (a vector for points).
// Points and vectors behave identically; the two names document intent.
template <class D, class V>
struct Tuple2d {
    double x, y;

    Tuple2d() = default;  // uninitialised, like a built-in double
    constexpr Tuple2d(double x_, double y_) : x(x_), y(y_) {}

    // Unchecked coordinate access: 0 = x, anything else = y.
    double& operator[](int i) { return i == 0 ? x : y; }
    double operator[](int i) const { return i == 0 ? x : y; }

    D operator+(const D& o) const { return D(x + o.x, y + o.y); }
    V operator-(const D& o) const { return V(x - o.x, y - o.y); }
    D operator-() const { return D(-x, -y); }
    D operator*(double f) const { return D(x * f, y * f); }
    D operator/(double f) const { return D(x / f, y / f); }
    D& operator+=(const D& o) {
        x += o.x;
        y += o.y;
        return self();
    }
    D& operator-=(const D& o) {
        x -= o.x;
        y -= o.y;
        return self();
    }
    D& operator*=(double f) {
        x *= f;
        y *= f;
        return self();
    }
    D& operator/=(double f) {
        x /= f;
        y /= f;
        return self();
    }

    // Dot product with any two-dimensional point or vector.
    template <class E, class W>
    double operator%(const Tuple2d<E, W>& o) const {
        return x * o.x + y * o.y;
    }

    double lengthSqrd() const { return x * x + y * y; }
    double length() const { return std::sqrt(lengthSqrd()); }
    double lengthRect() const { return std::fabs(x) + std::fabs(y); }
    double distSqrd(const D& o) const { return (x - o.x) * (x - o.x) + (y - o.y) * (y - o.y); }
    double dist(const D& o) const { return std::sqrt(distSqrd(o)); }
    double distRect(const D& o) const { return std::fabs(x - o.x) + std::fabs(y - o.y); }

    // Tolerances of isEqual and isNull are squared lengths; that of isEqualRect is a length.
    bool isEqual(const D& o, double tolSqrd = gEpsAbsSqrd) const { return distSqrd(o) <= tolSqrd; }
    bool isEqualRect(const D& o, double tol = gEpsAbs) const { return distRect(o) <= tol; }
    bool isNull(double tolSqrd = gEpsAbsSqrd) const { return lengthSqrd() <= tolSqrd; }
    bool isExactNull() const { return x == 0.0 && y == 0.0; }
    bool isValid() const { return std::fabs(x) < kMaxReal && std::fabs(y) < kMaxReal; }

    // The unit vector in the same direction, or null when the length is at most kEpsZero.
    D normalize() const {
        const double l = length();
        return l > kEpsZero ? D(x / l, y / l) : D(0.0, 0.0);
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
