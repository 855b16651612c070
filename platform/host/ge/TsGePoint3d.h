#ifndef FACETRON_HOST_GE_TSGEPOINT3D_H
#define FACETRON_HOST_GE_TSGEPOINT3D_H

#include "platform/host/ge/TsGeVector3d.h"

class TsGeMatrix3d;
class TsGePlane;

// A 3D point of the host's geometry library: three doubles x, y, z and nothing else.
class TsGePoint3d {
public:
    static const TsGePoint3d kOrigin;

    constexpr TsGePoint3d() : x(0), y(0), z(0) {}
    constexpr TsGePoint3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    TsGePoint3d operator+(const TsGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    TsGePoint3d operator-(const TsGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    TsGeVector3d operator-(const TsGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    TsGePoint3d& operator+=(const TsGeVector3d& v) { return *this = *this + v; }
    TsGePoint3d& operator-=(const TsGeVector3d& v) { return *this = *this - v; }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    // Exact equality of the coordinates.
    bool operator==(const TsGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const TsGePoint3d& p) const { return !(*this == p); }
    // Equal within tol.equalPoint(): the distance is not larger than it.
    bool isEqualTo(const TsGePoint3d& p, const TsGeTol& tol = TsGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    double distanceTo(const TsGePoint3d& p) const { return (*this - p).length(); }
    TsGeVector3d asVector() const { return {x, y, z}; }

    TsGePoint3d& transformBy(const TsGeMatrix3d& m);
    // The point moved onto the plane along direction; itself when direction is parallel to the
    // plane.
    TsGePoint3d project(const TsGePlane& plane, const TsGeVector3d& direction) const;
    // The foot of the perpendicular on the plane.
    TsGePoint3d orthoProject(const TsGePlane& plane) const;

    double x, y, z;
};

#endif
