/*
 * Keeps one singly linked list per vertex of the unpaired edges registered there. The list is
 * threaded through the vertex's link and each edge's tag pointer. find walks this list, addFace
 * pushes edges onto its head and pairs each one with a reverse edge, and the destructor unthreads
 * every touched vertex.
 */
#include "modeler/construction/EdgePairing.h"

#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

EdgePairing::~EdgePairing() {
    for (Vertex* v : touched_) {
        // The next pointer is read before the tag is cleared, because the tag is what holds it.
        for (Edge* e = v->link(); e != nullptr;) {
            Edge* const next = static_cast<Edge*>(e->tagPointer());
            e->setTag(0);
            e = next;
        }
        v->setLink(nullptr);
    }
}

Edge* EdgePairing::find(const Vertex* from, const Vertex* to) {
    for (Edge* e = from->link(); e != nullptr; e = static_cast<Edge*>(e->tagPointer())) {
        if (e->next()->vertex() == to) {
            return e;
        }
    }
    return nullptr;
}

bool EdgePairing::hasEdge(const Vertex* from, const Vertex* to) const {
    return find(from, to) != nullptr;
}

bool EdgePairing::addFace(Face* f) {
    Edge* const head = f->edgeLoop();
    const int n = checkedLoopLength(head);
    Edge* e = head;
    for (int i = 0; i < n; ++i, e = e->next()) {
        // Edges that already have a partner are left out and are not counted.
        if (e->partner() != e) {
            continue;
        }
        Vertex* const from = e->vertex();
        Vertex* const to = e->next()->vertex();
        if (find(from, to) != nullptr) {
            return false;
        }
        // A vertex whose list is empty is recorded, and it is recorded only once, because its link
        // is non-null after this push.
        if (from->link() == nullptr) {
            touched_.push_back(from);
        }
        e->setTagPointer(from->link());
        from->setLink(e);
        Edge* const match = find(to, from);
        // A reverse edge that already has a partner does not count as a match, so the new edge
        // waits.
        if (match != nullptr && match->partner() == match) {
            e->addPartner(match);
            --waiting_;
        } else {
            ++waiting_;
        }
    }
    return true;
}

}  // namespace Facetron
