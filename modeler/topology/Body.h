#ifndef FACETRON_TOPOLOGY_BODY_H
#define FACETRON_TOPOLOGY_BODY_H

#include <cstdio>
#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/BodyInterferenceType.h"
#include "modeler/topology/BoolOperType.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Entity.h"
#include "modeler/topology/HiddenLinesDisplay.h"
#include "modeler/topology/OnOff.h"
#include "modeler/topology/PointInBodyLocation.h"
#include "modeler/topology/RayBodyIntersection.h"

namespace Facetron {

class Curve;
struct PolygonVertexData;
class MorphingMap;
struct Circle3d;
struct Vector2d;
class Edge;
class Face;
class OutputPolylineCallback;
class OutputTriangleCallback;
class Surface;
class TriangleCache;
class Vertex;
enum TriangulationType : int;
enum HiddenLineDrawingImprove : int;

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

    // The axis-parallel box spanned by corner and corner + size, with convex faces pointing
    // outward. Throws eBoxSizesMustNotBeZero for a size component not longer than gEpsAbs.
    static Body box(const Point3d& corner, const Vector3d& size);
    // The tetrahedron of four points in either handedness, faces pointing outward. Throws
    // ePointsAreCoplanar.
    static Body tetrahedron(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d);

    // Curved primitives approximated by approx facets around (at least 4). Their facets share
    // the exact surface record, the edges between facets are approximating, the faces carry
    // kFaceConvexFlag (all but the annular ends of pipes and the faces of elbows), and circle
    // vertices sit at angles k * 2 pi / approx from the local x axis of
    // Transf3d(Line3d(centre, normal)), so bodies built on one circle share their facet seams.
    //
    // Sphere of bands of facets between the poles on the z axis through the centre. Throws
    // eRadiusMustBePositive, eApproximationMustBeAtLeastFour.
    static Body sphere(const Point3d& center, double radius, int approx);
    // The cone with base radius1 at axis.point and top radius2 at axis.point + axis.direction;
    // a radius of 0 makes an apex. Base and top lie in planes across baseNormal (the axis
    // direction when null); an oblique baseNormal gives a slanted body whose sides carry no
    // surface. The base face carries the mark 0x80000000, the top face 0x40000000. Throws
    // eRadiusMustBeNonNegative, eBadAxis, eBaseNormalPerpendicularToAxisVector,
    // eApproximationMustBeAtLeastFour, in that order.
    static Body cone(const Line3d& axis, double radius1, double radius2, int approx);
    static Body cone(const Line3d& axis, const Vector3d& baseNormal, double radius1, double radius2,
                     int approx);
    // The cone with equal radii.
    static Body cylinder(const Line3d& axis, double radius, int approx);
    static Body cylinder(const Line3d& axis, const Vector3d& baseNormal, double radius, int approx);
    // A tube: the outer cone with the inner one taken away, each annular end face joined to
    // its hole by a pair of bridge edges. Throws eRadiusMustBePositive,
    // eInnerRadiusMustBeSmallerThanOuterRadius, then the errors of cone.
    static Body pipe(const Line3d& axis, double outerRadius, double innerRadius, int approx);
    static Body pipe(const Line3d& axis, const Vector3d& baseNormal, double outerRadius,
                     double innerRadius, int approx);
    static Body pipeConic(const Line3d& axis, double outerRadius1, double innerRadius1,
                          double outerRadius2, double innerRadius2, int approx);
    static Body pipeConic(const Line3d& axis, const Vector3d& baseNormal, double outerRadius1,
                          double innerRadius1, double outerRadius2, double innerRadius2,
                          int approx);
    // The torus about axis (centre at axis.point) with majorApprox facets around the axis and
    // minorApprox around the tube. Throws eRadiusMustBePositive,
    // eMajorRadiusMustBeGreaterThanMinorRadius, eApproximationMustBeAtLeastFour, eBadAxis.
    static Body torus(const Line3d& axis, double majorRadius, double minorRadius, int majorApprox,
                      int minorApprox);
    // A bent tube turning about elbowCenter from startCenter to endCenter while its radius
    // changes linearly from startRadius to endRadius. Throws eRadiusMustBePositive,
    // eApproximationMustBeAtLeastFour, eEndCentersMustHaveEqualDistance,
    // eMajorRadiusMustBeGreaterThanMinorRadius, and ePointsAreColinearOrCoincident when the
    // three centres leave the bend plane undefined.
    static Body reducingElbow(const Point3d& elbowCenter, const Point3d& startCenter,
                              const Point3d& endCenter, double startRadius, double endRadius,
                              int majorApprox, int minorApprox);
    // The convex hull of the points, coplanar points sharing one face; points closer than
    // gEpsAbs count once and points inside the hull or its faces and edges become no vertex.
    // Throws eAtLeast4NonCoplanarPointsRequired for too few, coincident, collinear or
    // coplanar points, ePointerIsNull for null points, eBadInput for coordinates that are not
    // finite numbers below kMaxReal, and ePointsDoNotDefineConvexPolyhedron when rounding
    // keeps the faces from closing.
    static Body convexHull(const Point3d* points, int count);
    // The convex hull of this body's vertex points.
    Body convexHull() const;

