#ifndef FACETRON_BOOLEAN_BOOLEANENGINE_H
#define FACETRON_BOOLEAN_BOOLEANENGINE_H

// The Boolean engine: one union engine computes union, difference and intersection.
//
// Notation
//   A, B       the operands of a union: A (operand 0) is the body the operation was called on,
//              B (operand 1) its argument. Difference and intersection arrive as unions of
//              complements, A - B = -((-A) + B) and A * B = -((-A) + (-B)), where -X is X
//              negated (faces turned round, kBodyNegatedFlag set): the complement of X.
//   face c     in a face pair, c = 0 is the face of A and c = 1 the face of B.
//   old, new   edges the operands brought along, and edges the operation made (kEdgeNew):
//              intersection edges, halves of split new edges, bridge edges. Halves of split
//              old edges are old edges.
//   marks      private bits of the flag words (BooleanMarks.h). In the end every loop carries
//              one classification relative to the other operand: inside, outside, on a face of
//              it with the same orientation, or on one with the opposite orientation.
//   tags       a face's tag heads its list of new edges, a new edge's tag continues the list,
//              an old edge's tag holds its pending next edge (NewEdgeList.h).
//   rings      partner rings along the intersection hold edges of both operands
//              (kEdgeOnIntersection); classification never crosses them.
//
// Phases of a union
//   prepare    clear the marks; faces whose boxes miss the common box are classified at once
//              (inside a negated other operand, else outside); the rest, sorted by the lower x
//              of their boxes, form the two active lists.
//   intersect  a sweep over the active lists intersects every pair of faces whose boxes meet,
//              along the line of their planes: edges are split where the other face's boundary
//              crosses them, pairs of new edges are laid along the stretches inside both faces
//              and linked at their ends, while splicing into the old loops waits until the
//              classification, so that later pairs still see the loops as they were.
//   classify   a flood fill over face adjacency: each face taken from the classified queue has
//              its loops spliced (or its holes bridged), and each loop passes its mark to the
//              neighbours across edges that are not on the intersection; a loop next to the
//              intersection is classified by the nearest face of the other operand; a group
//              that no intersection reaches is seeded by a box test or a ray test.
//   assemble   keep the loops outside the other operand, and A's copy of coincident faces of
//              the same orientation; free the rest; move what is kept into the result body.
//   finish     mark seams between coplanar pieces as bridges for Body::mergeCoplanarEntities.
//
// The engine is module state shared with the interference query: not re-entrant, one thread.
// A result left by a failed operation, and whatever the failure left of the operands, are
// freed by the next operation or at program exit.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/IntersectionPoint.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Face.h"

namespace Facetron {

class Body;
class Curve;
class Edge;
class Surface;
class Vertex;

class BooleanEngine {
public:
    // Where a point lies relative to an operand, for the seeding of the classification.
    enum PointLocation { kPointOutside, kPointInside, kPointOnBoundary, kPointUndecided };

    static BooleanEngine& instance();

    // A stretch of a long loop, from its first edge up to the next stretch's first edge, with
    // the box of every point its edges run through (also of vertices they were merged into).
    struct LoopRun {
        Edge* first;
        double lower[3];
        double upper[3];
    };
    // The stretches of a long loop, and every kRunsPerGroup of them as one stretch (a group),
    // so that a face pair passes over a far part of a very long loop in one step; a group
    // that cannot be passed over whole is looked at in blocks of kRunsPerBlock stretches, and
    // each stretch in kPartsPerRun parts, so that one a pair cannot pass over whole is walked
    // only where its parts come near.
    struct LoopRuns {
        static constexpr size_t kRunsPerGroup = 16;
        static constexpr size_t kRunsPerBlock = 4;
        static constexpr size_t kPartsPerRun = 4;
        std::vector<LoopRun> parts;
        std::vector<LoopRun> runs;
        std::vector<LoopRun> blocks;
        std::vector<LoopRun> groups;
    };

