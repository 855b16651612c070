#ifndef FACETRON_CONSTRUCTION_EDGEPAIRING_H
#define FACETRON_CONSTRUCTION_EDGEPAIRING_H

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace Facetron {

class Edge;
class Face;
class Vertex;

// Joins the half-edges of faces added one after another into partner pairs: an edge from a to
// b is paired with the waiting edge from b to a, otherwise it waits itself. Lets a constructor
// make its faces in any order without keeping track of which edge borders which.
class EdgePairing {
public:
    // Registers and pairs every edge of f's loop (from its head along next) that has no
    // partner yet. Returns false, leaving that edge and the rest of the loop unregistered,
    // when an edge runs from one vertex to another like an edge registered before: the faces
    // would then overlap instead of fitting together as the surface of a solid.
    bool addFace(Face* f);
    // Whether an edge from `from` to `to` has been registered.
    bool hasEdge(const Vertex* from, const Vertex* to) const {
        return edges_.count(Key(from, to)) != 0;
    }
    // Registered edges still without a partner.
    std::size_t waitingCount() const { return waiting_; }

private:
    using Key = std::pair<const Vertex*, const Vertex*>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Edge*, KeyHash> edges_;
    std::size_t waiting_ = 0;
};

}  // namespace Facetron

#endif
