#include "modeler/topology/LoopSelfContact.h"

#include <algorithm>
#include <vector>

#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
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

bool loopTouchesItself(const Edge* head, double tol) {
    const int n = checkedLoopLength(head);
    if (n < 4) {
        return false;
    }
    std::vector<const Point3d*> points(static_cast<std::size_t>(n));
    const Edge* e = head;
    for (int k = 0; k < n; ++k, e = e->next()) {
        points[k] = &e->vertex()->point();
    }
    // Edge k runs from points[k] to points[k + 1]. Edges by their lowest x, vertices by x: a
    // sweep keeps the edges whose x-range (widened by tol) holds the current vertex.
    std::vector<int> edges(static_cast<std::size_t>(n));
    std::vector<int> vertices(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        edges[k] = k;
        vertices[k] = k;
    }
    auto low = [&](int k) { return std::min(points[k]->x, points[(k + 1) % n]->x); };
    auto high = [&](int k) { return std::max(points[k]->x, points[(k + 1) % n]->x); };
    std::sort(edges.begin(), edges.end(), [&](int a, int b) { return low(a) < low(b); });
    std::sort(vertices.begin(), vertices.end(),
              [&](int a, int b) { return points[a]->x < points[b]->x; });
    std::vector<int> active;
    std::size_t nextEdge = 0;
    for (int v : vertices) {
        const Point3d& p = *points[v];
        while (nextEdge < edges.size() && low(edges[nextEdge]) <= p.x + tol) {
            active.push_back(edges[nextEdge++]);
        }
        for (std::size_t i = 0; i < active.size();) {
            const int k = active[i];
            if (high(k) < p.x - tol) {
                // Passed for good: later vertices lie farther right.
                active[i] = active.back();
                active.pop_back();
                continue;
            }
            ++i;
            if (k == v || (k + 1) % n == v) {
                continue;
            }
            // An edge at p lying along the inside of edge k: its other end also lies on the
            // inside of edge k. A sliver that narrows to a corner of the face (the other end at
            // an end of edge k) is sound, a stretch of edge lying on another edge's inside is
            // the loop running back along itself, whichever side the face is on.
            const Point3d& a = *points[k];
            const Point3d& b = *points[(k + 1) % n];
            if (touchesInside(p, a, b, tol) &&
                (touchesInside(*points[(v + n - 1) % n], a, b, tol) ||
                 touchesInside(*points[(v + 1) % n], a, b, tol))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace Facetron
