#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

void BooleanEngine::splitEdgeRing(Edge* g, Vertex* v) {
    std::vector<Edge*>& ring = splitRing_;
    ring.clear();
    Edge* e = g;
    do {
        ring.push_back(e);
        e = e->partner();
    } while (e != g);
    // A far face of A that stands turned round without having been turned (a hole's bridge
    // may end on its edge) turns now, so that its halves are made as in any other face.
    if (deferredTurn_) {
        for (Edge* h : ring) {
            if (h->face() != nullptr) {
                turnDeferred(h->face());
            }
        }
    }
    for (Edge* h : ring) {
        h->setPartner(h);
    }
    const Point3d& at = v->point();
    Edge* before = nullptr;
    Edge* beforeHalf = nullptr;
    for (Edge* h : ring) {
        Edge* const half = new Edge();
        half->setVertex(v);
        half->setFace(h->face());
        half->setFlags(h->flags());
        half->setColor(h->color(), false);
        // Inserted at once, also into loops whose new edges still wait to be spliced: the
        // face's first edge stays where it was.
        Edge* const after = h->next();
        half->setNext(after);
        half->setPrev(h);
        if (after->prev() == h) {
            after->setPrev(half);
        }
        h->setNext(half);
        if (isNewEdge(h)) {
            pushNewEdge(h->face(), half);
            indexNewEdge(half);
        } else {
            // The new edge waiting to follow h now follows its second half.
            Edge* const pending = pendingNext(h);
            setPendingNext(half, pending);
            setPendingNext(h, nullptr);
            if (pending != nullptr && pending->prev() == h) {
                pending->setPrev(half);
            }
        }
        if (before != nullptr) {
            const bool sameWay =
                h->vertex() == before->vertex() ||
                (h->vertex()->point() - at) % (before->vertex()->point() - at) > 0.0;
            if (sameWay) {
                before->addPartner(h);
                beforeHalf->addPartner(half);
            } else {
                before->addPartner(half);
                beforeHalf->addPartner(h);
            }
        }
        before = h;
        beforeHalf = half;
    }
}

}  // namespace Facetron