    BooleanEngine();
    BooleanEngine(const BooleanEngine&) = delete;
    BooleanEngine& operator=(const BooleanEngine&) = delete;
    ~BooleanEngine();

    // Frees what the previous operation left behind and starts an empty result body and a new
    // sentinel face.
    void reset();
    // The union of a and b; both are consumed (left empty). With turned the caller is going to
    // turn the result round, and resultVolume() is to be the volume of the turned body.
    Body unite(Body& a, Body& b, bool turned = false);
    // The union of -a and b, for a known-sound a not yet negated: a is complemented here, but
    // its faces far from b are not turned round (nor turned back by turnResult), since nothing
    // of the operation reaches them. The caller turns the result round with turnResult.
    Body uniteWithComplement(Body& a, Body& b);
    // Turns round the result u of the last union, as Body::negate would, leaving as they are
    // the faces that uniteWithComplement never turned.
    void turnResult(Body& u);
    // After a failure: takes over every entity that a, b and the engine's lists still hold, to
    // be freed by the next reset or at exit, and leaves a and b empty.
    void abandon(Body& a, Body& b);

    // Section mode is on while a section face is set (the face of B that lies in the plane).
    void setSectionFace(Face* f) { sectionFace_ = f; }
    bool isSectionMode() const { return sectionFace_ != nullptr; }
    Face* sectionFace() const { return sectionFace_; }

    Body* operand(int i) const { return operands_[i]; }
    Body* result() const { return result_; }
    Face* sentinel() const { return sentinel_; }
    Face* activeList(int i) const { return active_[i]; }
    const Interval3d& commonBox() const { return commonBox_; }
    // The signed volume enclosed by operand i as it entered the operation (negative for a
    // negated one), summed by the walk that checks its loops.
    double operandVolume(int i) const { return operandVolumes_[i]; }
    // Whether the last union's result passed the assembly's checks of loops and rings with
    // every ring balanced (both operands were closed shells).
    bool resultChecked() const { return resultChecked_; }
    // The volume the result of the last union encloses, summed by the walk that checks it,
    // exactly as enclosedVolume would sum it (after the turn, if one was announced).
    double resultVolume() const { return resultSixVolume_ / 6.0; }
    // After a union: the result's faces that may hold bridges (a superset of those that do, in
    // the order of its face list).
    const std::vector<Face*>& facesWithBridges() const { return facesWithBridges_; }
    // The clean-up of the last union's result u (Body::mergeCoplanarEntities): a result the
    // assembly checked in full needs no second check of its loops and rings, and the faces it
    // passed over, of an operand that had no lone vertex (Body::hasNoLoneVertex, told by
    // aNoLone and bNoLone as the operands came), need not be counted. Returns whether u has no
    // lone vertex either.
    bool mergeCoplanarEntities(Body& u, bool aNoLone = false, bool bNoLone = false) const;
    // After a union that checked its result in full: the mark of the result's faces that came
    // unchanged from an operand known to be sound, which the last look at the result may pass
    // over; 0 otherwise.
    unsigned passedFaceMark() const;
    Face* queueHead() const { return queueHead_; }
    // Every face of operand i, in the order of its face list at the start.
    const std::vector<Face*>& faces(int i) const { return faces_[i]; }
    // The mark of a face of operand x whose box misses the other's: inside a negated other
    // operand, else outside.
    unsigned farMark(int x) const;

    // Phases of unite, in order; public so that each can be exercised alone.
    void prepare(Body& a, Body& b);
    void intersect();
    void classify();
    void assemble();
    void finish();

