#ifndef FACETRON_CONSTRUCTION_BULGE_H
#define FACETRON_CONSTRUCTION_BULGE_H

#include "modeler/geometry/Point2d.h"

namespace Facetron {

// A bulge describes an arc between two points by one number: the tangent of a quarter of the
// included angle, positive when the arc runs counter-clockwise from start to end. It is how
// DXF polylines carry their arcs.

// The bulge of the shorter arc from start to end about center, signed by its sense of turn.
// The radius is the mean of the two distances from the centre, so slightly inconsistent input
// still gives a usable arc. Coinciding end points give 0 (no arc can be told from a full
// circle by its bulge).
double arcToBulge(const Point2d& start, const Point2d& end, const Point2d& center);

// The circle of the arc from start to end with the given bulge. The radius comes out negative
// for a negative (clockwise) bulge. A bulge of 0 is a straight segment: centre at the origin,
// radius 0.
void bulgeToCircle(const Point2d& start, const Point2d& end, double bulge, Point2d& center,
                   double& radius);

}  // namespace Facetron

#endif