    // Sweeps of a profile polygon with arcs and fillets (see PolygonVertexData); normal may be
    // null (the best-fit plane's is taken). The facets of each arc share the exact surface the
    // arc sweeps out, or an UnspecifiedSurface when there is none, stored in the record's
    // surface (and the arc's circle curve in its curve), so a record array serves one sweep at
    // a time. Every face points out of the material whatever the winding of the profile.
    //
    // The prism of the profile and the profile moved by extrusion. Throws
    // eProfilePolygonPointerIsNull, eProfilePolygomNustContainAtLeastOnePoint, eNullVector,
    // eBadNormal, eExtrusionVectorMustNotBeParallelToPolygon, then those of the expansion.
    static Body extrusion(const Point3d* points, PolygonVertexData** data, int n,
                          const Vector3d& normal, const Vector3d& extrusion);
    // The extrusion whose profile grows to scale about fixedPoint and turns by twistAngle
    // about the extrusion direction through it on the way (the copies scaled and turned in
    // proportion to the height), made by the path extrusion. Surfaces: an upright extrusion
    // without scale or twist gives arcs CylinderSurfaces, anything else UnspecifiedSurfaces.
    // Throws eProfilePolygonPointerIsNull, eProfilePolygomNustContainAtLeastOnePoint,
    // eNullVector, those of the profile's face, eExtrusionVectorMustNotBeParallelToPolygon,
    // eFixedPointMustLieInPolygonPlane (only with a scale or twist), then those of
    // extrusionAlongPath.
    static Body extrusion(const Point3d* points, PolygonVertexData** data, int n,
                          const Vector3d& normal, const Vector3d& extrusion,
                          const Point3d& fixedPoint, double scale, double twistAngle);
    // The cone from the profile to the apex. Throws as extrusion, with eApexMustNotLieInPolygon
    // in place of the extrusion vector's errors.
    static Body pyramid(const Point3d* points, PolygonVertexData** data, int n,
                        const Vector3d& normal, const Point3d& apex);
    // The profile turned by angle (a full turn from 2 pi - 1e-10 on) about the line from its
    // first point to its last, in about angle * approx / 2 pi steps. Throws
    // eApproximationMustBeAtLeastFour, eAngleMustNotBeZero, eBadAxis,
    // eProfilePolygonPointerIsNull, eProfilePolygomNustContainAtLeastOnePoint,
    // eFirstAndLastVertexInEndpointRevolutionMustNotBeFilleted,
    // eArcBetweenLastAndFirstVertexNotAllowedForEndpointRevolution, eBadNormal,
    // eAxisOfRevolutionMustLieInPolygonPlane, the errors of the expansion, then
    // eAxisOfRevolutionIntersectsPolygon.
    static Body endpointRevolution(const Point3d* points, PolygonVertexData** data, int n,
                                   const Vector3d& normal, double angle, int approx);
    // The profile turned by angle (its sign gives the sense; a full turn from 2 pi - 1e-10 on)
    // about the axis projected into the profile's plane, in approx steps per full turn: the
    // path extrusion along the arc of the profile's farthest vertex. Arcs sweep tori (spheres
    // when centred on the axis), straight segments cylinders and cones. Throws
    // eProfilePolygonPointerIsNull, eProfilePolygomNustContainAtLeastOnePoint, eBadAxis,
    // eApproximationMustBeAtLeastFour, eAngleMustNotBeZero, those of the profile's face,
    // eAxisOfRevolutionMustLieInPolygonPlane, eFixedPointMustLieInPolygonPlane (only with a
    // scale or twist), those of checkFaceAgainstAxis, then those of extrusionAlongPath.
    static Body axisRevolution(const Point3d* points, PolygonVertexData** data, int n,
                               const Vector3d& normal, const Line3d& axis, double angle,
                               int approx);
    // The same, the profile growing to scale about fixedPoint and turning by twistAngle on the
    // way (an open turn only).
    static Body axisRevolution(const Point3d* points, PolygonVertexData** data, int n,
                               const Vector3d& normal, const Line3d& axis, double angle, int approx,
                               const Point3d& fixedPoint, double scale, double twistAngle);

