#ifndef FACETRON_BOOLEAN_NEWEDGELIST_H
#define FACETRON_BOOLEAN_NEWEDGELIST_H

#include "modeler/boolean/BooleanMarks.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"

namespace Facetron {

// While the Boolean engine runs, the tag fields of faces and edges carry its bookkeeping: a
// face's tag heads the list of its new intersection edges, each new edge's tag holds the next
// one of that list, and an old edge's tag holds its pending next edge (a new edge that will
// follow it once the face's loops are spliced).

inline Edge* firstNewEdge(const Face* f) {
    return static_cast<Edge*>(f->tagPointer());
}

inline Edge* nextNewEdge(const Edge* e) {
    return static_cast<Edge*>(e->tagPointer());
}

inline void pushNewEdge(Face* f, Edge* e) {
    e->setTagPointer(f->tagPointer());
    f->setTagPointer(e);
}

inline bool isNewEdge(const Edge* e) {
    return e->isFlagOn(kEdgeNew);
}

inline Edge* pendingNext(const Edge* e) {
    return static_cast<Edge*>(e->tagPointer());
}

inline void setPendingNext(Edge* e, Edge* n) {
    e->setTagPointer(n);
}

}  // namespace Facetron

#endif
