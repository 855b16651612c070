#ifndef FACETRON_HOST_GE_TSGEVECTOR3D_H
#define FACETRON_HOST_GE_TSGEVECTOR3D_H

#include <cmath>

#include "platform/host/ge/TsGeTol.h"

class TsGeMatrix3d;

// A 3D vector of the host's geometry library: three doubles x, y, z and nothing else, so that
// value types of the same layout can be reinterpreted as it.
class TsGeVector3d {
public:
    static const TsGeVector3d kIdentity;  // the null vector
    static const TsGeVector3d kXAxis;
    static const TsGeVector3d kYAxis;
    static const TsGeVector3d kZAxis;

    constexpr TsGeVector3d() : x(0), y(0), z(0) {}
    constexpr TsGeVector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    TsGeVector3d operator+(const TsGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    TsGeVector3d operator-(const TsGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    TsGeVector3d operator-() const { return {-x, -y, -z}; }
    TsGeVector3d operator*(double f) const { return {x * f, y * f, z * f}; }
    TsGeVector3d operator/(double f) const { return {x / f, y / f, z / f}; }
    TsGeVector3d& operator+=(const TsGeVector3d& v) { return *this = *this + v; }
    TsGeVector3d& operator-=(const TsGeVector3d& v) { return *this = *this - v; }
    TsGeVector3d& operator*=(double f) { return *this = *this * f; }
    TsGeVector3d& operator/=(double f) { return *this = *this / f; }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    // Exact equality of the coordinates.
    bool operator==(const TsGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const TsGeVector3d& v) const { return !(*this == v); }
    // Equal within tol.equalVector(): the difference is shorter than it.
    bool isEqualTo(const TsGeVector3d& v, const TsGeTol& tol = TsGeContext::gTol) const {
        return (*this - v).length() <= tol.equalVector();
    }

    double dotProduct(const TsGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    TsGeVector3d crossProduct(const TsGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    double length() const { return std::sqrt(lengthSqrd()); }
    bool isZeroLength(const TsGeTol& tol = TsGeContext::gTol) const {
        return length() <= tol.equalVector();
    }
    bool isUnitLength(const TsGeTol& tol = TsGeContext::gTol) const {
        return std::fabs(length() - 1.0) <= tol.equalVector();
    }

    // The unit vector of the same direction; the null vector when this one is of zero length
    // within tol.
    TsGeVector3d normal(const TsGeTol& tol = TsGeContext::gTol) const {
        const double l = length();
        return l > tol.equalVector() ? *this / l : TsGeVector3d();
    }
    TsGeVector3d& normalize(const TsGeTol& tol = TsGeContext::gTol) { return *this = normal(tol); }

    // Parallel (or anti-parallel) within tol: the cross product of the unit vectors is shorter
    // than tol.equalVector(). A null vector is parallel to nothing.
    bool isParallelTo(const TsGeVector3d& v, const TsGeTol& tol = TsGeContext::gTol) const;
    bool isCodirectionalTo(const TsGeVector3d& v, const TsGeTol& tol = TsGeContext::gTol) const;
    bool isPerpendicularTo(const TsGeVector3d& v, const TsGeTol& tol = TsGeContext::gTol) const;

    // The angle between the two vectors, in [0, pi].
    double angleTo(const TsGeVector3d& v) const;
    // The angle from this vector to v turning about reference (right hand), in [0, 2 pi).
    double angleTo(const TsGeVector3d& v, const TsGeVector3d& reference) const;

    // The X direction of the plane normal to this vector by the drawing-exchange arbitrary-axis
    // rule: world Y x N when |N.x| and |N.y| are both below 1/64, else world Z x N; normalised.
    TsGeVector3d perpVector() const;

    TsGeVector3d& transformBy(const TsGeMatrix3d& m);

    double x, y, z;
};

inline TsGeVector3d operator*(double f, const TsGeVector3d& v) {
    return v * f;
}

#endif
