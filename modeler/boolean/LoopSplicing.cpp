#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/boolean/PointerSet.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"

namespace Facetron {

void BooleanEngine::spliceNewEdges(Face* f) {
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
    // place at a vertex would leave a loop running into another one.
    PointerSet<Edge> seen;
    auto check = [&](const Edge* start) {
        if (start == nullptr || seen.contains(start)) {
            return;
        }
        const Edge* e = start;
        do {
            if (!seen.insert(e) || e->next() == nullptr || e->next()->prev() != e ||
                e->face() != f) {
                throwInternal(1013);
            }
            e = e->next();
        } while (e != start);
    };
    check(f->edgeLoop());
    for (const Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        check(e);
    }
}

}  // namespace Facetron
