/*
 * Builds planes from three points, from a polygon's points, or from points and a given normal, and
 * intersects a plane with a line.
 */
#include "modeler/geometry/Plane.h"

namespace Facetron {

// d uses the centroid rather than a, which spreads rounding error evenly over the three points.
Plane::Plane(const Point3d& a, const Point3d& b, const Point3d& c)
    : normal(((b - a) * (c - a)).normalize()), d(0.0) {
    if (!normal.isExactNull()) {
        d = -(normal % ((a + b + c) / 3.0));
    }
}

Plane::Plane(const Point3d* pts, int n) : normal(Vector3d::kNull), d(0.0) {
    if (pts == nullptr || n <= 2) {
        return;
    }
    Vector3d sum = Vector3d::kNull;
    for (int i = 0; i < n; ++i) {
        sum += pts[i].toVector3d();
    }
    Vector3d nrm;
    double dd;
    if (n == 4) {
        // The cross product of the diagonals is twice the quadrilateral's area vector, and -0.25 *
        // (nrm % sum) is -(nrm % centroid).
        nrm = (pts[2] - pts[0]) * (pts[3] - pts[1]);
        dd = -0.25 * (nrm % sum);
    } else {
        nrm = Vector3d::kNull;
        for (int i = 0; i < n; ++i) {
            const Point3d& p = pts[i];
            const Point3d& p1 = pts[(i + n - 1) % n];
            const Point3d& p2 = pts[(i + n - 2) % n];
            // Each term is y[i-1] * (z[i] - z[i-2]); summed cyclically, this equals Newell's sum,
            // twice the polygon's area vector.
            nrm.x += (p.z - p2.z) * p1.y;
            nrm.y += (p.x - p2.x) * p1.z;
            nrm.z += (p.y - p2.y) * p1.x;
        }
        dd = -(nrm % (sum / n));
    }
    // Normal and d share one divisor, so only the scale of the equation changes; a normal at or
    // below kEpsZero keeps the null default.
    const double length = nrm.length();
    if (length > kEpsZero) {
        normal = nrm / length;
        d = dd / length;
    }
}

Plane::Plane(const Point3d* pts, int n, const Vector3d& nrm) : normal(nrm.normalize()), d(0.0) {
    if (pts == nullptr || n <= 0 || normal.lengthSqrd() <= gEpsNorSqrd) {
        return;
    }
    Vector3d sum = Vector3d::kNull;
    for (int i = 0; i < n; ++i) {
        sum += pts[i].toVector3d();
    }
    d = -(normal % (sum / n));
}

Point3d Plane::operator*(const Line3d& l) const {
    const Vector3d u = l.direction.normalize();
    const double a = u % normal;
    if (std::fabs(a) < gEpsNor) {
        return l.point;
    }
    const double t = -(normal % l.point + d) / a;
    return l.point + u * t;
}

}  // namespace Facetron
