#ifndef FACETRON_CONSTRUCTION_EDGEPAIRING_H
#define FACETRON_CONSTRUCTION_EDGEPAIRING_H

#include <cstddef>
#include <vector>

namespace Facetron {

class Edge;
class Face;
class Vertex;

// Joins the half-edges of faces added one after another into partner pairs: an edge from a to
// b is paired with the waiting edge from b to a, otherwise it waits itself. Lets a constructor
// make its faces in any order without keeping track of which edge borders which.
//
// The edges registered at a vertex are listed through the scratch fields (the vertex's link
// and the edges' tags), which must be clear when the pairing starts and are cleared again when
// it ends.
class EdgePairing {
public:
    EdgePairing() = default;
    EdgePairing(const EdgePairing&) = delete;
    EdgePairing& operator=(const EdgePairing&) = delete;
    ~EdgePairing();

    // Registers and pairs every edge of f's loop (from its head along next) that has no
    // partner yet. Returns false, leaving that edge and the rest of the loop unregistered,
    // when an edge runs from one vertex to another like an edge registered before: the faces
    // would then overlap instead of fitting together as the surface of a solid.
    bool addFace(Face* f);
    // Whether an edge from `from` to `to` has been registered.
    bool hasEdge(const Vertex* from, const Vertex* to) const;
    // Registered edges still without a partner.
    std::size_t waitingCount() const { return waiting_; }

private:
    // The registered edge from `from` to `to`, or null.
    static Edge* find(const Vertex* from, const Vertex* to);

    std::vector<Vertex*> touched_;
    std::size_t waiting_ = 0;
};

}  // namespace Facetron

#endif
