#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Every edge of the loop must have a partner running the other way between the same two
// vertices in another face; anything else would send the side faces through garbage.
void checkLamina(const Face* f) {
    const Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        throw eFaceHasNoEdges;
    }
    if (!isConsistentLoop(head)) {
        throw eBadInput;
    }
    const int n = checkedLoopLength(head);
    const Edge* e = head;
    for (int i = 0; i < n; ++i, e = e->next()) {
        if (e->vertex() == nullptr) {
            throw eVertexPointerIsNull;
        }
        if (checkedRingLength(e) < 2) {
            throw eBadInput;
        }
        const Edge* const p = e->partner();
        if (p->face() == f || p->next() == nullptr || p->vertex() != e->next()->vertex() ||
            p->next()->vertex() != e->vertex()) {
            throw eBadInput;
        }
    }
}

}  // namespace

void Face::lift(const Transf3d& t, bool splitNonPlanar, Body* body) {
    if (!t.isValid()) {
        throw eBadTransform;
    }
    checkLamina(this);
    const int n = checkedLoopLength(edgeLoop_);

    // Move this face onto new vertices. A vertex met twice on the loop gets one copy, found
    // again through its tag; the tags are cleared afterwards.
    Edge* e = edgeLoop_;
    for (int i = 0; i < n; ++i, e = e->next()) {
        e->vertex()->setTag(0);
    }
    for (int i = 0; i < n; ++i, e = e->next()) {
        Vertex* const old = e->vertex();
        if (old->tag() == 0) {
            old->setTagPointer(new Vertex(t * old->point(), body));
        }
    }
    for (int i = 0; i < n; ++i, e = e->next()) {
        e->setVertex(static_cast<Vertex*>(e->vertex()->tagPointer()));
    }
    // Each former partner still starts at the old end vertex of its edge.
    for (int i = 0; i < n; ++i, e = e->next()) {
        e->partner()->vertex()->setTag(0);
    }

    // One side face per edge between the edge (new vertices) and its former partner (old
    // ones), each partnered with its neighbours round the ring.
    Edge* firstSecond = nullptr;
    Edge* previousFourth = nullptr;
    for (int i = 0; i < n; ++i, e = e->next()) {
        Edge* const p = e->partner();
        e->removePartner();
        Vertex* corners[4] = {e->next()->vertex(), e->vertex(), p->next()->vertex(), p->vertex()};
        Edge* partners[4] = {e, previousFourth, p, nullptr};
        Edge* made[4];
        new Face(corners, nullptr, partners, 4, 0, splitNonPlanar, body, made);
        if (i == 0) {
            firstSecond = made[1];
        }
        previousFourth = made[3];
    }
    previousFourth->addPartner(firstSecond);

    modified();
    if (body != nullptr) {
        body->modified();
    }
}

}  // namespace Facetron
