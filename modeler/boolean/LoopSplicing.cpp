#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"

namespace Facetron {

void BooleanEngine::spliceNewEdges(Face* f) {
    // The face's old loop, where split halves already sit, is kept aside: should two new
    // edges claim the same place at a vertex, the splice cuts a stretch of it off every loop,
    // and only this list still leads to those edges.
    std::vector<Edge*> oldLoop;
    Edge* const head = f->edgeLoop();
    const int n = checkedLoopLength(head);
    if (n < 0) {
        throwInternal(InternalCode::kNoPlaceForNewEdge, "splice: old loop not closed");
    }
    oldLoop.reserve(static_cast<std::size_t>(n));
    Edge* g = head;
    for (int i = 0; i < n; ++i, g = g->next()) {
        oldLoop.push_back(g);
    }
    std::size_t newEdges = 0;
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        ++newEdges;
    }

    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        e->next()->setPrev(e);
        e->prev()->setNext(e);
    }
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        if (!isNewEdge(e->prev())) {
            setPendingNext(e->prev(), nullptr);
        }
    }
    // Every loop of the face must now close on itself: two new edges that claimed the same
    // place at a vertex would leave a loop running into another one. The edges seen carry
    // kEdgeSpliceSeen until the check is done; after a failure the operation is given up with
    // them.
    std::size_t seen = 0;
    auto check = [&](Edge* start) {
        if (start == nullptr || start->isFlagOn(kEdgeSpliceSeen)) {
            return;
        }
        Edge* e = start;
        do {
            if (e->isFlagOn(kEdgeSpliceSeen)) {
                throwInternal(InternalCode::kNoPlaceForNewEdge, "splice: loop runs into another");
            }
            e->setFlagOn(kEdgeSpliceSeen);
            ++seen;
            if (e->next() == nullptr || e->next()->prev() != e || e->face() != f) {
                throwInternal(InternalCode::kNoPlaceForNewEdge, "splice: loop runs into another");
            }
            e = e->next();
        } while (e != start);
    };
    check(f->edgeLoop());
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        check(e);
    }
    if (seen != oldLoop.size() + newEdges) {
        // Edges cut off every loop: nothing would free them after the failure, so they leave
        // their rings and go now.
        for (Edge* e : oldLoop) {
            if (e->isFlagOff(kEdgeSpliceSeen)) {
                e->removePartner();
                delete e;
            }
        }
        throwInternal(InternalCode::kNoPlaceForNewEdge, "splice: edges cut off every loop");
    }
    // Every edge of the face was seen, on closed loops.
    auto clear = [](Edge* start) {
        if (start == nullptr || start->isFlagOff(kEdgeSpliceSeen)) {
            return;
        }
        Edge* e = start;
        do {
            e->setFlagOff(kEdgeSpliceSeen);
            e = e->next();
        } while (e != start);
    };
    clear(f->edgeLoop());
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        clear(e);
    }
}

}  // namespace Facetron
