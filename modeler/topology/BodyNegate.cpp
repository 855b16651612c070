#include <utility>

#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/ErrorCode.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/TriangleCache.h"

namespace Facetron {

void Face::negate() {
    // Check the whole loop first, so that a broken one is refused before anything turns.
    if (!isConsistentLoop(edgeLoop_)) {
        throw eBadInput;
    }
    if (planeCache_ != nullptr) {
        *planeCache_ = -*planeCache_;
    }
    const int n = checkedLoopLength(edgeLoop_);
    if (n > 0) {
        // Each edge takes over the start vertex of its successor; the last one that of the
        // head, which has moved on by then.
        Vertex* const headStart = edgeLoop_->vertex();
        Edge* e = edgeLoop_;
        for (int i = 0; i < n; ++i) {
            Edge* const successor = e->next();
            e->setVertex(i == n - 1 ? headStart : successor->vertex());
            e = successor;
        }
        for (int i = 0; i < n; ++i) {
            Edge* const successor = e->next();
            e->setNext(e->prev());
            e->setPrev(successor);
            e = successor;
        }
    }
    deleteProjInterval();
}

Body& Body::negate() {
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        if (!isConsistentLoop(f->edgeLoop())) {
            throw eBadInput;
        }
    }
    flipFlag(kBodyNegatedFlag);
    for (Face* f = faceList_; f != nullptr; f = f->next()) {
        f->negate();
    }
    // Cached triangles name their corners by edges, whose start vertices have just moved on.
    setTriangleCache(nullptr);
    return *this;
}

Body Body::operator-() {
    negate();
    return *this;
}

}  // namespace Facetron
