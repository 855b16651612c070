#ifndef FACETRON_CONSTRUCTION_TRIANGULATEDHULL_H
#define FACETRON_CONSTRUCTION_TRIANGULATEDHULL_H

// The convex hull of points as triangles, by incremental insertion.
//
// Gift wrapping finds each hull face as a plane with every point behind it, which rounding
// can defeat when corners lie a hair apart or a hair off one another's planes: two faces then
// claim the same points and do not meet. Insertion never asks for such a plane. It keeps a
// closed triangulated hull and adds one point at a time: a point within the tolerance of the
// hull counts as inside; any other point sees a connected patch of triangles, which is
// replaced by the fan from the point to the patch's rim. The patch grows over the rim where
// the fan would be flat, turned over or folded in, so that the hull stays convex (up to the
// tolerance) also where points lie in or near one another's planes and lines. The hull so found
// contains every point to within a few tolerances, which is checked before it is returned.

#include <array>
#include <vector>

#include "modeler/geometry/Point3d.h"

namespace Facetron {

// The triangles of the hull of `points` (indices into them, counter-clockwise seen from
// outside), each triangle's neighbours sharing whole edges. Throws
// eAtLeast4NonCoplanarPointsRequired when the points lie within `eps` of one plane, and
// ePointsDoNotDefineConvexPolyhedron when rounding leaves a point's visible patch without a
// simple rim.
std::vector<std::array<int, 3>> triangulatedHull(const std::vector<Point3d>& points, double eps);

}  // namespace Facetron

#endif
