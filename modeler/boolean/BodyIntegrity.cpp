#include "modeler/boolean/BodyIntegrity.h"
#include "modeler/boolean/PointerSet.h"

#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/ErrorCode.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

void checkLoopsAndRings(const Body& body) {
    // Pointers are only compared against these sets before they are followed, so a dangling
    // partner, vertex or curve is caught without being touched.
    PointerSet<Vertex> vertices;
    for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        vertices.insert(v);
    }
    PointerSet<Curve> curves;
    for (const Curve* c = body.curveList(); c != nullptr; c = c->next()) {
        curves.insert(c);
    }
    PointerSet<Edge> edges;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Edge* head = f->edgeLoop();
        if (!isConsistentLoop(head)) {
            throw eBadInput;
        }
        const int n = checkedLoopLength(head);
        const Edge* e = head;
        for (int i = 0; i < n; ++i, e = e->next()) {
            if (e->vertex() == nullptr) {
                throw eVertexPointerIsNull;
            }
            if (e->face() != f || !edges.insert(e) || !vertices.contains(e->vertex()) ||
                (e->curve() != nullptr && !curves.contains(e->curve()))) {
                throw eBadInput;
            }
        }
    }
    const std::size_t total = edges.size();
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Edge* const head = f->edgeLoop();
        if (head == nullptr) {
            continue;
        }
        const Edge* e = head;
        do {
            const Edge* m = e->partner();
            std::size_t steps = 1;
            while (m != e) {
                if (!edges.contains(m) || ++steps > total) {
                    throw eBadInput;
                }
                m = m->partner();
            }
            e = e->next();
        } while (e != head);
    }
}

}  // namespace Facetron
