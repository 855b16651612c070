#ifndef FACETRON_TOPOLOGY_FACE_H
#define FACETRON_TOPOLOGY_FACE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "modeler/geometry/IntInterval3d.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Entity.h"
#include "modeler/topology/EntityPool.h"

namespace Facetron {

class Body;
class Curve;
class Edge;
class OutputTriangleCallback;
class SaveRestoreCallback;
class Surface;
class Transf3d;
class Vertex;
struct Circle3d;
struct PolygonVertexData;
enum TriangulationType : int;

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
    // A face whose loop is built by makeEdgeLoop from v, c and e; for type 2 the reversed
    // partner face is made in the body first. out, when given, receives the edge starting at
    // each v[i]. With split, a loop of four or more edges that is not planar within gEpsAbs
    // becomes a fan of triangles from v[0]; this face keeps the first one. Nothing more is made
    // for n < 1. Argument errors of makeEdgeLoop are thrown before anything is made.
    Face(Vertex** v, Curve** c, Edge** e, int n, int type, bool split, Body* body, Edge** out);
    // As above through one new vertex per point, made in the body. Throws ePointerIsNull for
    // null points and eBadInput for an unknown type before any vertex is made.
    Face(const Point3d* p, int n, int type, bool split, Body* body, Edge** out);
    // The regular approx-gon inscribed in the circle (see makeEdgeLoop). With type 2 the empty
    // partner face stays in the body even when the circle is refused.
    Face(const Circle3d& circle, int type, int approx, Body* body);
    // A face from an augmented polygon whose records give arcs and fillets (see
    // expandAugmentedPolygonToSimplePolygon): each record gets a new CircleCurve in the body,
    // stored in its curve field, which the facet edges of its arc carry. normal may be null
    // (the best-fit plane's is taken). Throws eBadPolygon for null points or n <= 0, eBadNormal
    // when the polygon has no plane, then the errors of the expansion, before anything is
    // made.
    Face(const Point3d* points, PolygonVertexData** data, int n, const Vector3d& normal,
         int loopType, bool splitIfNotPlanar, Body* body);
    // Shares the loop, surface, colour and attribute of the source, with flags 0, no links and
    // no caches; meant for building a copy of a body.
    Face(const Face& other);
    // Copies every field; the caches are copied by value so that each face owns its own.
    Face& operator=(const Face& other);
    ~Face();

    // From the entity pool, so that a body's entities made together sit together in memory.
    static void* operator new(std::size_t size) { return allocatePooledEntity(size); }
    static void operator delete(void* p, std::size_t size) { freePooledEntity(p, size); }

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
    const Plane& plane() const {
        if ((cached_ & kPlaneCached) == 0) {
            evaluatePlane();
        }
        return planeCache_;
    }
    // Whether the face holds its plane (plane() then answers without a walk).
    bool hasPlane() const { return (cached_ & kPlaneCached) != 0; }
    // The box of the loop's vertices enlarged by 10 * gEpsAbs, computed when absent.
    const Interval3d& interval() const {
        if ((cached_ & kIntervalCached) == 0) {
            evaluateInterval();
        }
        return intervalCache_;
    }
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

    // Cuts the face by a new pair of approximating edges between the start vertices of e1 and
    // e2 (both in this loop, different). This face keeps e1 up to the edge before e2; the new
    // face, made in the body, takes e2 up to the edge before e1 and is returned. Throws
    // eEdgePointerIsNull, then eBadInput, before anything changes.
    Face* split(Edge* e1, Edge* e2, Body* body);
    // Turns a lamina (every edge partnered with the reversed edge of another face) into a
    // prism: this face moves by t onto new vertices, its partner face stays, and a side face
    // joins each pair of old and new edges. Throws eBadTransform, eFaceHasNoEdges, then
    // eVertexPointerIsNull or eBadInput for a face that is not a lamina, before anything
    // changes.
    void lift(const Transf3d& t, bool split, Body* body);
    // Always recomputes the plane.
    double area() const;
    // The plane is valid and no vertex lies more than tol on its positive side.
    bool isPlanar(double tol) const;

    // Hands the triangles of the loop to cb in the face's winding (eTrianglesAndQuads also
    // joins neighbouring triangles into convex quadrilaterals; any other type gives
    // triangles). Holes joined by bridges, spikes and collinear runs are cut by diagonals
    // inside the face; a face that is not planar within gEpsAbs becomes a fan. A face of
    // fewer than three edges gives nothing. Throws eCallbackObjectPointerIsNull, and eBadInput
    // for a loop that does not close.
    void triangulate(OutputTriangleCallback* cb, TriangulationType type) const;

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
    // Perimeter, area and centroid of this face, or with a flag false of the patch reached
    // across approximating (bridge) edges; the perimeter counts only the patch's boundary.
    void massProperties(const Body& body, bool stopAtApproximating, bool stopAtBridge,
                        double& perimeter, double& area, Point3d& centroid) const;

    // The saved record: flags (without kFaceFrontFacingFlag, which promises a projected box
    // that is not saved), the surface's index() (-1 for none), the colour and the low 32 bits
    // of attrib.
    void save(SaveRestoreCallback* cb) const;
    // Reads a record of the stream version (without attrib before version 1000, which then
    // becomes null) and returns the surface index for the body being restored to resolve.
    int restore(SaveRestoreCallback* cb, int version);
    // "Face[%d]: <address>" with the running number in tag, the surface's index when there is
    // one and a remark when the face is not planar, then each edge of the loop from the head;
    // null file: standard output.
    void print(FILE* file) const;

private:
    // The Boolean engine gathers a face's box in the walk that checks its loop.
    friend class BooleanEngine;
    // A body being negated has checked every loop already and turns each without a second
    // check.
    friend class Body;
    // Turns the loop of n edges (checked to close; negative: known to close) and the cached
    // plane round.
    void turn(int n);
    // Whether the box is cached, and storing one that is known to be what evaluateInterval
    // would compute.
    bool hasInterval() const { return (cached_ & kIntervalCached) != 0; }
    void storeInterval(const Interval3d& box) const;
    void storePlane(const Plane& plane) const;

    // Which of the inline caches hold a value. The plane and the box live in the face itself:
    // every face of a big body has both computed, and two small heap blocks per face, scattered
    // over the heap, cost an allocation each and a cache miss on every look.
    static constexpr std::uint8_t kPlaneCached = 0x1;
    static constexpr std::uint8_t kIntervalCached = 0x2;

    // Sits in the padding after the flag word. The fields that walks over many faces read
    // (list link, loop, tag, box, plane) come first, together, so that such a walk touches as
    // few cache lines of each face as it can; the rest follow.
    mutable std::uint8_t cached_;
    Face* next_;
    Edge* edgeLoop_;
    Tag tag_;
    mutable Interval3d intervalCache_;
    mutable Plane planeCache_;
    Face* prev_;
    Surface* surface_;
    IntInterval3d* projIntervalCache_;
    Color color_;
    void* attrib_;
};

// Debugging output on the standard output: the face's address and the start point of every
// edge of its loop.
void printFace(Face* f);

}  // namespace Facetron

#endif
