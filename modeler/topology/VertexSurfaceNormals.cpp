/*
 * Computes and caches per-surface vertex normals for smooth shading. A VertexSurfaceData is built
 * from an edge: an exact surface gives its own normal at the edge's point. An unspecified one sums
 * the plane normals of the same-surface faces around the vertex, each weighted by its corner
 * angle, and normalizes the sum. Vertex::vertexSurfaceData finds an entry by surface pointer, or
 * builds one and pushes it at the front of the list. The body methods either call vertexNormal on
 * every edge of faces that have a surface, or clear every vertex's list.
 */
#include "modeler/geometry/Darray.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodySearch.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

VertexSurfaceData::VertexSurfaceData(const Edge* e) : VertexSurfaceData() {
    if (e == nullptr || e->face() == nullptr || e->face()->surface() == nullptr) {
        return;
    }
    surface_ = e->face()->surface();
    if (surface_->type() != Surface::kUnspecified) {
        normal_ = surface_->normal(e->point());
        return;
    }
    // Without an exact shape the facets around the vertex vote, each by its corner angle.
    Darray fan;
    getAllConnectedEdgesSharingVertex(e, fan);
    Vector3d sum = Vector3d::kNull;
    for (int i = 0; i < fan.length(); ++i) {
        const Edge* m = static_cast<const Edge*>(fan[i]);
        // Only faces of the same surface count. Where two surfaces meet at one vertex, each
        // therefore gets its own normal.
        if (m->face() != nullptr && m->face()->surface() == surface_) {
            sum += m->face()->plane().normal * m->angleBetweenEdges();
        }
    }
    normal_ = sum.normalize();
}

VertexSurfaceData* Vertex::vertexSurfaceData(const Edge* e) {
    if (e == nullptr || e->face() == nullptr || e->face()->surface() == nullptr) {
        return nullptr;
    }
    const Surface* s = e->face()->surface();
    // Entries are matched by surface pointer, so the list holds at most one entry per surface.
    for (VertexSurfaceData* d = vertexSurfaceDataList_; d != nullptr; d = d->next()) {
        if (d->surface() == s) {
            return d;
        }
    }
    VertexSurfaceData* d = new VertexSurfaceData(e);
    d->setNext(vertexSurfaceDataList_);
    vertexSurfaceDataList_ = d;
    return d;
}

void Body::evaluateVertexSurfaceData() const {
    for (const Face* f = faceList(); f != nullptr; f = f->next()) {
        if (f->surface() == nullptr) {
            continue;
        }
        // The face's edge count bounds the walk along the loop.
        const int n = f->edgeCount();
        const Edge* e = f->edgeLoop();
        for (int i = 0; i < n; ++i, e = e->next()) {
            e->vertexNormal();
        }
    }
}

void Body::deleteVertexSurfaceData() const {
    for (Vertex* v = vertexList(); v != nullptr; v = v->next()) {
        v->deleteVertexSurfaceData();
    }
}

}  // namespace Facetron
