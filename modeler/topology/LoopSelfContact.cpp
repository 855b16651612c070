#include "modeler/topology/LoopSelfContact.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Whether p lies within tol of the inside of the segment a-b, farther than tol from both ends.
bool touchesInside(const Point3d& p, const Point3d& a, const Point3d& b, double tol) {
    const double tolSqrd = tol * tol;
    if (p.distSqrd(a) <= tolSqrd || p.distSqrd(b) <= tolSqrd) {
        return false;
    }
    const Vector3d d = b - a;
    const double lengthSqrd = d.lengthSqrd();
    if (!(lengthSqrd > tolSqrd)) {
        return false;
    }
    const double t = ((p - a) % d) / lengthSqrd;
    if (!(t > 0.0 && t < 1.0)) {
        return false;
    }
    return p.distSqrd(a + d * t) <= tolSqrd;
}

// The vertices inside near and the edges whose boxes meet it, from count edges of a loop
// starting at first, in loop order.
void gather(const Edge* first, int count, const Interval3d& near, std::vector<const Edge*>& edges,
            std::vector<const Edge*>& vertices) {
    const Edge* e = first;
    for (int k = 0; k < count; ++k, e = e->next()) {
        const Point3d& a = e->vertex()->point();
        const Point3d& b = e->next()->vertex()->point();
        if (near & a) {
            vertices.push_back(e);
        }
        if (near & Interval3d(a, b)) {
            edges.push_back(e);
        }
    }
}

Interval3d widened(const Interval3d& region, double tol) {
    Interval3d near = region;
    for (int k = 0; k < 3; ++k) {
        near.lower[k] -= tol;
        near.upper[k] += tol;
    }
    return near;
}

// Whether one of the vertices lies along the inside of one of the edges, as loopTouchesItself
// asks, for the vertices and edges gathered from the part of the loop looked at.
bool sweepTouches(std::vector<const Edge*>& edges, std::vector<const Edge*>& vertices, double tol) {
    auto at = [](const Edge* x) -> const Point3d& { return x->vertex()->point(); };
    auto low = [&](const Edge* x) { return std::min(at(x).x, at(x->next()).x); };
    auto high = [&](const Edge* x) { return std::max(at(x).x, at(x->next()).x); };
    // Edge x runs from at(x) to at(x->next()). Edges by their lowest x, vertices by x: a sweep
    // keeps the edges whose x-range (widened by tol) holds the current vertex.
    std::sort(edges.begin(), edges.end(),
              [&](const Edge* x, const Edge* y) { return low(x) < low(y); });
    std::sort(vertices.begin(), vertices.end(),
              [&](const Edge* x, const Edge* y) { return at(x).x < at(y).x; });
    std::vector<const Edge*> active;
    std::size_t nextEdge = 0;
    for (const Edge* v : vertices) {
        const Point3d& p = at(v);
        while (nextEdge < edges.size() && low(edges[nextEdge]) <= p.x + tol) {
            active.push_back(edges[nextEdge++]);
        }
        for (std::size_t i = 0; i < active.size();) {
            const Edge* k = active[i];
            if (high(k) < p.x - tol) {
                // Passed for good: later vertices lie farther right.
                active[i] = active.back();
                active.pop_back();
                continue;
            }
            ++i;
            if (k == v || k->next() == v) {
                continue;
            }
            // An edge at p lying along the inside of edge k: its other end also lies on the
            // inside of edge k. A sliver that narrows to a corner of the face (the other end at
            // an end of edge k) is sound, a stretch of edge lying on another edge's inside is
            // the loop running back along itself, whichever side the face is on.
            const Point3d& a = at(k);
            const Point3d& b = at(k->next());
            if (touchesInside(p, a, b, tol) && (touchesInside(at(v->prev()), a, b, tol) ||
                                                touchesInside(at(v->next()), a, b, tol))) {
                return true;
            }
        }
    }
    return false;
}

// Loops of up to this many edges are looked at pair by pair, without sorting.
constexpr int kPairwiseEdges = 16;

