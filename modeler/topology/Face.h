#ifndef FACETRON_TOPOLOGY_FACE_H
#define FACETRON_TOPOLOGY_FACE_H

#include "modeler/geometry/IntInterval3d.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Entity.h"

namespace Facetron {

class Body;
class Edge;
class Surface;

// A planar face bounded by one closed loop of half-edges; holes hang on the outer boundary by
// pairs of bridge edges. The face owns its caches but not its edges: the body frees those.
class Face : public Entity {
public:
    Face();
    // Each pushes the face at the front of the body's face list when a body is given; the
    // edges of a given loop are left as they are.
    explicit Face(Body* body);
    Face(Surface* surface, Body* body);
    Face(Edge* loop, Surface* surface, Body* body);
    // Shares the loop, surface, colour and attribute of the source, with flags 0, no links and
    // no caches; meant for building a copy of a body.
    Face(const Face& other);
    // Copies every field; the caches are copied by value so that each face owns its own.
    Face& operator=(const Face& other);
    ~Face();

    Tag tag() const { return tag_; }
    void setTag(Tag t) { tag_ = t; }
    void* tagPointer() const { return reinterpret_cast<void*>(tag_); }
    void setTagPointer(const void* p) { tag_ = reinterpret_cast<Tag>(p); }

    Edge* edgeLoop() const { return edgeLoop_; }
    void setEdgeLoop(Edge* e) { edgeLoop_ = e; }
    Surface* surface() const { return surface_; }
    void setSurface(Surface* s) { surface_ = s; }
    Face* next() const { return next_; }
    void setNext(Face* f) { next_ = f; }
    // Kept only by algorithms that need a doubly linked face list.
    Face* prev() const { return prev_; }
    void setPrev(Face* f) { prev_ = f; }
    Color color() const { return color_; }
    void* attrib() const { return attrib_; }
    void setAttrib(void* a) { attrib_ = a; }

    // The plane of the loop (normal by the right-hand rule of the loop), computed when absent.
    const Plane& plane() const;
    // The box of the loop's vertices enlarged by 10 * gEpsAbs, computed when absent.
    const Interval3d& interval() const;
    // The box in the integer view space of the last hidden-line display, or null.
    IntInterval3d* projInterval() const { return projIntervalCache_; }
    void setProjInterval(const IntInterval3d& box);
    void deletePlane() const;
    void deleteInterval() const;
    // Also clears kFaceFrontFacingFlag, which promises a projected box.
    void deleteProjInterval();
    // Drops all three caches.
    void modified();

    // Inserts e after `after` (after the loop head when null; alone when the face is empty),
    // sets its face and makes it the loop head. Null e is ignored.
    void addEdge(Edge* e, Edge* after = nullptr);
    // Takes e out of this face's loop and out of its partner ring and clears its links. Does
    // nothing for null or for an edge of another face. Does not free e.
    void removeEdge(Edge* e);
    // Loop length. Throws eBadInput when the loop does not close.
    int edgeCount() const;

    // Recompute the caches from the loop; evaluatePlane returns the area enclosed by the loop.
    double evaluatePlane() const;
    void evaluateInterval() const;

    // Makes the loop run the other way: each edge keeps its partners, flags, colour and curve
    // but starts at its former end. A cached plane is turned round; the projected box is
    // dropped.
    void negate();
    // With edgesToo the edges of the loop take the colour as well, with wholeRing also their
    // partners.
    void setColor(Color k, bool edgesToo = false, bool wholeRing = false);
    // Colours this face and every face reached from it across approximating edges (unless
    // stopAtApprox) and bridge edges (unless stopAtBridge), with their edges and partners.
    void paint(const Body& body, Color k, bool stopAtApprox, bool stopAtBridge);

private:
    Tag tag_;
    Edge* edgeLoop_;
    Surface* surface_;
    Face* next_;
    Face* prev_;
    mutable Plane* planeCache_;
    mutable Interval3d* intervalCache_;
    IntInterval3d* projIntervalCache_;
    Color color_;
    void* attrib_;
};

}  // namespace Facetron

#endif
