#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/MergedVertex.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/boolean/SectorContainment.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// The other half-edge of x's pair in the same face: it runs along x the other way.
Edge* twinInFace(Edge* x, const Face* face) {
    for (Edge* r = x->partner(); r != x; r = r->partner()) {
        if (r->face() == face) {
            return r;
        }
    }
    return nullptr;
}

// Far ends, as seen from the vertex an edge leaves or reaches.
const Point3d& farOfLeaving(const Edge* e) {
    return e->next()->vertex()->point();
}

const Point3d& farOfArriving(const Edge* e) {
    return e->vertex()->point();
}

}  // namespace

void BooleanEngine::attachNewEdge(Edge* n, Edge* m, Vertex* at, Edge* const* startEdges,
                                  int startCount, Face* face) {
    n->setPrev(m);
    m->setNext(n);
    const Vector3d& normal = face->plane().normal;
    const Point3d& p = at->point();
    // n's far end: n has no next edge yet, its twin starts there.
    const Point3d& far = m->vertex()->point();
    Vertex* const here = resolvedVertex(at);

    // The face's new edges leaving this vertex, newest first as in the face's list.
    static const std::vector<Edge*> kNone;
    const std::vector<Edge*>* const indexed = newEdgesAt(here);
    const std::vector<Edge*>& leaving = indexed != nullptr ? *indexed : kNone;
    Edge* a = nullptr;
    Edge* l = nullptr;
    bool pairsHere = false;
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        Edge* const x = *it;
        if (x->face() != face || resolvedVertex(x->vertex()) != here) {
            continue;
        }
        Edge* const y = twinInFace(x, face);
        if (y == nullptr) {
            continue;
        }
        pairsHere = true;
        if (y == x->prev()) {
            // That pair ends here without a neighbour yet: continue it.
            a = y;
            l = x;
            break;
        }
        Edge* const b = x->prev();
        if (sectorTest(farOfArriving(b), p, farOfArriving(y), far, normal)) {
            a = b;
            l = x;
            break;
        }
        Edge* const z = y->next();
        if (z == nullptr) {
            throwInternal(InternalCode::kNewEdgeWithoutNext, "attach: no next edge");
        }
        if (!isNewEdge(z) && sectorTest(farOfArriving(y), p, farOfLeaving(z), far, normal)) {
            a = y;
            l = z;
            break;
        }
    }
    if (l == nullptr) {
        if (pairsHere && startCount < 2) {
            throwInternal(InternalCode::kNoPlaceForNewEdge, "attach: fewer than two start edges");
        }
        if (startCount == 0) {
            return;
        }
        // l: the start edge nearest to n turning clockwise; a: the arriving edge nearest to n
        // turning counter-clockwise. Between them n finds the wedge of the loop it lies in.
        l = startEdges[0];
        for (int k = 1; k < startCount; ++k) {
            if (sectorTest(far, p, farOfLeaving(l), farOfLeaving(startEdges[k]), normal)) {
                l = startEdges[k];
            }
        }
        a = startEdges[0]->prev();
        for (int k = 1; k < startCount; ++k) {
            Edge* const candidate = startEdges[k]->prev();
            if (sectorTest(farOfArriving(a), p, far, farOfArriving(candidate), normal)) {
                a = candidate;
            }
        }
    }
    n->setPrev(a);
    m->setNext(l);
    if (isNewEdge(a)) {
        a->setNext(n);
    } else {
        setPendingNext(a, n);
    }
    if (isNewEdge(l)) {
        l->setPrev(m);
    }
}

}  // namespace Facetron
