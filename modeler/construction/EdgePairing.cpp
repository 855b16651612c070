#include "modeler/construction/EdgePairing.h"

#include <functional>

#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"

namespace Facetron {

std::size_t EdgePairing::KeyHash::operator()(const Key& k) const {
    const std::size_t a = std::hash<const void*>()(k.first);
    const std::size_t b = std::hash<const void*>()(k.second);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

bool EdgePairing::addFace(Face* f) {
    Edge* const head = f->edgeLoop();
    const int n = checkedLoopLength(head);
    Edge* e = head;
    for (int i = 0; i < n; ++i, e = e->next()) {
        if (e->partner() != e) {
            continue;
        }
        const Vertex* const from = e->vertex();
        const Vertex* const to = e->next()->vertex();
        if (!edges_.emplace(Key(from, to), e).second) {
            return false;
        }
        const auto match = edges_.find(Key(to, from));
        if (match != edges_.end() && match->second->partner() == match->second) {
            e->addPartner(match->second);
            --waiting_;
        } else {
            ++waiting_;
        }
    }
    return true;
}

}  // namespace Facetron
