#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"

namespace Facetron {

Face* Face::split(Edge* e1, Edge* e2, Body* body) {
    if (e1 == nullptr || e2 == nullptr) {
        throw eEdgePointerIsNull;
    }
    // Relinking trusts prev and next of both edges, so they must really be in this loop.
    if (e1 == e2 || !isConsistentLoop(edgeLoop_)) {
        throw eBadInput;
    }
    bool found1 = false;
    bool found2 = false;
    const int n = checkedLoopLength(edgeLoop_);
    const Edge* e = edgeLoop_;
    for (int i = 0; i < n; ++i, e = e->next()) {
        found1 = found1 || e == e1;
        found2 = found2 || e == e2;
    }
    if (!found1 || !found2) {
        throw eBadInput;
    }

    Face* const made = new Face(body);
    made->color_ = color_;

    // kept closes e1 ... e2->prev in this face; moved closes e2 ... e1->prev in the new one.
    Edge* const kept = new Edge();
    Edge* const moved = new Edge();
    kept->setVertex(e2->vertex());
    moved->setVertex(e1->vertex());
    for (Edge* diagonal : {kept, moved}) {
        diagonal->setFlagOn(kEdgeApproxFlag);
        diagonal->setColor(color_, false);
    }
    kept->addPartner(moved);

    Edge* const before1 = e1->prev();
    Edge* const before2 = e2->prev();
    before2->setNext(kept);
    kept->setPrev(before2);
    kept->setNext(e1);
    e1->setPrev(kept);
    before1->setNext(moved);
    moved->setPrev(before1);
    moved->setNext(e2);
    e2->setPrev(moved);

    kept->setFace(this);
    edgeLoop_ = kept;
    moved->setFace(made);
    made->setEdgeLoop(moved);
    for (Edge* m = e2; m != moved; m = m->next()) {
        m->setFace(made);
    }

    // Both loops changed shape: their planes and boxes must be evaluated afresh.
    modified();
    if (body != nullptr) {
        body->modified();
    }
    return made;
}

}  // namespace Facetron
