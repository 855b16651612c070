#ifndef FACETRON_TESTS_TOPOLOGYTESTBODIES_H
#define FACETRON_TESTS_TOPOLOGYTESTBODIES_H

#include <vector>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"
#include "tests/support/Polyhedron.h"

namespace Facetron {

class Edge;
class Face;
class Vertex;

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