    // The solid through the profiles (bodies of one planar face each, see checkProfile), each
    // joined to the next by side faces as its morphing map says (null maps, or a null array,
    // join vertex k to vertex k); a closed skin also joins the last to the first, an open one
    // gets the first and last profile as caps. Non-planar side quadrilaterals are split into
    // triangles with splitIfNotPlanar. The profiles are left as they are; the side faces carry
    // no surface. Throws eAtLeastTwoProfilesExpected, eBodyCannotBeClosed (two profiles),
    // eBodyPointerIsNull, the errors of checkProfile and checkMorphingMap,
    // eEdgesOfFirstProfileCannotBeMarkedApproximating, eBadMorphingMap.
    static Body skin(Body** profiles, int count, bool closed, bool splitIfNotPlanar,
                     MorphingMap** maps);
    // Sweeps startProfile (a body of one planar face) along the path (an augmented polygon
    // without normal: kArc3d arcs and fillets only) whose first point lies in the profile's
    // plane: a copy of the profile is placed in the mitre plane at every path point and the
    // copies are skinned. The copies grow to scale and turn by twistAngle about the carried
    // fixedPoint in proportion to the path length; with an endProfile (a null body for none)
    // they change shape into it the same way, vertex joined to vertex as the map says (split
    // over a middle profile when the path has more than two points). Copies inside a path arc
    // that fall behind a neighbour are dropped. A pure sweep (identity map, no end profile,
    // scale or twist) gives the side faces the surfaces the profile's arcs and segments sweep
    // (tori, cylinders, cones); otherwise curved sides get UnspecifiedSurfaces. Throws
    // ePathPolygonPointerIsNull, the errors of checkProfile,
    // eFirstPathPointMustLieInStartProfilePlane, those of the end profile
    // (eLastPathPointMustLieInEndProfilePlane, checkMorphingMap),
    // eMorphingMapRequiresEndProfile, eEndProfileNotAllowedWhenPathIsClosed,
    // eScaleFactorNotAllowedWhenPathIsClosed, eTwistAngleNotAllowedWhenPathIsClosed,
    // eFixedPointMustLieInStartProfilePlane, eScaleFactorMustBePositive, those of the path's
    // expansion, the profiles' directions against the path, eBadPath, and
    // eExtrusionBodyLooksSelfIntersecting for copies out of order when checkSelfIntersection.
    static Body extrusionAlongPath(const Body& startProfile, const Body& endProfile,
                                   const Point3d* path, PolygonVertexData** pathData, int pathCount,
                                   bool closed, bool checkSelfIntersection,
                                   const Point3d& fixedPoint, double scale, double twistAngle,
                                   const MorphingMap& map);
    // A transition piece from the axis-parallel rectangle of the given sizes at corner up to a
    // horizontal circle (its normal is ignored) of approx rounded up to a multiple of 4 facets.
    // The sides share one UnspecifiedSurface. Throws eBaseSizesMustBePositive,
    // eRadiusMustBePositive, eApproximationMustBeAtLeastFour,
    // eTopCircleMustLieAboveBaseRectangle.
    static Body rectangleToCircleReducer(const Point3d& corner, const Vector2d& sizes,
                                         const Circle3d& topCircle, int approx);

