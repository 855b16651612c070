#ifndef FACETRON_TOPOLOGY_LOOPSELFCONTACT_H
#define FACETRON_TOPOLOGY_LOOPSELFCONTACT_H

#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Point3d.h"

namespace Facetron {

class Edge;

// Whether the loop through head, of n edges (as checkedLoopLength counts them: the caller has
// walked it already), runs back along itself: one of its edges lies within tol of another of
// its edges over a stretch, one end inside the other edge (farther than tol from both its
// ends). A sound face loop never does (the two edges would be one edge used twice, a bridge,
// which meets only at ends); such a loop cannot be cut into triangles that cover the face once.
// Only vertices and edges within tol of region are looked at (the part of a long loop that an
// operation changed, say); after one walk of the loop, a sweep over them sorted by x costs
// about m log m for m of them. A null loop or one of fewer than four edges answers false.
bool loopTouchesItself(const Edge* head, int n, double tol, const Interval3d& region);

// Consecutive edges of a loop and the box of their start vertices and of the end of the last
// one, so that a stretch whose box misses a region holds no vertex and no edge that meets it.
struct LoopStretch {
    const Edge* first;
    int edges;
    Interval3d box;
};

// Gathers the stretches of a loop while the caller walks it for its own reasons: a long loop
// of which an operation changed a small part is then not walked again.
class LoopStretches {
public:
    static constexpr int kEdges = 32;

    // Stretches of the given number of edges (at least one).
    explicit LoopStretches(int edges = kEdges) : edges_(edges < 1 ? 1 : edges) {}

    // Forgets the stretches of the last loop.
    void clear() {
        stretches_.clear();
        count_ = 0;
        probe_ = 0.0;
    }
    // The loop's edges in order from its head, each with the point it starts at.
    void add(const Edge* e, const Point3d& start) {
        if (count_ == edges_) {
            end(start);
        }
        if (count_ == 0) {
            first_ = e;
            lower_ = start;
            upper_ = start;
        }
        widenBounds(lower_, upper_, start);
        probe_ += start.x + start.y + start.z;
        ++count_;
    }
    // After the last edge: the point the loop's head starts at, where the last edge ends.
    void close(const Point3d& headStart) {
        if (count_ > 0) {
            end(headStart);
        }
    }
    // Stretches in loop order from the head, together holding every edge once.
    const std::vector<LoopStretch>& stretches() const { return stretches_; }

private:
    // Ends the stretch being gathered at the start of the next edge.
    void end(const Point3d& next);

    int edges_;
    std::vector<LoopStretch> stretches_;
    // The stretch being gathered.
    const Edge* first_ = nullptr;
    int count_ = 0;
    Point3d lower_;
    Point3d upper_;
    // Sum of the stretch's coordinates: not a number when one of them is not (which min and max
    // would pass over).
    double probe_ = 0.0;
};

// loopTouchesItself for a loop given by its stretches (the loop's whole length, in order):
// the same answer, but stretches whose boxes lie farther than tol from region are passed over
// without a walk.
bool loopTouchesItself(const std::vector<LoopStretch>& stretches, double tol,
                       const Interval3d& region);

}  // namespace Facetron

#endif
