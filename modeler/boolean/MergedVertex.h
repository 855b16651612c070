#ifndef FACETRON_BOOLEAN_MERGEDVERTEX_H
#define FACETRON_BOOLEAN_MERGEDVERTEX_H

#include "modeler/topology/Vertex.h"

namespace Facetron {

// While the Boolean engine sweeps, a vertex merged into another one on the intersection line
// keeps that vertex in its tag; the tags are cleared when a union starts.

inline Vertex* mergedInto(const Vertex* v) {
    return static_cast<Vertex*>(v->tagPointer());
}

// The vertex that finally stands for v.
inline Vertex* resolvedVertex(Vertex* v) {
    while (mergedInto(v) != nullptr) {
        v = mergedInto(v);
    }
    return v;
}

}  // namespace Facetron

#endif
