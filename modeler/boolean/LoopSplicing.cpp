#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"

namespace Facetron {

void BooleanEngine::spliceNewEdges(Face* f, const std::vector<Edge*>* gathered) {
    // The face's old loop, where split halves already sit, is kept aside: should two new
    // edges claim the same place at a vertex, the splice cuts a stretch of it off every loop,
    // and only this list still leads to those edges. One walk gathers it and finds it closed,
    // unless the caller's walk did both already.
    if (gathered == nullptr) {
        oldLoop_.clear();
        Edge* const head = f->edgeLoop();
        const int n = checkedWalkLength(
            head, [](Edge* e) { return e->next(); },
            [this](Edge*, Edge* e) {
                oldLoop_.push_back(e);
                return true;
            });
        if (n < 0) {
            throwInternal(InternalCode::kNoPlaceForNewEdge, "splice: old loop not closed");
        }
    }
    const std::vector<Edge*>& oldLoop = gathered != nullptr ? *gathered : oldLoop_;
    std::size_t newEdges = 0;
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        ++newEdges;
        e->next()->setPrev(e);
        e->prev()->setNext(e);
    }
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        if (!isNewEdge(e->prev())) {
            setPendingNext(e->prev(), nullptr);
        }
    }
    // Every loop of the face must now close on itself, each edge's successor pointing back to
    // it: two new edges that claimed the same place at a vertex would leave a loop running
    // into another one. Loops that close with consistent links cannot share an edge, so each
    // is walked once from the face's head or from the first of its new edges not yet reached;
    // only new edges (few) carry kEdgeSpliceSeen, until the check is done. After a failure
    // the operation is given up with them.
    std::size_t seen = 0;
    auto check = [&](Edge* start) {
        if (start == nullptr || start->isFlagOn(kEdgeSpliceSeen)) {
            return;
        }
        const int length = checkedWalkLength(
            start, [](Edge* e) { return e->next(); },
            [f](Edge* before, Edge* e) {
                if (e->prev() != before || e->face() != f) {
                    return false;
                }
                if (isNewEdge(e)) {
                    e->setFlagOn(kEdgeSpliceSeen);
                }
                return true;
            });
        if (length < 0) {
            throwInternal(InternalCode::kNoPlaceForNewEdge, "splice: loop runs into another");
        }
        seen += static_cast<std::size_t>(length);
    };
    check(f->edgeLoop());
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        check(e);
    }
    if (seen != oldLoop.size() + newEdges) {
        // Edges cut off every loop: nothing would free them after the failure, so they leave
        // their rings and go now. The loops that closed are walked again to mark every edge
        // they hold.
        auto mark = [](Edge* start) {
            Edge* e = start;
            do {
                e->setFlagOn(kEdgeSpliceSeen);
                e = e->next();
            } while (e != start);
        };
        mark(f->edgeLoop());
        for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
            mark(e);
        }
        for (Edge* e : oldLoop) {
            if (e->isFlagOff(kEdgeSpliceSeen)) {
                e->removePartner();
                delete e;
            }
        }
        throwInternal(InternalCode::kNoPlaceForNewEdge, "splice: edges cut off every loop");
    }
    // Every edge of the face was seen, on closed loops.
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        e->setFlagOff(kEdgeSpliceSeen);
    }
}

}  // namespace Facetron
