#ifndef FACETRON_TESTS_EDITINGTESTBODIES_H
#define FACETRON_TESTS_EDITINGTESTBODIES_H

#include <vector>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"
#include "tests/support/Polyhedron.h"

namespace Facetron {

class Edge;
class Face;
class Vertex;

// Small hand-built bodies for the editing and query tests.
namespace editing {

// The axis-parallel cube with the given corner and edge length, as Body::box makes it.
Body cube(const Point3d& corner = Point3d(0, 0, 0), double size = 1.0);

// A facetted frustum about the z axis: n side facets between radius r0 at z = 0 and r1 at
// z = h, with a planar bottom and top. The side facets share a cylinder surface (r0 == r1) or
// a cone surface, and the approximating and bridge flags are set. Faces in order: bottom,
// top, then the side facets.
Body frustum(int n, double r0, double r1, double h, std::vector<Face*>* faces = nullptr);

// Enclosed volume from the vertex coordinates alone (triangle fans against the origin):
// positive when the faces point outwards.
double volume(const Body& body);

// The edge of the body running from a to b (points compared within 1e-9), or null.
Edge* edgeBetween(const Body& body, const Point3d& a, const Point3d& b);

// The start points of a face's loop from its head along next.
std::vector<Point3d> loopPoints(const Face* f);

}  // namespace editing
}  // namespace Facetron

#endif
