#ifndef FACETRON_CONSTRUCTION_DXFPOLYLINEREADER_H
#define FACETRON_CONSTRUCTION_DXFPOLYLINEREADER_H

#include <cstdio>

#include "modeler/construction/PolygonVertexData.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

// Reads the first closed 2D POLYLINE of the ENTITIES section of a DXF file as an augmented
// polygon: points in world coordinates (the polyline's elevation and extrusion direction
// applied through the arbitrary-axis frame), a kArcByBulge record with approx for every vertex
// of non-zero bulge (null otherwise), and the polyline's normal. The caller frees the arrays
// (delete[]) and the records (delete). Group codes may carry blanks, names any case, lines end
// in LF or CR LF. Lightweight polylines (LWPOLYLINE) are not looked for.
//
// Throws eFilePointerIsNull; eEntitiesSectionNotFoundInDxfFile or
// ePolylineEntityNotFoundInDxfFile when the file ends before them; ePolylineMustBeClosed (also
// for fewer than two vertices), e3dPolylineOrMeshNotAllowed; eBadDxfFile for a file that ends
// inside the polyline, a line longer than 1000 characters, a group code that is not a number
// or a coordinate that is not a finite number; and eApproximationMustBeAtLeastFour for an arc
// with approx below 4. The outputs are then null, 0 and the null vector, and nothing is kept.
void dxfPolylineToAugmentedPolygon(FILE* file, int approx, Point3d*& points,
                                   PolygonVertexData**& data, int& count, Vector3d& normal);

}  // namespace Facetron

#endif
