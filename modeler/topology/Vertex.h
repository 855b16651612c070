#ifndef FACETRON_TOPOLOGY_VERTEX_H
#define FACETRON_TOPOLOGY_VERTEX_H

#include <cstddef>
#include <cstdio>

#include "modeler/geometry/IntPoint3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Entity.h"
#include "modeler/topology/EntityPool.h"

namespace Facetron {

class Body;
class Edge;
class SaveRestoreCallback;
class Transf3d;
class VertexSurfaceData;

// A point of a body. It owns its list of per-surface normals.
class Vertex : public Entity {
public:
    Vertex();
    // Pushes the vertex at the front of the body's vertex list when a body is given.
    explicit Vertex(const Point3d& p, Body* body = nullptr);
    Vertex(const Vertex&) = delete;
    Vertex& operator=(const Vertex&) = delete;
    ~Vertex();

    // From the entity pool, so that a body's entities made together sit together in memory.
    static void* operator new(std::size_t size) { return allocatePooledEntity(size); }
    static void operator delete(void* p, std::size_t size) { freePooledEntity(p, size); }

    const Point3d& point() const { return point_; }
    void setPoint(const Point3d& p) { point_ = p; }
    Vertex* next() const { return next_; }
    void setNext(Vertex* v) { next_ = v; }
    VertexSurfaceData* vertexSurfaceDataList() const { return vertexSurfaceDataList_; }
    void setVertexSurfaceDataList(VertexSurfaceData* d) { vertexSurfaceDataList_ = d; }

    // Scratch fields of the algorithms: a number or pointer, a list of edges, and the position
    // in the integer view space of the last hidden-line display.
    Tag tag() const { return tag_; }
    void setTag(Tag t) { tag_ = t; }
    void* tagPointer() const { return reinterpret_cast<void*>(tag_); }
    void setTagPointer(const void* p) { tag_ = reinterpret_cast<Tag>(p); }
    Edge* link() const { return link_; }
    void setLink(Edge* e) { link_ = e; }
    const IntPoint3d& projPoint() const { return projPoint_; }
    void setProjPoint(const IntPoint3d& p) { projPoint_ = p; }

    // The normal of the surface of e's face at this vertex, made and cached on first request;
    // null for a face without a surface.
    VertexSurfaceData* vertexSurfaceData(const Edge* e);
    // Moves the point with t; the per-surface normals turn with a similarity and are dropped
    // (recomputed on demand) under any other transformation, which they cannot follow.
    void transform(const Transf3d& t);
    // Frees the per-surface normals.
    void deleteVertexSurfaceData();
    // Drops what depends on the vertex's neighbourhood: the per-surface normals.
    void modified() { deleteVertexSurfaceData(); }

    // The saved record: the point, then for each per-surface normal a byte 1 and its record,
    // then a byte 0. Entries without a surface are a cache that can be rebuilt and are left
    // out; the others refer to their surface by its index().
    void save(SaveRestoreCallback* cb) const;
    // Reads a record of the stream version: the point alone before version 1000. The normals
    // read replace the vertex's own and keep their surface index as VertexSurfaceData::restore
    // describes. Throws eBadDataRestored for an entry marker other than 0 or 1.
    void restore(SaveRestoreCallback* cb, int version);
    // "Vertex[%2d]    = ..." with the running number in tag; null file: standard output.
    void print(FILE* file) const;

private:
    // The projected point fills the padding after the flag word; then the list link and the
    // point, which walks over a body's vertices read together, next to each other.
    IntPoint3d projPoint_;
    Vertex* next_;
    Point3d point_;
    Tag tag_;
    Edge* link_;
    VertexSurfaceData* vertexSurfaceDataList_;
};

// Debugging output on the standard output: the vertex's address, point and per-surface
// normals.
void printVertex(Vertex* v);

}  // namespace Facetron

#endif
