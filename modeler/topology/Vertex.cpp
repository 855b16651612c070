/*
 * Builds and tears down vertices. Construction puts every field in an empty state and can push the
 * vertex into a body. Destruction frees the per-surface normal list the vertex owns.
 */
#include "modeler/topology/Vertex.h"

#include "modeler/topology/Body.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

// The entity pool hands out slots aligned to 8 bytes.
static_assert(alignof(Vertex) <= 8, "a vertex needs more alignment than the entity pool gives");

Vertex::Vertex()
    : projPoint_(0, 0, 0),
      next_(nullptr),
      point_(Point3d::kNull),
      tag_(0),
      link_(nullptr),
      vertexSurfaceDataList_(nullptr) {}

Vertex::Vertex(const Point3d& p, Body* body) : Vertex() {
    point_ = p;
    if (body != nullptr) {
        body->addVertex(this);
    }
}

Vertex::~Vertex() {
    deleteVertexSurfaceData();
}

void Vertex::deleteVertexSurfaceData() {
    VertexSurfaceData* d = vertexSurfaceDataList_;
    // The head is cleared before the walk, so the vertex never points at entries that are already
    // freed.
    vertexSurfaceDataList_ = nullptr;
    while (d != nullptr) {
        // The successor is read first because the entry is gone after the delete.
        VertexSurfaceData* n = d->next();
        delete d;
        d = n;
    }
}

}  // namespace Facetron
