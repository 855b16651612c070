#ifndef FACETRON_TOPOLOGY_EDGE_H
#define FACETRON_TOPOLOGY_EDGE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Entity.h"
#include "modeler/topology/EntityPool.h"

namespace Facetron {

class Curve;
class Face;
class SaveRestoreCallback;
class Vertex;
class Surface;
struct Circle3d;

// A directed half-edge in the loop of one face, running from its vertex to the vertex of its
// next edge. The half-edges that lie on one geometric segment form a ring through `partner`;
// in a closed manifold body each ring is a pair running in opposite directions.
class Edge : public Entity {
public:
    // No links, a ring of one, no curve, colour gDefaultColor.
    Edge();
    // As above with vertex v and curve c. With a face the edge goes into f's loop after
    // `after` (after the loop head when null, alone when the face is empty) and becomes the
    // loop head; without a face but with `after` it goes into after's loop, face left null.
    // Finally it joins partner's ring when one is given.
    Edge(Vertex* v, Face* f, Edge* after, Edge* partner, Curve* c);
    // Copying would corrupt loops and rings.
    Edge(const Edge&) = delete;
    Edge& operator=(const Edge&) = delete;

    // From the entity pool, so that a body's entities made together sit together in memory.
    static void* operator new(std::size_t size) { return allocatePooledEntity(size); }
    static void operator delete(void* p, std::size_t size) { freePooledEntity(p, size); }

    Tag tag() const { return tag_; }
    void setTag(Tag t) { tag_ = t; }
    void* tagPointer() const { return reinterpret_cast<void*>(tag_); }
    void setTagPointer(const void* p) { tag_ = reinterpret_cast<Tag>(p); }

    Vertex* vertex() const { return vertex_; }
    void setVertex(Vertex* v) { vertex_ = v; }
    Face* face() const { return face_; }
    void setFace(Face* f) { face_ = f; }
    Edge* next() const { return next_; }
    void setNext(Edge* e) { next_ = e; }
    Edge* prev() const { return prev_; }
    void setPrev(Edge* e) { prev_ = e; }
    Edge* partner() const { return partner_; }
    void setPartner(Edge* e) { partner_ = e; }
    Curve* curve() const { return curve_; }
    Color color() const { return color_; }
    // On this edge, and with wholeRing on every member of its partner ring.
    void setCurve(Curve* c, bool wholeRing);
    void setColor(Color k, bool wholeRing);

    // Inserts this edge into e's loop right after e; the face pointer is left alone. An e in
    // no loop is treated as a loop of one.
    void addAfter(Edge* e);
    // Merges p's ring into this one by exchanging the two partner pointers; nothing for null
    // or for a member of this ring.
    void addPartner(Edge* p);
    // Makes this edge a ring of one.
    void removePartner();
    // True when p is in this ring (this edge included); false for null.
    bool hasPartner(const Edge* p) const;
    // The ring is exactly this edge and its partner.
    bool isManifold() const {
        return partner_ != nullptr && partner_ != this && partner_->partner_ == this;
    }
    // True for exactly one member of every ring (the one made first), to visit each segment
    // once. Creation order rather than addresses, so that the choice is the same in every
    // process and heap layout.
    bool isEulerEdge() const;
    bool isApprox() const { return isFlagOn(kEdgeApproxFlag); }
    bool isBridge() const { return isFlagOn(kEdgeBridgeFlag); }

    // The next (previous) edge of the loop, crossing bridges: a bridge edge is replaced by the
    // edge after (before) its partner. Returns this edge when nothing else qualifies.
    Edge* nextSkipBridge() const;
    Edge* prevSkipBridge() const;

    // Takes the edge out of its loop (moving the face's loop head on when it was the head) and
    // out of its ring; clears its loop links and face. Does not free it.
    void remove();

    // Splits every member of the ring at v; the new halves start at v and the rings are
    // rebuilt half by half. Throws eVertexPointerIsNull.
    void split(Vertex* v);
    // Removes the vertex at the start of this edge from its chain of segments: for every ring
    // member the neighbouring segment at that vertex is removed and freed and the member
    // stretched over it. The vertex itself is not freed.
    void merge();
    // Joins the loop of this edge's partner (another face) into this edge's face, dropping and
    // freeing this edge and its partner. The other face is left without edges; the caller
    // removes it.
    void mergeLoopsSharingEdge();
    // Joins p's loop into this edge's loop by a new pair of bridge edges between the start
    // vertices of this edge and p.
    void mergeLoopsAddBridgeEdge(Edge* p);

    // Geometry, with S the start point and E the start point of the next edge. A degenerate
    // edge (S = E) has null directions and normals.
    Vector3d vector() const;  // E - S
    Vector3d unitVector() const;
    Point3d point() const;  // S
    Line3d line() const;    // through S along E - S
    // The plane and surface of the face; the invalid plane and null without a face.
    Plane plane() const;
    Surface* surface() const;
    // The unit vector in the face plane across the edge, pointing into the face; null without
    // a face.
    Vector3d normal() const;
    // Seen from where the face normal points, the angle turned clockwise from the previous
    // edge's direction to this one's, in (0, 2 pi]; 2 pi when the edges run straight on.
    double angleBetweenEdges() const;
    // The dihedral angle on the material side between this edge's face and its partner's, in
    // [0, 2 pi]: pi / 2 at a cube edge, pi between coplanar faces; 0 unless manifold.
    double angleBetweenFaces() const;
    bool angleBetweenFacesIsConvex() const;
    bool angleBetweenFacesIsConcave() const;
    bool angleBetweenFacesIsStraight() const;
    // The edge lies between a planar face and a facet of a surface, on a circle of that
    // surface. Throws eBadSurfaceType for a surface kind it does not know.
    bool isOnCircle() const;
    // That circle, or the null circle.
    Circle3d circle() const;
    // On a circle, and the planar face's loop (bridges skipped) runs entirely along facets of
    // the same surface.
    bool isOnFullCircle() const;
    // The normal for shading the face at the start vertex: the smooth surface normal turned to
    // the face's side, or the face normal of a planar face.
    Vector3d vertexNormal() const;

    // The saved record: the flags with kEdgeLastInLoopFlag set exactly when next is the face's
    // loop head, the start vertex's tag, the curve's index() (-1 for none) and the colour.
    void save(SaveRestoreCallback* cb) const;
    // Reads such a record into the flags (marker included) and the colour; the vertex and
    // curve indexes are handed back for the body being restored to resolve.
    void restore(SaveRestoreCallback* cb, int& vertexIndex, int& curveIndex);
    // "    Edge[%2d]: Vertex=%2d  Partner=%2d  Face=%2d" with the running numbers in the tags
    // (0 for a missing vertex, partner or face); null file: standard output.
    void print(FILE* file) const;

    // Running number given when the edge is made: a stable order among edges, unlike their
    // addresses. It wraps after 2^32 edges, which keeps the order the same from run to run.
    std::uint32_t serial() const { return serial_; }

private:
    // An edge takes 72 bytes, so most edges straddle two cache lines. The fields are ordered
    // so that the commonest walks read one line of each edge: the loop link and the start
    // vertex right after the flags (walks along a loop for its points), then the curve (the
    // walks that mark what a loop uses), the ring link and the face (walks across rings),
    // and last the fields that fewer walks read.
    std::uint32_t serial_;
    Edge* next_;
    Vertex* vertex_;
    Curve* curve_;
    Edge* partner_;
    Face* face_;
    Edge* prev_;
    Tag tag_;
    Color color_;
};

// Debugging output on the standard output: the edge's address, start and end point.
void printEdge(Edge* e);

}  // namespace Facetron

#endif
