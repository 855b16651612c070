#ifndef FACETRON_TOPOLOGY_LOOPSELFCONTACT_H
#define FACETRON_TOPOLOGY_LOOPSELFCONTACT_H

namespace Facetron {

class Edge;
struct Interval3d;

// Whether the loop through head, of n edges (as checkedLoopLength counts them: the caller has
// walked it already), runs back along itself: one of its edges lies within tol of another of
// its edges over a stretch, one end inside the other edge (farther than tol from both its
// ends). A sound face loop never does (the two edges would be one edge used twice, a bridge,
// which meets only at ends); such a loop cannot be cut into triangles that cover the face once.
// Only vertices and edges within tol of region are looked at (the part of a long loop that an
// operation changed, say); after one walk of the loop, a sweep over them sorted by x costs
// about m log m for m of them. A null loop or one of fewer than four edges answers false.
bool loopTouchesItself(const Edge* head, int n, double tol, const Interval3d& region);

}  // namespace Facetron

#endif
