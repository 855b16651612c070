#ifndef FACETRON_CONSTRUCTION_POLYGONCHECK_H
#define FACETRON_CONSTRUCTION_POLYGONCHECK_H

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

// The first rule the closed polygon breaks, or eOk; throws nothing. With a normal (a profile):
// ePolygonIsSelfIntersectingOrTouching (seen along the normal's dominant axis), eBadPolygon (a
// plane that is not of unit normal), ePolygonNormalNotPerpendicularToPolygonPlane,
// eNonPlanarPolygon. With a null normal (a path, which may leave its plane): eBadPolygon for
// fewer than two points, ePolygonPointsCoincide for two points closer than gEpsAbs.
ErrorCode checkPolygon(const Point3d* points, int n, const Plane& plane, const Vector3d& normal);

// Whether two edges of the closed polygon that are not neighbours intersect or touch, seen in
// the coordinate plane of axes i and j (0 = x, 1 = y, 2 = z).
bool isPolygonSelfIntersecting(const Point3d* points, int n, int i, int j);

}  // namespace Facetron

#endif
