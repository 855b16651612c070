#ifndef FACETRON_CONSTRUCTION_EXPANDAUGMENTEDPOLYGON_H
#define FACETRON_CONSTRUCTION_EXPANDAUGMENTEDPOLYGON_H

#include "modeler/construction/PolygonVertexData.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

// Replaces the arcs and fillets of the augmented polygon (points, data, n, normal) by the facet
// points of their circles and returns the plain polygon: outPoints and outData are new arrays
// (delete[]) of outCount entries, outData[k] the caller's record of the arc that the segment
// from point k to point k + 1 follows (null when straight), outPlane the best-fit plane (left
// null for a path polygon, whose normal is null). Points within gEpsAbs of their predecessor
// are dropped (not in polygons of fewer than three points). data may be null, and so may any
// record. The circle of every record is written back into it.
//
// Throws ePolygonPointerIsNull, the errors of the records' circles
// (eArcByRadiusNotAllowedForPathPolygons_UseArc3d,
// eArcByBulgeNotAllowedForPathPolygons_UseArc3d, eBadInput for an unknown type, and those of
// Circle3d), eApproximationMustBeAtLeastFour, then the rule checkPolygon finds broken; the
// outputs are then null and 0.
void expandAugmentedPolygonToSimplePolygon(const Point3d* points, PolygonVertexData** data, int n,
                                           const Vector3d& normal, Point3d*& outPoints,
                                           PolygonVertexData**& outData, int& outCount,
                                           Plane& outPlane);

}  // namespace Facetron

#endif
