#ifndef FACETRON_GEOMETRY_VECTOR3D_H
#define FACETRON_GEOMETRY_VECTOR3D_H

#include "modeler/geometry/IntPoint3d.h"
#include "modeler/geometry/Tuple3d.h"
#include "modeler/geometry/Vector2d.h"

namespace Facetron {

class Transf3d;

struct Vector3d : Tuple3d<Vector3d, Vector3d> {
    using Tuple3d::Tuple3d;
    using Tuple3d::operator*;
    using Tuple3d::operator*=;

    explicit Vector3d(const Vector2d& v) : Tuple3d(v.x, v.y, 0.0) {}
    explicit Vector3d(const IntVector3d& v) : Tuple3d(v.x, v.y, v.z) {}

    static const Vector3d kNull;
    static const Vector3d kXDir;
    static const Vector3d kYDir;
    static const Vector3d kZDir;

    // Cross product.
    Vector3d operator*(const Vector3d& b) const {
        return Vector3d(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }

    // Applies the 3x3 part of the transformation (no translation).
    Vector3d& operator*=(const Transf3d& t);

    // A unit vector perpendicular to this one; null for the null vector.
    Vector3d perpend() const;

    // Unsigned angle in [0, pi]; 0 when either vector is null.
    double angle(const Vector3d& v) const;

    // The coordinate (0 x, 1 y, 2 z) of the largest absolute value; ties go to the lower axis.
    int dominantAxis() const;
    // The other two axes of k in cyclic order (k + 1, k + 2), exchanged when coordinate k of
    // this vector is negative: the pair turns positively about the vector.
    void axesAround(int k, int& i, int& j) const;

    // The coordinate plane (i, j) best suited to project along this vector: k is the dominant
    // coordinate and (i, j) keeps the orientation of polygons seen from where the vector points
    // (axesAround). Unlike dominantAxis, ties go to z and then to x: projections of faces and
    // circles have always been made so, and turning them would move every tie-break that
    // depends on the projection.
    void orthoPlane(int& i, int& j, int& k) const;
    void orthoPlane(int& i, int& j) const {
        int k;
        orthoPlane(i, j, k);
    }

    // A random unit vector with non-negative coordinates, drawn from the standard rand().
    static Vector3d random();

    Vector2d toVector2d(int i, int j) const { return Vector2d((*this)[i], (*this)[j]); }
    // Drops coordinate k cyclically: 0 gives (y, z), 1 gives (z, x), anything else (x, y).
    Vector2d toVector2d(int k) const {
        return k == 0 ? Vector2d(y, z) : (k == 1 ? Vector2d(z, x) : Vector2d(x, y));
    }
    // The first two coordinates in place.
    const Vector2d& toVector2d() const { return reinterpret_cast<const Vector2d&>(*this); }
    Vector2d& toVector2d() { return reinterpret_cast<Vector2d&>(*this); }
};

inline Vector3d operator*(double f, const Vector3d& v) {
    return v * f;
}

inline const Vector3d Vector3d::kNull(0.0, 0.0, 0.0);
inline const Vector3d Vector3d::kXDir(1.0, 0.0, 0.0);
inline const Vector3d Vector3d::kYDir(0.0, 1.0, 0.0);
inline const Vector3d Vector3d::kZDir(0.0, 0.0, 1.0);

}  // namespace Facetron

#endif
