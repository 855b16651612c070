#include <utility>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/TriangleCache.h"

namespace Facetron {

namespace {

// Turns the loop of n edges through head round in one walk: each edge takes over the start
// vertex of its successor, not yet visited (the last one that of the head, which has moved on
// by then), and its next and prev change places. A negative n: the loop is known to close and
// is walked until it does.
void turnLoop(Edge* head, int n) {
    if (n == 0 || head == nullptr) {
        return;
    }
    Vertex* const headStart = head->vertex();
    Edge* e = head;
    for (int i = 0; n < 0 || i < n; ++i) {
        Edge* const successor = e->next();
        const bool last = n < 0 ? successor == head : i == n - 1;
        e->setVertex(last ? headStart : successor->vertex());
        e->setNext(e->prev());
        e->setPrev(successor);
        e = successor;
        if (last) {
            break;
        }
    }
}

}  // namespace

void Face::negate() {
    // Check the whole loop first, so that a broken one is refused before anything turns.
    const int n = consistentLoopLength(edgeLoop_);
    if (n < 0) {
        throw eBadInput;
    }
    turn(n);
}

void Face::turn(int n) {
    if ((cached_ & kPlaneCached) != 0) {
        planeCache_ = -planeCache_;
    }
    turnLoop(edgeLoop_, n);
    deleteProjInterval();
}

Body& Body::negate() {
    if (isKnownSound()) {
        // Its loops are known to close: each is turned in one walk.
        flipFlag(kBodyNegatedFlag);
        knownVolume_ = -knownVolume_;
        // The turned planes are the fits' negations, not fits of the turned loops.
        setFlagOff(kBodyFittedPlanesMark);
        for (Face* f = faceList_; f != nullptr; f = f->next()) {
            f->turn(-1);
        }
        setTriangleCache(nullptr);
        return *this;
    }
    // Every loop is checked before any turns; the lengths found serve the turning.
    std::vector<int> lengths;
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        const int n = consistentLoopLength(f->edgeLoop());
        if (n < 0) {
            throw eBadInput;
        }
        lengths.push_back(n);
    }
    flipFlag(kBodyNegatedFlag);
    size_t i = 0;
    for (Face* f = faceList_; f != nullptr; f = f->next()) {
        f->turn(lengths[i++]);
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