    // Empties the body. With freeAll the entities are freed first; without it they are only
    // forgotten (their new owner keeps them).
    void init(bool freeAll);
    // Drops the body-level caches after a change of geometry or topology, and the knowledge
    // that the body is sound. Whoever changes entities of a body directly must call it.
    void modified();

    // Whether the body is the unchanged result of a Boolean, or a primitive as made (see
    // KnownSoundCheck.h): its loops and rings passed the engine's checks and knownVolume() is
    // the volume it encloses (negative for a negated body), so the next Boolean need not walk
    // it to find out. Copies keep it; every editing function and modified() drop it.
    bool isKnownSound() const { return isFlagOn(kBodyKnownSoundMark); }
    double knownVolume() const { return knownVolume_; }
    // Marks the body known sound; whether its cached planes are fits is not known then.
    void setKnownSound(double volume) {
        knownVolume_ = volume;
        setFlagOff(kBodyFittedPlanesMark | kBodyNoLoneVertexMark);
        setFlagOn(kBodyKnownSoundMark);
    }
    // Whether the body is known sound and every vertex is used by none or at least three loop
    // edges: the clean-up after a Boolean on it then need only look at the vertices of the
    // faces the operation reached. Set after setKnownSound, by the Boolean that made the body.
    bool hasNoLoneVertex() const { return isKnownSound() && isFlagOn(kBodyNoLoneVertexMark); }
    void setNoLoneVertex() { setFlagOn(kBodyNoLoneVertexMark); }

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
    void setFaceList(Face* f) {
        faceList_ = f;
        setFlagOff(kBodyKnownSoundMark);
    }
    void setSurfaceList(Surface* s) {
        surfaceList_ = s;
        setFlagOff(kBodyKnownSoundMark);
    }
    void setCurveList(Curve* c) {
        curveList_ = c;
        setFlagOff(kBodyKnownSoundMark);
    }
    void setVertexList(Vertex* v) {
        vertexList_ = v;
        setFlagOff(kBodyKnownSoundMark);
    }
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

    // Hands every face, in list order, to cb as triangles (eTrianglesAndQuads: also convex
    // quadrilaterals; the strip types: strips), with each vertex's tag set to its position in
    // the vertex list. With cache the result is kept in the body's triangle cache and later
    // requests that it serves only replay it; strips exist only that way. Throws
    // eTriStripsMayBeGeneratedOnlyWhenCachingTriangles (strips without cache), eBadInput (an
    // unknown type with cache), then eCallbackObjectPointerIsNull. An unknown type without
    // cache reads as eTriangles. A face that throws while the cache is built leaves none.
    void triangulate(OutputTriangleCallback* cb, TriangulationType type, bool cache) const;
    // Replaces a face of four or more edges by the triangles of its triangulation: the face
    // keeps the first, new faces of this body (same surface, colour and attribute) take the
    // rest. The diagonals are partnered, approximating edges; former bridge edges become
    // approximating on their whole ring. Throws eFacePointerIsNull.
    void triangulateFace(Face* face);
    // triangulateFace for every face, in list order.
    void triangulateAllFaces();

    bool isNull() const { return faceList_ == nullptr; }
    bool isNegated() const { return isFlagOn(kBodyNegatedFlag); }

    // Marks manifold pairs between facets of one surface as approximating and pairs between
    // parallel planar faces as bridges. Only sets flags, never clears them.
    void setAEFAndBEFFlags() const;
    // Stores the hidden-line settings in the flags; an unknown mode keeps the stored one.
    void setHiddenLineParams(HiddenLinesDisplay mode, bool showApproxEdges, bool showBridgeEdges);

