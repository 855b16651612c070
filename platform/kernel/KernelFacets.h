#ifndef FACETRON_KERNEL_KERNELFACETS_H
#define FACETRON_KERNEL_KERNELFACETS_H

// Inside the kernel layer only: direct construction of faceted shapes (planar faces bounded by
// straight edges), which is most of what drawings hand to the kernel. The modeler's general
// builders search, heal and classify on every call; for the simple inputs handled here their
// result is known beforehand and is built at once with the topology builder.
//
// Every function answers false, and changes nothing, when its input is not of the simple kind
// it handles, or when a general builder might decide otherwise (points closer than a tolerance
// but not equal, touching or overlapping edges, coplanar neighbours). The caller then takes the
// general path. Shapes with a placement (a location) are never handled here.

#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <vector>

// One wire through edges given in order, each starting exactly where the one before ends (and
// the last may end where the first starts): consecutive edges get shared vertices, as the wire
// builder would give them. images[i] is the wire's edge for edges[i] (edges[i] itself when its
// vertices stay).
bool facet_chain_wire(const std::vector<TopoDS_Edge>& edges, TopoDS_Wire& wire,
                      std::vector<TopoDS_Edge>& images);

// A planar face bounded by a closed wire of straight edges that forms a simple polygon, turned
// so that the wire bounds it (runs anticlockwise about its normal), as the face builder turns
// it. With on_plane, the face lies on that plane (the wire must lie on it too).
bool facet_cover_polygon(const TopoDS_Wire& wire, const gp_Pln* on_plane, TopoDS_Face& face);

// Stitching a faceted face (tool) to a faceted sheet (blank: faces and shells, each one
// connected piece) whose free boundaries meet edge to edge exactly, with coherent orientation:
// the tool's edges that lie on free edges of the blank are replaced by them and its vertices by
// the blank's, which stay as they are. In result (a compound) the pieces the tool joins form one
// shell with it; images maps the tool's replaced face and edges to their images. shares_edge is
// false when the two meet nowhere (the stitch fails).
struct FacetStitch {
    TopoDS_Shape result;
    TopTools_DataMapOfShapeShape images;
    bool shares_edge = false;
};
bool facet_stitch(const TopoDS_Shape& blank, const TopoDS_Shape& tool, double tol,
                  FacetStitch& stitch);

// True when the shape is faceted and cleaning it would merge nothing: no two faces that meet
// along an edge lie in one plane, and no vertex joins exactly two edges along one line.
bool facet_clean_changes_nothing(const TopoDS_Shape& shape);

#endif