    // Intersects face a of A with face b of B.
    void intersectFacePair(Face* a, Face* b);
    // Splits every edge of g's partner ring at v and rebuilds the rings half by half.
    void splitEdgeRing(Edge* g, Vertex* v);
    // Links new edge n (leaving the vertex at) and its twin m (arriving there) into face's
    // loop structure at that vertex, given the face's edges that start there.
    void attachNewEdge(Edge* n, Edge* m, Vertex* at, Edge* const* startEdges, int startCount,
                       Face* face);
    // Makes the loops of a face with new edges final: each new edge is spliced in. gathered:
    // the face's loop, every edge once from the head on, as a walk that found it closed left
    // it (nothing relinked since); null: the splice gathers it.
    void spliceNewEdges(Face* f, const std::vector<Edge*>* gathered = nullptr);
    // Splices and connects every loop of new edges that floats inside f to the rest by a pair
    // of bridge edges.
    void bridgeHoles(Face* f);
    // The classification mark of the loop of p, an edge on the intersection.
    unsigned classifyLoopAt(const Edge* p) const;
    // Where q lies relative to operand y, by rays in random directions.
    PointLocation pointInOperand(const Point3d& q, int y) const;

private:
    struct Leftovers {
        std::vector<Face*> faces;
        std::vector<Edge*> edges;
        std::vector<Vertex*> vertices;
        std::vector<Surface*> surfaces;
        std::vector<Curve*> curves;
        void free();
    };

    // The union of two operands that are not empty, after reset.
    Body uniteOperands(Body& a, Body& b, bool turned);
    // Whether f is a face of A that the complement left as it was (it stands turned round).
    bool isDeferredTurn(const Face* f) const {
        return deferredTurn_ && f->isFlagOn(kFaceTurnDeferred);
    }
    // Turns f round if the complement of A left it as it was.
    void turnDeferred(Face* f);
    // Turns every face the complement of A left as it was, so that every face of A stands
    // turned round (for the ray test against A).
    void turnDeferredFaces();

    // Steps of prepare. Checks both operands' loops and rings, gathering their faces, the
    // faces' boxes (each face holds its own afterwards) and the operands' volumes.
    void checkOperands(Body& a, Body& b);
    // Clears the marks and tags of face f of operand x (done as checkOperands passes it).
    static void clearFaceMarks(Face* f, int x);
    // Clears the marks and tags of both operands' vertices and geometry.
    void clearMarks();
    // Culls the faces that miss the common box and sorts the rest into the active lists.
    void buildActiveLists();
    // Section mode: A's faces that reach the plane, and B's section face, are the active ones.
    void selectSectionFaces();

    // Classification.
    void moveToQueue(Face* f);
    void cull(Face* f, unsigned mark);
    void processQueuedFace(Face* f);
    void propagate(Edge* e);
    template <bool kBackwards>
    void propagateAlong(Edge* e);
    Face* findTouchedFace() const;
    Face* seedFace();
    Face* seedSection();
    Face* seedByBox();
    Face* seedByPoint();

    // Intersect phase helpers.
    void sweep();
    // The new edges of the sweep by the vertex they start at (as merged so far), so that a new
    // edge finds the pairs already at its vertex without walking its face's whole list.
    void indexNewEdge(Edge* e);
    void mergeNewEdgeIndex(const Vertex* from, const Vertex* into);
    const std::vector<Edge*>* newEdgesAt(const Vertex* v) const;
    void redirectMergedVertices();
    IntersectionPoint* newPoint();

    // Assembly helpers.
    void assembleFace(Face* f);
    // After a failure part-way through a cut face: what of it is not in the result yet goes
    // to the leftovers; oldLoop is its loop of old edges only when that is not done yet.
    void abandonPartlyAssembled(Face* f, Edge* oldLoop);
    // length: the loop's, when a walk of it has found it closed already; -1 to check here.
    void dropLoop(Edge* start, int length = -1);
    void keepLoop(Edge* start, Face* into, int length = -1);
    void moveVertices(Body& from);
    void moveGeometry(Body& from);

