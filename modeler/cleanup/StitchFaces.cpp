#include <algorithm>
#include <cmath>
#include <vector>

#include "modeler/geometry/Tolerances.h"
#include "modeler/query/BodyIntegrity.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

template <class Fn>
void forEachEdge(const Body& body, Fn fn) {
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const int n = checkedLoopLength(f->edgeLoop());
        Edge* e = f->edgeLoop();
        for (int i = 0; i < n; ++i, e = e->next()) {
            fn(e);
        }
    }
}

}  // namespace

void Body::stitchFaces() {
    if (vertexList_ == nullptr) {
        return;
    }
    checkLoopsAndRings(*this);

    std::vector<Vertex*> byX;
    for (Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        v->setFlagOff(kVertexDuplicateScratch);
        v->setLink(nullptr);
        byX.push_back(v);
    }
    // A strict order: the window below only needs the x order, and ties may come either way.
    std::stable_sort(byX.begin(), byX.end(),
                     [](const Vertex* a, const Vertex* b) { return a->point().x < b->point().x; });
    const std::size_t count = byX.size();
    for (std::size_t i = 0; i < count; ++i) {
        Vertex* const v = byX[i];
        if (v->isFlagOn(kVertexDuplicateScratch)) {
            continue;
        }
        const Point3d& p = v->point();
        // Only later vertices are ever marked, so a representative is never a duplicate.
        for (std::size_t j = i + 1; j < count && byX[j]->point().x <= p.x + gEpsAbs; ++j) {
            Vertex* const w = byX[j];
            const Point3d& q = w->point();
            if (std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z) <= gEpsAbs) {
                w->setFlagOn(kVertexDuplicateScratch);
                w->setTagPointer(v);
            }
        }
    }

    // Every edge onto the list of edges leaving its start vertex.
    forEachEdge(*this, [](Edge* e) {
        Vertex* v = e->vertex();
        if (v->isFlagOn(kVertexDuplicateScratch)) {
            v = static_cast<Vertex*>(v->tagPointer());
            e->setVertex(v);
        }
        e->setTagPointer(v->link());
        v->setLink(e);
    });
    deleteMarkedVertices(kVertexDuplicateScratch);

    // Pair each edge from A to B with the edges between the same two vertices: those running
    // back from B to A and those running alongside from A to B.
    forEachEdge(*this, [](Edge* e) {
        const Vertex* const b = e->next()->vertex();
        for (Edge* f = e->vertex()->link(); f != nullptr; f = static_cast<Edge*>(f->tagPointer())) {
            if (f == e) {
                continue;
            }
            Edge* const g = f->prev();
            if (g->vertex() == b) {
                if (!e->hasPartner(g)) {
                    e->addPartner(g);
                }
            } else if (f->next()->vertex() == b) {
                if (!e->hasPartner(f)) {
                    e->addPartner(f);
                }
            }
        }
    });

    // The lists are scratch; edges may be freed long before the next user looks at them.
    for (Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        v->setLink(nullptr);
    }
    // Vertices moved by up to gEpsAbs and the topology changed.
    deleteFaceIntervalsAndPlanes();
    modified();
}

}  // namespace Facetron
