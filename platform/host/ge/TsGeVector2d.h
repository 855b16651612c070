/*
 * A plain 2D vector value with componentwise arithmetic, tolerant equality, length, normalisation
 * and polar angle. Tolerant checks take TsGeContext::gTol unless a tolerance is passed.
 */
#ifndef FACETRON_HOST_GE_TSGEVECTOR2D_H
#define FACETRON_HOST_GE_TSGEVECTOR2D_H

#include <cmath>

#include "platform/host/ge/TsGeTol.h"

// A 2D vector of the host's geometry library: two doubles x, y and nothing else.
class TsGeVector2d {
public:
    static const TsGeVector2d kXAxis;
    static const TsGeVector2d kYAxis;

    constexpr TsGeVector2d() : x(0), y(0) {}
    constexpr TsGeVector2d(double x_, double y_) : x(x_), y(y_) {}

    TsGeVector2d operator+(const TsGeVector2d& v) const { return {x + v.x, y + v.y}; }
    TsGeVector2d operator-(const TsGeVector2d& v) const { return {x - v.x, y - v.y}; }
    TsGeVector2d operator-() const { return {-x, -y}; }
    TsGeVector2d operator*(double f) const { return {x * f, y * f}; }
    TsGeVector2d operator/(double f) const { return {x / f, y / f}; }
    bool operator==(const TsGeVector2d& v) const { return x == v.x && y == v.y; }
    bool operator!=(const TsGeVector2d& v) const { return !(*this == v); }
    bool isEqualTo(const TsGeVector2d& v, const TsGeTol& tol = TsGeContext::gTol) const {
        // This compares the length of the difference, so it is a distance test within equalVector
        // rather than a per-coordinate test.
        return (*this - v).length() <= tol.equalVector();
    }

    double dotProduct(const TsGeVector2d& v) const { return x * v.x + y * v.y; }
    double length() const { return std::sqrt(x * x + y * y); }
    TsGeVector2d normal(const TsGeTol& tol = TsGeContext::gTol) const {
        const double l = length();
        // A length within tolerance yields the null vector instead of dividing by a near-zero
        // length; for example (3, 4) has length 5 and gives (0.6, 0.8).
        return l > tol.equalVector() ? *this / l : TsGeVector2d();
    }
    // The counter-clockwise angle from the X axis, in [0, 2 pi).
    double angle() const {
        const double a = std::atan2(y, x);
        // atan2 answers in (-pi, pi], and adding 2 pi to negative results maps them into [0, 2
        // pi); for example (0, -1) gives 3 pi / 2 rather than -pi / 2.
        return a < 0 ? a + 6.283185307179586 : a;
    }

    double x, y;
};

#endif
