#ifndef FACETRON_TOPOLOGY_EDGEWALK_H
#define FACETRON_TOPOLOGY_EDGEWALK_H

#include "modeler/topology/Edge.h"

namespace Facetron {

// Number of steps along step(e) until the walk returns to start, or -1 when it runs into null
// or into a cycle that does not pass start (Brent's cycle detection, so corrupt links cost no
// more than twice the walk), or when accept(previous, e) refuses a step. 0 for a null start.
// E is Edge or const Edge, as the walker needs.
template <class E, class Step, class Accept>
inline int checkedWalkLength(E* start, Step step, Accept accept) {
    if (start == nullptr) {
        return 0;
    }
    E* mark = start;
    int power = 1;
    int sinceMark = 0;
    int n = 0;
    E* before = start;
    for (E* e = step(start);; before = e, e = step(e)) {
        ++n;
        if (e == nullptr || (e == mark && e != start) || !accept(before, e)) {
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

// Number of steps along `step` (a member such as &Edge::next) until the walk returns to
// start, or -1 when it runs into null or into a cycle that does not pass start. 0 for a null
// start.
inline int checkedCycleLength(const Edge* start, Edge* (Edge::*step)() const) {
    return checkedWalkLength(
        start, [step](const Edge* e) { return (e->*step)(); },
        [](const Edge*, const Edge*) { return true; });
}

// Length of the loop through head along next.
inline int checkedLoopLength(const Edge* head) {
    return checkedWalkLength(
        head, [](const Edge* e) { return e->next(); },
        [](const Edge*, const Edge*) { return true; });
}

// Number of members of e's partner ring.
inline int checkedRingLength(const Edge* e) {
    return checkedWalkLength(
        e, [](const Edge* g) { return g->partner(); },
        [](const Edge*, const Edge*) { return true; });
}

// Length of the loop through head when it closes along next and every edge's successor points
// back to it through prev, else -1; 0 for a null head. One walk.
inline int consistentLoopLength(const Edge* head) {
    return checkedWalkLength(
        head, [](const Edge* e) { return e->next(); },
        [](const Edge* before, const Edge* e) { return e->prev() == before; });
}

// True when the loop through head closes along next and every edge's successor points back
// to it through prev; true for a null head.
inline bool isConsistentLoop(const Edge* head) {
    return consistentLoopLength(head) >= 0;
}

}  // namespace Facetron

#endif
