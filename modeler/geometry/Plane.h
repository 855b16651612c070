#ifndef FACETRON_GEOMETRY_PLANE_H
#define FACETRON_GEOMETRY_PLANE_H

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"

namespace Facetron {

// The oriented plane of points p with normal % p + d = 0; dist() is positive on the side the
// normal points to. Valid only with a unit normal; degenerate input gives an invalid plane.
struct Plane {
    Vector3d normal;
    double d;

    Plane() : normal(Vector3d::kNull), d(0.0) {}
    Plane(const Vector3d& n, double d_) : normal(n), d(d_) {}
    Plane(const Point3d& p, const Vector3d& n) : normal(n.normalize()), d(-(normal % p)) {}
    Plane(const Point3d& a, const Point3d& b, const Point3d& c);
    Plane(const Point3d& p, const Vector3d& u, const Vector3d& v)
        : normal((u * v).normalize()), d(-(normal % p)) {}
    // Best fit through n points: the diagonals for four points, Newell's rule otherwise. The
    // normal follows the right-hand rule of the point order.
    Plane(const Point3d* pts, int n);
    // Through the centroid of the points with the given normal.
    Plane(const Point3d* pts, int n, const Vector3d& normal);

    Plane operator-() const { return Plane(-normal, -d); }

    bool isValid() const { return std::fabs(normal.length() - 1.0) < gEpsNor; }
    // Orientation matters: a plane and its opposite are not equal.
    bool isEqual(const Plane& o) const {
        return normal.distSqrd(o.normal) <= gEpsNorSqrd && std::fabs(d - o.d) <= gEpsAbs;
    }

    // Signed distance; exact only for a valid plane.
    double dist(const Point3d& p) const { return normal % p + d; }

    Point3d project(const Point3d& p) const { return p - normal * dist(p); }
    // The component of v parallel to the plane.
    Vector3d project(const Vector3d& v) const { return v - normal * (normal % v); }
    Line3d project(const Line3d& l) const { return Line3d(project(l.point), project(l.direction)); }

    void orthoPlane(int& i, int& j, int& k) const { normal.orthoPlane(i, j, k); }
    void orthoPlane(int& i, int& j) const { normal.orthoPlane(i, j); }

    // Intersection with a line; a line parallel to the plane gives its own point.
    Point3d operator*(const Line3d& l) const;
};

}  // namespace Facetron

#endif