    // Draws this body and every body chained to it through next() as seen through view: edges
    // that are real lines (sharp ones, the silhouette of facetted surfaces, and what the
    // bodies' settings add) in visible and hidden pieces. Points come in view coordinates with
    // inViewSpace, else in world coordinates. Leaves the integer view space, the facing of
    // faces and the drawn marks for picking. Throws eCallbackObjectPointerIsNull, eBadInput for
    // a vertex whose coordinates are not finite numbers below kMaxReal, and
    // eViewPointLiesInsideScene for a vertex in the eye plane of a perspective view, all
    // before any output. Not reentrant: the callback must not start another display.
    void hideDisplay(const Transf3d& view, OutputPolylineCallback* callback, bool inViewSpace,
                     HiddenLineDrawingImprove improve);
    // hideDisplay into the DXF file named (".dxf" appended when missing), which holds only
    // the entities. Throws eFileNameIsNull, eFilePointerIsNull when the file cannot be opened,
    // eFileWriteError when it cannot be written, and the errors of hideDisplay.
    void hideDisplayDxf(const Transf3d& view, const char* name, bool inViewSpace,
                        HiddenLineDrawingImprove improve);
    // triangulate into such a file, as 3DFACE and polyface mesh entities.
    void triangulateDxf(const char* name, TriangulationType type, bool cache) const;

    // The vertex, drawn edge or front-facing face nearest the viewer under p (a point of the
    // last hidden-line display's output plane) within tol, searched in this body and the ones
    // chained to it; body receives the body holding it. Null (and body null) when nothing is
    // there. Throw ePickingNotPossible before any display has set the view.
    Vertex* pickVertex(const Point3d& p, double tol, Body** body) const;
    Edge* pickEdge(const Point3d& p, double tol, Body** body) const;
    Face* pickFace(const Point3d& p, double tol, Body** body) const;
    Body* pickBody(const Point3d& p, double tol) const;

    // An independent deep copy with the same flags and cached box and no triangle cache.
    Body copy() const;
    // The union of two disjoint shells, without any geometric check: other's lists go to the
    // ends of this body's, other is left empty and this body is moved into the result.
    Body combine(Body& other);
    // Moves every vertex onto the matching vertex of src (same topology, typically the source
    // of an earlier copy), transformed by t.
    void copyGeomFrom(const Body& src, const Transf3d& t);

    // Surfaces and curves that cannot follow t become unspecified ones; a mirror keeps the
    // faces pointing outwards and the body not negated. Each returns *this.
    Body& transform(const Transf3d& t);
    Body& operator*=(const Transf3d& t) { return transform(t); }
    // Transforms this body and moves it into the result.
    Body operator*(const Transf3d& t);
    Body& translate(const Vector3d& v);
    // Throws eBadAxis for a null axis direction.
    Body& rotate(const Line3d& axis, double angle);
    // Throw eScaleFactorMustBePositive unless every factor exceeds gEpsNor.
    Body& scale(const Point3d& center, double f);
    Body& scale(const Point3d& center, const Vector3d& f);
    // Scales by the length of l's direction along it; throws eBadAxis for a null direction.
    Body& stretch(const Line3d& l);
    // Throws eBadPlane unless the normal has unit length.
    Body& mirror(const Plane& p);
    // The rigid motions of Transf3d::align, with its errors.
    Body& align(const Point3d& p1, const Vector3d& x1, const Vector3d& y1, const Point3d& p2,
                const Vector3d& x2, const Vector3d& y2);
    Body& align(const Point3d& p1, const Vector3d& a, const Point3d& p2, const Vector3d& b);
    Body& align(const Point3d& a1, const Point3d& a2, const Point3d& a3, const Point3d& b1,
                const Point3d& b2, const Point3d& b3);

    // Reverses every face and flips kBodyNegatedFlag: the body then stands for the
    // complement of what it enclosed.
    Body& negate();
    // Negates this body and moves it into the result.
    Body operator-();

