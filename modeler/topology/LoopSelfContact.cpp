#include "modeler/topology/LoopSelfContact.h"

#include <algorithm>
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

}  // namespace

bool loopTouchesItself(const Edge* head, int n, double tol, const Interval3d& region) {
    if (head == nullptr || n < 4) {
        return false;
    }
    // Only what lies in the region (widened by tol) is looked at: one walk of the loop picks
    // the vertices inside it and the edges whose boxes meet it.
    Interval3d near = region;
    for (int k = 0; k < 3; ++k) {
        near.lower[k] -= tol;
        near.upper[k] += tol;
    }
    std::vector<const Edge*> edges;
    std::vector<const Edge*> vertices;
    const Edge* e = head;
    for (int k = 0; k < n; ++k, e = e->next()) {
        const Point3d& a = e->vertex()->point();
        const Point3d& b = e->next()->vertex()->point();
        if (near & a) {
            vertices.push_back(e);
        }
        if (near & Interval3d(a, b)) {
            edges.push_back(e);
        }
    }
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

}  // namespace Facetron