// sweepTouches for a short loop: every pair the sweep would look at, without sorting or
// allocating. The sweep looks at vertex v and edge k exactly when k's x-range, widened by tol,
// holds v's x; so does this. Unknown when a coordinate looked at is not a number (the sweep's
// order is then its sort's); the caller sweeps then.
enum class Pairwise { kNo, kYes, kUnknown };

Pairwise pairwiseTouches(const Edge* head, int n, const Interval3d& near, double tol) {
    const Edge* edges[kPairwiseEdges];
    const Edge* vertices[kPairwiseEdges];
    int edgeCount = 0;
    int vertexCount = 0;
    const Edge* e = head;
    for (int k = 0; k < n; ++k, e = e->next()) {
        const Point3d& a = e->vertex()->point();
        const Point3d& b = e->next()->vertex()->point();
        if (std::isnan(a.x) || std::isnan(b.x)) {
            return Pairwise::kUnknown;
        }
        if (near & a) {
            vertices[vertexCount++] = e;
        }
        if (near & Interval3d(a, b)) {
            edges[edgeCount++] = e;
        }
    }
    auto at = [](const Edge* x) -> const Point3d& { return x->vertex()->point(); };
    for (int i = 0; i < vertexCount; ++i) {
        const Edge* v = vertices[i];
        const Point3d& p = at(v);
        for (int j = 0; j < edgeCount; ++j) {
            const Edge* k = edges[j];
            const Point3d& a = at(k);
            const Point3d& b = at(k->next());
            if (!(std::min(a.x, b.x) <= p.x + tol) || std::max(a.x, b.x) < p.x - tol || k == v ||
                k->next() == v) {
                continue;
            }
            if (touchesInside(p, a, b, tol) && (touchesInside(at(v->prev()), a, b, tol) ||
                                                touchesInside(at(v->next()), a, b, tol))) {
                return Pairwise::kYes;
            }
        }
    }
    return Pairwise::kNo;
}

}  // namespace

bool loopTouchesItself(const Edge* head, int n, double tol, const Interval3d& region) {
    if (head == nullptr || n < 4) {
        return false;
    }
    // Only what lies in the region (widened by tol) is looked at: one walk of the loop picks
    // the vertices inside it and the edges whose boxes meet it.
    const Interval3d near = widened(region, tol);
    if (n <= kPairwiseEdges) {
        const Pairwise answer = pairwiseTouches(head, n, near, tol);
        if (answer != Pairwise::kUnknown) {
            return answer == Pairwise::kYes;
        }
    }
    std::vector<const Edge*> edges;
    std::vector<const Edge*> vertices;
    gather(head, n, near, edges, vertices);
    return sweepTouches(edges, vertices, tol);
}

bool loopTouchesItself(const std::vector<LoopStretch>& stretches, double tol,
                       const Interval3d& region) {
    int n = 0;
    for (const LoopStretch& s : stretches) {
        n += s.edges;
    }
    if (n < 4) {
        return false;
    }
    // A vertex inside near lies in its stretch's box, an edge's box lies inside its stretch's
    // box: a stretch whose box misses near adds nothing, and the others add what a walk of the
    // whole loop would, in the same order.
    const Interval3d near = widened(region, tol);
    std::vector<const Edge*> edges;
    std::vector<const Edge*> vertices;
    for (const LoopStretch& s : stretches) {
        if (s.box & near) {
            gather(s.first, s.edges, near, edges, vertices);
        }
    }
    return sweepTouches(edges, vertices, tol);
}

void LoopStretches::end(const Point3d& next) {
    Interval3d box(lower_, upper_, 0);
    box += next;
    if (std::isnan(probe_ + next.x + next.y + next.z)) {
        // A coordinate that is not a number escapes min and max: the stretch is always walked.
        box = Interval3d(Point3d(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL),
                         Point3d(HUGE_VAL, HUGE_VAL, HUGE_VAL));
    }
    stretches_.push_back(LoopStretch{first_, count_, box});
    count_ = 0;
    probe_ = 0.0;
}

}  // namespace Facetron
