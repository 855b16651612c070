#ifndef FACETRON_TOPOLOGY_VERTEXSURFACEDATA_H
#define FACETRON_TOPOLOGY_VERTEXSURFACEDATA_H

#include <cstdio>

#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Entity.h"

namespace Facetron {

class Edge;
class SaveRestoreCallback;
class Surface;
class Transf3d;

// The unit normal of one curved surface at one vertex, for smooth shading of facets. A vertex
// owns a list of these, one per surface meeting there.
class VertexSurfaceData : public Entity {
public:
    VertexSurfaceData() : surface_(nullptr), next_(nullptr), normal_(Vector3d::kNull) {}
    // The normal at e's start vertex of the surface of e's face, in no list yet. An exact
    // surface gives its own normal; an unspecified one the angle-weighted mean of the normals
    // of its facets around the vertex.
    explicit VertexSurfaceData(const Edge* e);
    VertexSurfaceData(const VertexSurfaceData&) = delete;
    VertexSurfaceData& operator=(const VertexSurfaceData&) = delete;

    Surface* surface() const { return surface_; }
    void setSurface(Surface* s) { surface_ = s; }
    VertexSurfaceData* next() const { return next_; }
    void setNext(VertexSurfaceData* d) { next_ = d; }
    const Vector3d& normal() const { return normal_; }
    void setNormal(const Vector3d& n) { normal_ = n; }

    // Turns the normal with the matrix part of t (no translation, no renormalising).
    void transform(const Transf3d& t);

    // The saved record: the normal, the surface's index() and 4 reserved bytes.
    void save(SaveRestoreCallback* cb) const;
    // Reads such a record. The surface stays null and the flag word holds the saved surface
    // index until the body being restored resolves it (and clears the flags again).
    void restore(SaveRestoreCallback* cb);
    // "VertexSurfaceData = ..." with the normal; null file: standard output.
    void print(FILE* file) const;

private:
    Surface* surface_;
    VertexSurfaceData* next_;
    Vector3d normal_;
};

}  // namespace Facetron

#endif
