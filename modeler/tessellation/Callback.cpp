/*
 * Collects triangle sides for replacing a face. A side whose next side follows it in the face loop
 * keeps the face's edge. Any other side becomes a new diagonal edge, threaded onto its corner's
 * link list.
 */
#include "modeler/tessellation/Callback.h"

#include "modeler/topology/Edge.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

// Three entries are reserved per triangle; n of zero or less reserves none.
Callback::Callback(int n) : edges_(n > 0 ? 3 * n : 0) {}

Callback::Callback(const Callback& other) : OutputTriangleCallback(other), edges_(other.edges_) {}

Callback& Callback::operator=(const Callback& other) {
    OutputTriangleCallback::operator=(other);
    edges_ = other.edges_;
    return *this;
}

Callback::~Callback() {
    edges_.init(0);
}

void Callback::outputTriangle(Edge* const* edges, int count) {
    for (int i = 0; i < count; ++i) {
        Edge* const e = edges[i];
        Edge* const next = edges[(i + 1) % count];
        // For example, a side e1 followed by e1->next() is real; a closing side whose next is not
        // its loop successor is a diagonal.
        if (e->next() == next) {
            edges_.add(e);
            continue;
        }
        Edge* const diagonal = new Edge();
        Vertex* const corner = e->vertex();
        diagonal->setVertex(corner);
        diagonal->setTagPointer(corner->link());
        corner->setLink(diagonal);
        edges_.add(diagonal);
    }
}

void Callback::outputTriStrip(Edge* const*, int, bool) {}

}  // namespace Facetron
