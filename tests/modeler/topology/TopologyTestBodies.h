#ifndef FACETRON_TESTS_TOPOLOGYTESTBODIES_H
#define FACETRON_TESTS_TOPOLOGYTESTBODIES_H

#include <vector>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"

namespace Facetron {

class Edge;
class Face;
class Vertex;

// Builds a body from points and faces given as point indices (counter-clockwise seen from
// outside). Loops keep the given order along next; every half-edge a -> b is partnered with
// every half-edge b -> a, so closed inputs give manifold pairs. vertices receives the vertex
// of each point when given.
Body polyhedron(const std::vector<Point3d>& points, const std::vector<std::vector<int>>& faces,
                std::vector<Vertex*>* vertices = nullptr);

// The unit cube [0,1]^3 with outward faces.
Body unitCube(std::vector<Vertex*>* vertices = nullptr);

// Volume enclosed by the faces, from their planes and areas: positive when they point out.
double signedVolume(const Body& body);

// The edge of the body that runs from a to b, or null.
Edge* findEdge(const Body& body, const Vertex* a, const Vertex* b);

// Exact equality of two points or vectors.
template <class T>
bool same(const T& a, const T& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The loop of a face as the start vertices from its head along next.
std::vector<Vertex*> loopVertices(const Face* f);

}  // namespace Facetron

#endif