    // Union, difference and intersection, all through one union engine on complements. Both
    // operands are consumed, on success and on failure alike: their entities move into the
    // result or are freed, and both are left empty (a body combined with itself is moved into
    // the result, or freed for a difference). Throws eBadInput for the same body on both sides
    // with an unknown type; internal consistency failures of the engine are thrown as codes
    // from 1001 on.
    Body boolOper(Body& other, BoolOperType type);
    // boolOper with eUnion, eDifference, eIntersection; b is emptied although taken as const.
    Body operator+(const Body& b);
    Body operator-(const Body& b);
    Body operator*(const Body& b);
    // The same, moved into this body.
    Body& operator+=(const Body& b);
    Body& operator-=(const Body& b);
    Body& operator*=(const Body& b);
    // Keeps the part on the side the plane's normal points to (normal % p + d > 0), closed by a
    // cap face in the plane. Throws eBadPlane unless the normal has unit length (within 1e-10).
    void section(const Plane& plane);
    Body& operator-=(const Plane& plane);
    // Sections this body and moves it into the result.
    Body operator-(const Plane& plane);

    // Where p lies: inside or outside the solid (a negated body answers for its complement),
    // or on a face, an edge or a vertex, which entity then receives (for a vertex, an edge of
    // a loop starting there); otherwise entity is null. Decided by rays in random directions
    // (standard rand); when none gives a clear answer the point counts as outside (inside for
    // a negated body). Points outside the body's box are answered without any ray.
    PointInBodyLocation contains(const Point3d& p, Entity*& entity) const;
    PointInBodyLocation contains(const Point3d& p) const;
    PointInBodyLocation operator&(const Point3d& p) const { return contains(p); }
    // The nearest entity met by the ray from ray.point along ray.direction, within tolerance
    // of faces' edges and vertices, and the distance to it; a ray starting on the boundary
    // answers at once with distance 0. Misses leave entity null and distance 1e30. Throws
    // eBadLine for a null direction, then eToleranceMustBePositive.
    RayBodyIntersection rayIntersection(const Line3d& ray, double tolerance, Entity*& entity,
                                        double& distance) const;
    RayBodyIntersection rayIntersection(const Line3d& ray, double tolerance, Entity*& entity) const;
    // Whether the two bodies share interior points, only boundary points, or nothing; a body
    // always interferes with itself. Uses the Boolean engine's work area, so it must not run
    // during a Boolean, and frees what a failed Boolean left there. Changes only private face
    // marks. Throws eInputBodiesMustNotBeNegated, eBadInput for broken loops or rings, and
    // internal consistency codes 1034 to 1040.
    BodyInterferenceType interfere(const Body& other) const;
    BodyInterferenceType operator&(const Body& other) const { return interfere(other); }

    // kOn sets the mask on every entity of one kind, anything else clears it.
    void setFaceFlags(OnOff on, unsigned mask) const;
    void setEdgeFlags(OnOff on, unsigned mask) const;
    void setVertexFlags(OnOff on, unsigned mask) const;
    void setSurfaceFlags(OnOff on, unsigned mask) const;
    void setCurveFlags(OnOff on, unsigned mask) const;
    // Unlink and free, keeping the order of the rest, every entity of one kind with any bit of
    // the mask set. A face takes only its caches along; references to what was freed (edges of
    // freed faces included) are the caller's business.
    void deleteMarkedFaces(unsigned mask);
    void deleteMarkedSurfaces(unsigned mask);
    void deleteMarkedCurves(unsigned mask);
    void deleteMarkedVertices(unsigned mask);
    // Drop the boxes (and planes) cached in the faces.
    void deleteFaceIntervals() const;
    void deleteFaceIntervalsAndPlanes() const;

    // Gives every face and every edge the colour.
    void setColor(Color k);

    // Fills (frees) the smooth surface normals cached in the vertices.
    void evaluateVertexSurfaceData() const;
    void deleteVertexSurfaceData() const;

    // Surface area, enclosed volume, centroid, and the moments (about the x, y and z axes) and
    // products (yz, xz, xy) of inertia for unit density, all exact for the facets. A negated
    // body gives negative volume, moments and products; a body without volume has its
    // centroid at the origin.
    void massProperties(double& area, double& volume, Point3d& centroid, Point3d& moments,
                        Point3d& products) const;
    double volume() const;

