#ifndef FACETRON_BOOLEAN_RINGWALK_H
#define FACETRON_BOOLEAN_RINGWALK_H

#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"

namespace Facetron {

// The number of members of e's partner ring, with sameWay the number of them that start where
// e starts (start(r): the vertex member r starts at, as the walk is to see it); -1 when the
// ring runs into null or never returns to e. Short rings are walked directly; a long one is
// first checked to close.
template <class Start>
int walkRing(const Edge* e, int& sameWay, Start start) {
    constexpr int kShortRing = 64;
    const Vertex* const from = start(e);
    sameWay = 0;
    int n = 0;
    const Edge* r = e;
    do {
        if (r == nullptr) {
            return -1;
        }
        if (++n > kShortRing) {
            if (checkedRingLength(e) < 0) {
                return -1;
            }
            break;
        }
        sameWay += start(r) == from;
        r = r->partner();
    } while (r != e);
    if (n <= kShortRing) {
        return n;
    }
    sameWay = 0;
    n = 0;
    r = e;
    do {
        ++n;
        sameWay += start(r) == from;
        r = r->partner();
    } while (r != e);
    return n;
}

inline int walkRing(const Edge* e, int& sameWay) {
    return walkRing(e, sameWay, [](const Edge* r) { return r->vertex(); });
}

}  // namespace Facetron

#endif
