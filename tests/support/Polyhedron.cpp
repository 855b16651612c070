/*
 * Builds a body directly from points and loops of point indices. It makes one vertex per point and
 * one face per loop, with a half-edge for each index, each from its index's vertex, and each
 * loop's first edge as its head. Half-edges are filed in a multimap by their (start, end) index
 * pair, and once all the loops exist, each is partnered with every half-edge keyed by the reversed
 * pair.
 */
#include "tests/support/Polyhedron.h"

#include <map>
#include <utility>

#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Body polyhedron(const std::vector<Point3d>& points, const std::vector<std::vector<int>>& loops,
                std::vector<Face*>* faces, std::vector<Vertex*>* vertices) {
    Body body;
    std::vector<Vertex*> v;
    for (const Point3d& p : points) {
        v.push_back(new Vertex(p, &body));
    }
    std::multimap<std::pair<int, int>, Edge*> byEnds;
    for (const std::vector<int>& loop : loops) {
        Face* f = new Face(&body);
        if (faces != nullptr) {
            faces->push_back(f);
        }
        const int n = static_cast<int>(loop.size());
        Edge* first = nullptr;
        for (int i = 0; i < n; ++i) {
            // loop[i] must be a valid index into points; it is not checked.
            Edge* e = new Edge(v[loop[i]], f, nullptr, nullptr, nullptr);
            first = first == nullptr ? e : first;
            // For example, loop {0, 1, 2} files its edges under (0,1), (1,2) and (2,0).
            byEnds.emplace(std::make_pair(loop[i], loop[(i + 1) % n]), e);
        }
        f->setEdgeLoop(first);
    }
    for (const auto& [ends, e] : byEnds) {
        // Matching uses indices, not positions, so coincident points with different indices are
        // never partnered.
        auto range = byEnds.equal_range(std::make_pair(ends.second, ends.first));
        for (auto it = range.first; it != range.second; ++it) {
            e->addPartner(it->second);
        }
    }
    if (vertices != nullptr) {
        *vertices = v;
    }
    return body;
}

}  // namespace Facetron
