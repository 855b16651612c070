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
// b is paired with a waiting edge from b to a, otherwise it waits itself. Lets a constructor
// make its faces in any order without keeping track of which edge borders which.
class EdgePairing {
public:
    // Pairs every edge of f's loop (from its head along next) that has no partner yet. Returns
    // false, leaving the offending edge and the rest of the loop unpaired, when an edge runs
    // between the same two vertices in the same direction as a waiting one: the faces then do
    // not fit together as the surface of a solid.
    bool addFace(Face* f);
    // Edges still without a partner.
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    using Key = std::pair<const Vertex*, const Vertex*>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Edge*, KeyHash> waiting_;
};

}  // namespace Facetron

#endif
