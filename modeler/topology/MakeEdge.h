#ifndef FACETRON_TOPOLOGY_MAKEEDGE_H
#define FACETRON_TOPOLOGY_MAKEEDGE_H

namespace Facetron {

class Edge;
class Face;
class Vertex;

// Euler operator "make edge": an edge from a to b in f, partnered with an edge from b to a in
// g. An empty face gets the two-edge loop a -> b -> a; otherwise the loop must already hold a
// or b, and it gains the other one next to it (an existing edge between them is reused).
// Returns f's edge, or null when f's loop holds neither vertex. Throws eFacePointerIsNull,
// eVertexPointerIsNull, then eBadInput for equal vertices or a loop that does not close.
Edge* me(Face* f, Face* g, Vertex* a, Vertex* b);

}  // namespace Facetron

#endif
