#ifndef FACETRON_TOPOLOGY_LOOPSELFCONTACT_H
#define FACETRON_TOPOLOGY_LOOPSELFCONTACT_H

namespace Facetron {

class Edge;

// Whether the loop through head runs back along itself: one of its edges lies within tol of
// another of its edges over a stretch, one end inside the other edge (farther than tol from
// both its ends). A sound face loop never does (the two edges would be one edge used twice, a
// bridge, which meets only at ends); such a loop cannot be cut into triangles that cover the
// face once. Sweeps over the loop sorted by x, so a long loop costs about n log n. Null or
// broken loops answer false (the structure checks see them).
bool loopTouchesItself(const Edge* head, double tol);

}  // namespace Facetron

#endif
