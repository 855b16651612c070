#ifndef FACETRON_TOPOLOGY_BODY_H
#define FACETRON_TOPOLOGY_BODY_H

#include "modeler/geometry/Interval3d.h"
#include "modeler/topology/Entity.h"
#include "modeler/topology/HiddenLinesDisplay.h"

namespace Facetron {

class Curve;
class Edge;
class Face;
class Surface;
class TriangleCache;
class Vertex;

// A closed polyhedral solid. It owns its vertices, faces (with the edges of their loops),
// surfaces, curves and triangle cache through intrusive singly linked lists; nothing points
// back to the body.
//
// Copying a body transfers: the receiver takes over everything and the source is left empty,
// also when it is passed by const reference, so that bodies travel cheaply by value and
// exactly one body owns each entity. Use copy() for an independent duplicate.
class Body : public Entity {
public:
    Body();
    Body(const Body& other);
    Body& operator=(const Body& other);
    ~Body();

    // Empties the body. With freeAll the entities are freed first; without it they are only
    // forgotten (their new owner keeps them).
    void init(bool freeAll);
    // Drops the body-level caches after a change of geometry or topology.
    void modified();

    // Bounding box of the vertices, enlarged by 10 * gEpsAbs on every side; cached.
    const Interval3d& interval() const;

    // Push at the front of the list; null is ignored.
    void addFace(Face* f);
    void addSurface(Surface* s);
    void addCurve(Curve* c);
    void addVertex(Vertex* v);

    Face* faceList() const { return faceList_; }
    Surface* surfaceList() const { return surfaceList_; }
    Curve* curveList() const { return curveList_; }
    Vertex* vertexList() const { return vertexList_; }
    // Chains bodies for operations that take several at once; never owning.
    Body* next() const { return next_; }
    void setFaceList(Face* f) { faceList_ = f; }
    void setSurfaceList(Surface* s) { surfaceList_ = s; }
    void setCurveList(Curve* c) { curveList_ = c; }
    void setVertexList(Vertex* v) { vertexList_ = v; }
    void setNext(Body* b) { next_ = b; }

    TriangleCache* triangleCache() const { return triangleCache_; }
    // Replaces the cache (the body owns the new one and frees the old one).
    void setTriangleCache(TriangleCache* cache) const;

    int vertexCount() const;
    int faceCount() const;
    int surfaceCount() const;
    int curveCount() const;
    // Half-edges: the sum of the loop lengths.
    int edgeCount() const;
    // The sum over faces of (loop length - 2).
    int triangleCount() const;

    bool isNull() const { return faceList_ == nullptr; }
    bool isNegated() const { return isFlagOn(kBodyNegatedFlag); }

    // Marks manifold pairs between facets of one surface as approximating and pairs between
    // parallel planar faces as bridges. Only sets flags, never clears them.
    void setAEFAndBEFFlags() const;
    // Stores the hidden-line settings in the flags; an unknown mode keeps the stored one.
    void setHiddenLineParams(HiddenLinesDisplay mode, bool showApproxEdges, bool showBridgeEdges);

private:
    // Takes over everything of other and leaves it empty.
    void takeFrom(const Body& other);

    // Mutable so that a transfer can empty a source passed by const reference and const
    // queries can refresh the caches.
    mutable Face* faceList_;
    mutable Surface* surfaceList_;
    mutable Curve* curveList_;
    mutable Vertex* vertexList_;
    mutable Body* next_;
    mutable Interval3d interval_;
    mutable TriangleCache* triangleCache_;
};

}  // namespace Facetron

#endif
