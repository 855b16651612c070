#include "modeler/topology/MakeEdge.h"

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"

namespace Facetron {

namespace {

// An edge from a to b in f's loop, reused or made; null when the loop holds neither vertex.
Edge* edgeInFace(Face* f, Vertex* a, Vertex* b) {
    Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        Edge* const fromA = new Edge(a, f, nullptr, nullptr, nullptr);
        new Edge(b, f, nullptr, nullptr, nullptr);
        return fromA;
    }
    // From the edge after the head round to the head itself.
    Edge* e = head->next();
    while (e->vertex() != a && e->vertex() != b) {
        if (e == head) {
            return nullptr;
        }
        e = e->next();
    }
    if (e->vertex() == a) {
        if (e->next()->vertex() == b) {
            return e;
        }
        Edge* const made = new Edge(a, nullptr, e->prev(), nullptr, nullptr);
        made->setFace(f);
        e->setVertex(b);
        return made;
    }
    if (e->prev()->vertex() == a) {
        return e->prev();
    }
    Edge* const made = new Edge(a, nullptr, e->prev(), nullptr, nullptr);
    made->setFace(f);
    return made;
}

}  // namespace

Edge* me(Face* f, Face* g, Vertex* a, Vertex* b) {
    if (f == nullptr || g == nullptr) {
        throw eFacePointerIsNull;
    }
    if (a == nullptr || b == nullptr) {
        throw eVertexPointerIsNull;
    }
    if (a == b || !isConsistentLoop(f->edgeLoop()) || !isConsistentLoop(g->edgeLoop())) {
        throw eBadInput;
    }
    Edge* const inF = edgeInFace(f, a, b);
    Edge* const inG = edgeInFace(g, b, a);
    if (inF != nullptr) {
        inF->addPartner(inG);
    }
    return inF;
}

}  // namespace Facetron
