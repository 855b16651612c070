#ifndef FACETRON_GEOMETRY_POINT3D_H
#define FACETRON_GEOMETRY_POINT3D_H

#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

class Transf3d;

struct Point3d : Tuple3d<Point3d, Vector3d> {
    using Tuple3d::Tuple3d;
    using Tuple3d::operator+;
    using Tuple3d::operator-;
    using Tuple3d::operator+=;
    using Tuple3d::operator-=;
    using Tuple3d::operator*=;

    explicit Point3d(const Point2d& p) : Tuple3d(p.x, p.y, 0.0) {}
    explicit Point3d(const IntPoint3d& p) : Tuple3d(p.x, p.y, p.z) {}
    explicit Point3d(const Vector3d& v) : Tuple3d(v.x, v.y, v.z) {}

    static const Point3d kNull;

    Point3d operator+(const Vector3d& v) const { return Point3d(x + v.x, y + v.y, z + v.z); }
    Point3d operator-(const Vector3d& v) const { return Point3d(x - v.x, y - v.y, z - v.z); }
    Point3d& operator+=(const Vector3d& v) { return *this = *this + v; }
    Point3d& operator-=(const Vector3d& v) { return *this = *this - v; }

    // Full affine transformation, with translation.
    Point3d& operator*=(const Transf3d& t);
    // Affine image divided by the homogeneous coordinate (row 3); w is not checked.
    Point3d project(const Transf3d& t) const;

    Point2d toPoint2d(int i, int j) const { return Point2d((*this)[i], (*this)[j]); }
    // Drops coordinate k cyclically: 0 gives (y, z), 1 gives (z, x), anything else (x, y).
    Point2d toPoint2d(int k) const {
        return k == 0 ? Point2d(y, z) : (k == 1 ? Point2d(z, x) : Point2d(x, y));
    }
    Point2d toPoint2d() const { return Point2d(x, y); }
    Vector3d toVector3d() const { return Vector3d(x, y, z); }
};

inline Point3d operator+(const Vector3d& v, const Point3d& p) {
    return p + v;
}

inline const Point3d Point3d::kNull(0.0, 0.0, 0.0);

}  // namespace Facetron

#endif
