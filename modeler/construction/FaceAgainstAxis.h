#ifndef FACETRON_CONSTRUCTION_FACEAGAINSTAXIS_H
#define FACETRON_CONSTRUCTION_FACEAGAINSTAXIS_H

#include "modeler/geometry/Line3d.h"

namespace Facetron {

class Face;

// Checks that a profile face lies wholly on one side of an axis of revolution in its plane,
// seen in the coordinate plane where the face normal is largest. Throws eFacePointerIsNull,
// eBadAxis, then eAxisOfRevolutionIntersectsPolygon for a vertex within gEpsAbs of the axis or
// on the other side than the loop head's vertex.
void checkFaceAgainstAxis(Face* face, const Line3d& axis);

}  // namespace Facetron

#endif
