#ifndef FACETRON_GEOMETRY_PLANARPREDICATES_H
#define FACETRON_GEOMETRY_PLANARPREDICATES_H

#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Point3d.h"

namespace Facetron {

// Intersection of the lines p1 + s d1 and p2 + t d2. For parallel lines ok is false and the
// result is p1.
Point2d intersect(const Point2d& p1, Vector2d d1, const Point2d& p2, Vector2d d2, bool& ok);

// Whether the segments p1p2 and p3p4 meet; touching counts. A segment not longer than gEpsAbs
// only meets the other when p1 and p3 coincide within gEpsAbs.
bool doIntersect(const Point2d& p1, const Point2d& p2, const Point2d& p3, const Point2d& p4);

// Whether four points lie in one plane, with a tolerance relative to the size of the points'
// steps rather than gEpsAbs. Coincident points are coplanar.
bool areCoplanar(Point3d p1, Point3d p2, Point3d p3, Point3d p4);

}  // namespace Facetron

#endif
