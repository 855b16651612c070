#include "modeler/boolean/BodyIntegrity.h"
#include "modeler/boolean/PointerSet.h"

#include <vector>

#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/ErrorCode.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

void checkLoopsAndRings(const Body& body) {
    std::vector<Face*> facesWithBridges;
    checkLoopsAndRings(body, facesWithBridges);
}

void checkLoopsAndRings(const Body& body, std::vector<Face*>& facesWithBridges) {
    facesWithBridges.clear();
    // Pointers are only compared against these sets before they are followed, so a dangling
    // partner, vertex or curve is caught without being touched.
    size_t vertexCount = 0;
    for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        ++vertexCount;
    }
    PointerSet<Vertex> vertices(vertexCount);
    for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        vertices.insert(v);
    }
    PointerSet<Curve> curves;
    for (const Curve* c = body.curveList(); c != nullptr; c = c->next()) {
        curves.insert(c);
    }
    // A closed body of triangles has six half-edges per vertex, one of quadrilaterals four.
    PointerSet<Edge> edges(4 * vertices.size());
    std::vector<const Edge*> order;
    order.reserve(4 * vertices.size());
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Edge* const head = f->edgeLoop();
        const int n = checkedLoopLength(head);
        bool hasBridge = false;
        if (n < 0) {
            throw eBadInput;
        }
        // A loop whose links disagree anywhere is refused as such, before the first fault of
        // a single edge is reported.
        bool linksAgree = true;
        ErrorCode fault = eOk;
        const Edge* e = head;
        for (int i = 0; i < n; ++i, e = e->next()) {
            linksAgree = linksAgree && e->next()->prev() == e;
            if (fault != eOk) {
                continue;
            }
            if (e->vertex() == nullptr) {
                fault = eVertexPointerIsNull;
            } else if (e->face() != f || !edges.insert(e) || !vertices.contains(e->vertex()) ||
                       (e->curve() != nullptr && !curves.contains(e->curve()))) {
                fault = eBadInput;
            } else {
                order.push_back(e);
                hasBridge = hasBridge || e->isBridge();
            }
        }
        if (!linksAgree) {
            throw eBadInput;
        }
        if (fault != eOk) {
            throw fault;
        }
        if (hasBridge) {
            facesWithBridges.push_back(f);
        }
    }
    const std::size_t total = edges.size();
    for (const Edge* e : order) {
        const Edge* m = e->partner();
        std::size_t steps = 1;
        while (m != e) {
            if (!edges.contains(m) || ++steps > total) {
                throw eBadInput;
            }
            m = m->partner();
        }
    }
}

}  // namespace Facetron
