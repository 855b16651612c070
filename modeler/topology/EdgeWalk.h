#ifndef FACETRON_TOPOLOGY_EDGEWALK_H
#define FACETRON_TOPOLOGY_EDGEWALK_H

#include "modeler/topology/Edge.h"

namespace Facetron {

// Number of steps along `step` (a member such as &Edge::next) until the walk returns to
// start, or -1 when it runs into null or into a cycle that does not pass start (Brent's cycle
// detection, so corrupt links cost no more than twice the walk). 0 for a null start.
inline int checkedCycleLength(const Edge* start, Edge* (Edge::*step)() const) {
    if (start == nullptr) {
        return 0;
    }
    const Edge* mark = start;
    int power = 1;
    int sinceMark = 0;
    int n = 0;
    for (const Edge* e = (start->*step)();; e = (e->*step)()) {
        ++n;
        if (e == nullptr || (e == mark && e != start)) {
            return -1;
        }
        if (e == start) {
            return n;
        }
        if (++sinceMark == power) {
            mark = e;
            power *= 2;
            sinceMark = 0;
        }
    }
}

// Length of the loop through head along next.
inline int checkedLoopLength(const Edge* head) {
    return checkedCycleLength(head, &Edge::next);
}

// Number of members of e's partner ring.
inline int checkedRingLength(const Edge* e) {
    return checkedCycleLength(e, &Edge::partner);
}

// True when the loop through head closes along next and every edge's successor points back
// to it through prev; true for a null head.
inline bool isConsistentLoop(const Edge* head) {
    const int n = checkedLoopLength(head);
    if (n < 0) {
        return false;
    }
    const Edge* e = head;
    for (int i = 0; i < n; ++i, e = e->next()) {
        if (e->next()->prev() != e) {
            return false;
        }
    }
    return true;
}

}  // namespace Facetron

#endif
