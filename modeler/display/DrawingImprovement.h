#ifndef FACETRON_DISPLAY_DRAWINGIMPROVEMENT_H
#define FACETRON_DISPLAY_DRAWINGIMPROVEMENT_H

// Notation as in HiddenLineState.h.

#include <vector>

#include "modeler/display/HiddenLineState.h"
#include "modeler/geometry/IntPoint3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Transf3d.h"

namespace Facetron {

class Edge;
class OutputPolylineCallback;
class Vertex;

// One visible or hidden stretch of an edge in the integer space; a body vertex at each end
// that is one, null at a cut.
struct DrawingPiece {
    IntPoint3d a, b;
    Vertex* va;
    Vertex* vb;
    Edge* edge;
    bool visible;
};

// Where the display's points go: the callback, and the mappings from the integer space back
// to view space and, unless inViewSpace, on to the world.
struct DisplayOutput {
    OutputPolylineCallback* callback = nullptr;
    bool inViewSpace = true;
    Transf3d view;
    Transf3d inverse;
    ViewSpaceInverse space;

    Point3d viewPoint(const IntPoint3d& p) const {
        return Point3d(p.x * space.scale[0] + space.offset[0],
                       p.y * space.scale[1] + space.offset[1],
                       p.z * space.scale[2] + space.offset[2]);
    }
    // A point of view space as the callback wants it.
    Point3d fromView(const Point3d& p) const { return inViewSpace ? p : inverse.project(p); }
    // An end point: a body vertex keeps its own point in world coordinates.
    Point3d outputPoint(const IntPoint3d& p, const Vertex* v) const;
};

// Removes overlaps, joins the pieces into chains and (with arcs) finds arcs, then hands every
// chain to the callback. Empties pieces.
void improveDrawing(std::vector<DrawingPiece>& pieces, const DisplayOutput& out, bool arcs);

}  // namespace Facetron

#endif
