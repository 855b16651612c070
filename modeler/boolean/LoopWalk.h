#ifndef FACETRON_BOOLEAN_LOOPWALK_H
#define FACETRON_BOOLEAN_LOOPWALK_H

#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"

namespace Facetron {

// Calls fn on every edge of the loop through start, in order; each successor is read before fn
// runs, so fn may free the edge it is given. False, without any call, when the loop does not
// close.
// With length >= 0 the loop is known to close with that many edges (a walk that found it so,
// with nothing relinked since) and is not checked again.
template <class F>
bool forEachInLoop(Edge* start, F fn, int length = -1) {
    const int n = length >= 0 ? length : checkedLoopLength(start);
    if (n < 0) {
        return false;
    }
    Edge* e = start;
    for (int i = 0; i < n; ++i) {
        Edge* const next = e->next();
        fn(e);
        e = next;
    }
    return true;
}

}  // namespace Facetron

#endif