    // Removes the seams inside flat regions: merges coplanar faces across bridge edges, cuts
    // off spikes, joins collinear edges and drops curves no edge uses. Throws eBadInput for a
    // body whose loops or partner rings are broken, before anything changes.
    void mergeCoplanarEntities();
    // Joins separately built faces into one shell: vertices within gEpsAbs (L1) become one and
    // edges between the same two vertices become partners. Throws eBadInput for broken loops
    // or rings, before anything changes.
    void stitchFaces();
    // Gives the vertices at the ascending positions (in the vertex list) the points; with
    // triangulate, faces that would no longer be planar become triangles first. Positions out
    // of order or beyond the list are ignored.
    void changeVertexCoordinates(int* const positions, Point3d* const points, int count,
                                 bool triangulate);

    // The saved stream: the magic "Facetron", version 1000, the counts and flags, then the
    // vertex, edge, face, surface and curve records, little-endian on every host. Numbers the
    // vertices (tag), surfaces and curves (index) first. Throws eCallbackObjectPointerIsNull,
    // and eBadInput, before writing anything, for a body that could not be restored: loops that
    // do not close or are empty, references to entities outside the body's lists, or counts
    // the reader refuses.
    void save(SaveRestoreCallback* cb) const;
    // Through fwrite on a file opened in binary mode by the caller. Throws eFilePointerIsNull,
    // eFileWriteError.
    void save(FILE* file) const;
    // Reads a stream of version 1 to 1000 or of the older layout and returns the body; partner
    // rings are rebuilt from the loops. Throws eCallbackObjectPointerIsNull, eIncorrectFile,
    // eFileIsNewerThanCurrentVersionOfModeler, eBadDataRestored for counts, indexes or types
    // out of range, or whatever the callback throws; nothing read survives a failure.
    static Body restore(SaveRestoreCallback* cb);
    // Through fread; throws eFilePointerIsNull, eFileReadError and the errors above.
    static Body restore(FILE* file);

    // Development report: numbers faces, edges, vertices (tag) and surfaces (index) from 1,
    // then prints counts, box, mass properties, vertices, surfaces and faces. Null file:
    // standard output. Never throws.
    void print(FILE* file) const;

    // Checks the structure and geometry of the body: closed loops and rings, vertices,
    // surfaces and curves of its own lists, planar faces with real area, consistent partner
    // flags and directions, no fold between manifold neighbours, a current cached box, and an
    // enclosed volume. At the first failed check the body is printed to the standard output
    // and the answer is false. A body without faces is valid when it holds nothing else.
    // Never throws. A call made while a check runs (from code the check calls back) answers
    // true at once.
    bool isValid() const;

private:
    // Cleans up its results with the faces that hold bridges, which it knows already.
    friend class BooleanEngine;
    // Takes over everything of other and leaves it empty.
    void takeFrom(const Body& other);
    // mergeCoplanarEntities for a body whose loops and rings are known to be sound, given its
    // faces that may hold bridges (in face list order, a superset of those that do). Faces
    // whose flags under passedMask equal passedValue (none when the mask is 0) are passed over
    // faces of an operand without lone vertices, unchanged with all their partners: a vertex
    // used only by such faces is used as it was in the operand. Returns whether no vertex of the
    // body is used by just one or two loop edges (nothing was cut off or joined).
    bool mergeCoplanarEntities(const std::vector<Face*>& facesWithBridges, unsigned passedMask = 0,
                               unsigned passedValue = 0);

    // Mutable so that a transfer can empty a source passed by const reference and const
    // queries can refresh the caches.
    mutable Face* faceList_;
    mutable Surface* surfaceList_;
    mutable Curve* curveList_;
    mutable Vertex* vertexList_;
    mutable Body* next_;
    mutable Interval3d interval_;
    mutable TriangleCache* triangleCache_;
    // Meaningful while kBodyKnownSoundMark is set.
    double knownVolume_ = 0.0;
};

}  // namespace Facetron

#endif
