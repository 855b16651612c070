#ifndef FACETRON_CONSTRUCTION_WALLCORNER_H
#define FACETRON_CONSTRUCTION_WALLCORNER_H

#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point2d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Color.h"

namespace Facetron {

// The piece that fills the corner where a wall from first to corner meets a wall from corner
// to last, standing on the XY plane to the given height. width1 is the thickness of the wall
// from first (of the wall from last with swap), width2 of the other; both lie on the right of
// the walk first -> corner -> last seen from +Z (on the left with swap). plane1 and plane2
// receive the cut planes of the walls of first and last (square through the corner, or moved
// to the piece's side where the piece cuts the wall back, which moved1 and moved2 tell); they
// are set also when the result is the null body (walls in line or parallel). The faces of the
// piece that touch the walls take color, the edge between them gDefaultColor. Throws
// eWidthTooSmall, eHeightTooSmall, and eSourceArgumentsAreColinearOrCoincident when the wall
// from first has no length.
Body createWallCornerBody(const Point2d& first, const Point2d& corner, const Point2d& last,
                          bool swap, double width1, double width2, double height, Color color,
                          Plane& plane1, Plane& plane2, bool& moved1, bool& moved2);

}  // namespace Facetron

#endif
