#ifndef FACETRON_GEOMETRY_LINE3D_H
#define FACETRON_GEOMETRY_LINE3D_H

#include "modeler/geometry/Point3d.h"

namespace Facetron {

class Transf3d;

// An infinite line through a point along a direction that is kept as given (not normalised).
struct Line3d {
    Point3d point;
    Vector3d direction;

    Line3d() : point(Point3d::kNull), direction(Vector3d::kNull) {}
    Line3d(const Point3d& p, const Vector3d& d) : point(p), direction(d) {}
    Line3d(const Point3d& p, const Point3d& q) : point(p), direction(q - p) {}

    static const Line3d kNull;
    static const Line3d kXAxis;
    static const Line3d kYAxis;
    static const Line3d kZAxis;

    bool isValid() const { return direction.lengthSqrd() > gEpsNorSqrd; }

    // Foot of the perpendicular from p onto the line.
    Point3d project(const Point3d& p) const {
        const Vector3d u = direction.normalize();
        return point + u * (u % (p - point));
    }

    // Distance from p to the line, or to its point when the direction is null.
    double dist(const Point3d& p) const {
        if (direction.lengthSqrd() <= gEpsNorSqrd) {
            return p.dist(point);
        }
        return p.dist(project(p));
    }

    // The point with translation, the direction with the matrix part only.
    Line3d& operator*=(const Transf3d& t);
};

inline const Line3d Line3d::kNull;
inline const Line3d Line3d::kXAxis(Point3d::kNull, Vector3d::kXDir);
inline const Line3d Line3d::kYAxis(Point3d::kNull, Vector3d::kYDir);
inline const Line3d Line3d::kZAxis(Point3d::kNull, Vector3d::kZDir);

}  // namespace Facetron

#endif
