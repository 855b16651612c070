#ifndef FACETRON_SUPPORT_POLYHEDRON_H
#define FACETRON_SUPPORT_POLYHEDRON_H

#include <vector>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"

namespace Facetron {

class Face;
class Vertex;

// A body built by hand from points and loops of point indices (counter-clockwise seen from
// outside), without any of the modeler's constructions: loops keep the given order along
// next, each loop's head is its first edge, and every half-edge a -> b is partnered with every
// half-edge b -> a, so closed inputs give manifold pairs. faces receives the faces in input
// order and vertices the vertex of each point, when given.
Body polyhedron(const std::vector<Point3d>& points, const std::vector<std::vector<int>>& loops,
                std::vector<Face*>* faces = nullptr, std::vector<Vertex*>* vertices = nullptr);

}  // namespace Facetron

#endif