    Body* operands_[2];
    Body* result_;
    Face* sentinel_;
    Face* active_[2];
    Face* queueHead_;
    Face* queueTail_;
    Face* ring_;
    Interval3d commonBox_;
    Face* sectionFace_;
    std::vector<Face*> faces_[2];
    // From the end of prepare until the assembly takes over, the faces of both operands live
    // only in the engine's lists.
    bool holdsFaces_;
    // Every partner ring of both operands runs as often one way as the other (closed shells):
    // the result must then be so too.
    bool balancedOperands_;
    double operandVolumes_[2] = {0.0, 0.0};
    bool resultChecked_ = false;
    bool resultTurned_ = false;
    // A's faces far from B stand for the faces of -A without having been turned round.
    bool deferredTurn_ = false;
    double resultSixVolume_ = 0.0;
    void addFanVolume(const std::vector<Point3d>& corners, bool turned);
    static void addFan(double& sum, const std::vector<const Point3d*>& corners, bool turned);
    template <class Corner>
    static void fanSum(double& sum, const std::vector<Corner>& corners, bool turned);
    // The corners of the loop the assembly checks, kept with their room from loop to loop.
    std::vector<Point3d> corners_;
    // Six times the volume f's loop encloses with the origin, summed as addFan does.
    static double loopSixVolume(const Face* f, bool turned);
    // Turns f round as Face::turn(-1) does (its loop known to close) and returns what
    // loopSixVolume(f, false) gives for the loop as it stood, summed in the same walk.
    static double turnSummingVolume(Face* f);
    // The result's volume is summed only over the faces the operation reached, plus
    // changeSixVolume_ for A's far faces (A known sound, its far faces kept).
    bool volumeByChange_ = false;
    double changeSixVolume_ = 0.0;
    // The edges that stand for the seams of the result, from the assembly to the finish.
    std::vector<Edge*> seams_;
    // How many of A's faces were culled as far from B.
    size_t farFacesOfA_ = 0;
    // The old loop of the face being spliced, reused from face to face.
    std::vector<Edge*> oldLoop_;
    // The ring being split, reused from split to split.
    std::vector<Edge*> splitRing_;
    // The bridging's lists of the components of a face, reused with their room from face to
    // face.
    std::vector<std::vector<Edge*>> bridgeComponents_;
    // The result faces the turn of the result turns round, in list order, each with its
    // loop's length when the assembly found it closed with consistent links, else -1. The
    // assembly notes them (and takes the deferred mark off the others) as it walks the result.
    std::vector<std::pair<Face*, int>> facesToTurn_;
    void noteTurn(Face* f, int length);
    // Where far faces of A are passed over (volumeByChange_), the result faces that may hold
    // a bridge after the finish, in list order: those the assembly checked, and far faces of
    // A with a bridge of their own.
    std::vector<Face*> bridgeCandidates_;
    std::vector<Face*> facesWithBridges_;
    // Some vertex was merged into another during the sweep (its tag forwards to it).
    bool verticesMerged_;

    // The stretches of f's loop when it is long enough for a face pair to skip the stretches
    // that lie wholly on one side of the other plane; null for a short or broken loop. During
    // the sweep loops only grow by splits on their own segments, which stay in the boxes.
    const LoopRuns* loopRuns(Face* f);

    // Distance and sign buffers of the face pairs, with the loop edge each entry stands for:
    // grown as needed, released after the sweep.
    std::vector<double> distances_;
    std::vector<int> signs_;
    std::vector<Edge*> pairEdges_;
    // Dropped whenever a vertex is merged into another, which may move an edge's start.
    std::unordered_map<const Face*, LoopRuns> loopRuns_;
    // The parts of the loop being gathered, before their number is known; kept from loop to
    // loop so that each loop's parts are copied once, at their final size.
    std::vector<LoopRun> partScratch_;
    std::unordered_map<const Vertex*, std::vector<Edge*>> newEdgesAt_;
    // Intersection points, reused from pair to pair.
    std::vector<std::unique_ptr<IntersectionPoint>> pointPool_;
    size_t pointsUsed_;

    // A pair of new edges between its creation and its entry in the face's list, so that a
    // failure in between does not lose it.
    Edge* unlisted_[2];

    Leftovers leftovers_;

    friend class FacePairIntersection;
    // Lets the tests drive single steps on hand-made loops.
    friend struct BooleanEngineProbe;
    // The interference query shares the work area: its lists, common box and buffers.
    friend class InterferenceQuery;
};

}  // namespace Facetron

#endif
