#include "tests/modeler/topology/TopologyTestBodies.h"

#include <map>
#include <utility>

#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Body polyhedron(const std::vector<Point3d>& points, const std::vector<std::vector<int>>& faces,
                std::vector<Vertex*>* vertices) {
    Body body;
    std::vector<Vertex*> v;
    for (const Point3d& p : points) {
        v.push_back(new Vertex(p, &body));
    }
    std::multimap<std::pair<int, int>, Edge*> byEnds;
    for (const std::vector<int>& loop : faces) {
        Face* f = new Face(&body);
        const int n = static_cast<int>(loop.size());
        for (int i = 0; i < n; ++i) {
            Edge* e = new Edge(v[loop[i]], f, nullptr, nullptr, nullptr);
            byEnds.emplace(std::make_pair(loop[i], loop[(i + 1) % n]), e);
        }
    }
    for (const auto& [ends, e] : byEnds) {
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

Body unitCube(std::vector<Vertex*>* vertices) {
    return polyhedron(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}},
        vertices);
}

double signedVolume(const Body& body) {
    double sum = 0.0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const double area = f->evaluatePlane();
        sum -= area * f->plane().d;
    }
    return sum / 3.0;
}

Edge* findEdge(const Body& body, const Vertex* a, const Vertex* b) {
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        Edge* e = f->edgeLoop();
        if (e == nullptr) {
            continue;
        }
        do {
            if (e->vertex() == a && e->next()->vertex() == b) {
                return e;
            }
            e = e->next();
        } while (e != f->edgeLoop());
    }
    return nullptr;
}

std::vector<Vertex*> loopVertices(const Face* f) {
    std::vector<Vertex*> out;
    const Edge* e = f->edgeLoop();
    if (e == nullptr) {
        return out;
    }
    do {
        out.push_back(e->vertex());
        e = e->next();
    } while (e != f->edgeLoop());
    return out;
}

}  // namespace Facetron
