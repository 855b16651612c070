/*
 * Tests Body's ownership and bookkeeping. They cover transfer on copy, assignment and product-free
 * construction, emptying through init, ownership of the triangle cache, and the cached bounding
 * interval. They also cover front insertion into the entity lists, the counts and their error on a
 * broken edge loop, the packing of hidden-line parameters into flags, and the marking of
 * approximation and bridge edges. Bodies come from unitCube or polyhedron, and each result is
 * checked with checkBody. CountingCache keeps a static count of live caches, so a test compares it
 * with its value at the start to see that replaced or dropped caches were deleted.
 */
#include <gtest/gtest.h>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/TriangleCache.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/TopologyTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

// Counts live caches so that tests see who frees them.
class CountingCache : public TriangleCache {
public:
    CountingCache() { ++live; }
    ~CountingCache() override { --live; }
    // Shared by every test in the process, so tests record it first as before instead of expecting
    // zero.
    static int live;
};
int CountingCache::live = 0;

// The state of a default body, which a body left behind by a transfer or by init must return to:
// null, no flags, no lists, no next link and no cache.
void expectEmpty(const Body& b) {
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(b.flags(), 0u);
    EXPECT_EQ(b.faceList(), nullptr);
    EXPECT_EQ(b.surfaceList(), nullptr);
    EXPECT_EQ(b.curveList(), nullptr);
    EXPECT_EQ(b.vertexList(), nullptr);
    EXPECT_EQ(b.next(), nullptr);
    EXPECT_EQ(b.triangleCache(), nullptr);
}

// Six quadrilaterals give 6 × 4 = 24 half-edges, and at 4 - 2 triangles per face, 12 triangles.
void expectCube(const Body& b) {
    EXPECT_EQ(b.vertexCount(), 8);
    EXPECT_EQ(b.faceCount(), 6);
    EXPECT_EQ(b.edgeCount(), 24);
    EXPECT_EQ(b.triangleCount(), 12);
    EXPECT_EQ(checkBody(b), "");
}

TEST(BodyTest, DefaultBodyIsEmpty) {
    const Body b;
    expectEmpty(b);
    EXPECT_FALSE(b.isNegated());
    EXPECT_EQ(b.vertexCount(), 0);
    EXPECT_EQ(b.faceCount(), 0);
    EXPECT_EQ(b.surfaceCount(), 0);
    EXPECT_EQ(b.curveCount(), 0);
    EXPECT_EQ(b.edgeCount(), 0);
    EXPECT_EQ(b.triangleCount(), 0);
    // The enlarged null box is still null.
    EXPECT_TRUE(b.interval().isNull());
}

TEST(BodyTest, CopyConstructionTransfersEverything) {
    Body a = unitCube();
    a.setFlagOn(kBodyNegatedFlag);
    const Interval3d box = a.interval();
    Body other;
    a.setNext(&other);
    auto* cache = new CountingCache;
    a.setTriangleCache(cache);
    Face* faces = a.faceList();

    // b takes the faces, flags, cached interval and cache, but not the next link; afterwards
    // neither body has one.
    Body b(a);
    expectEmpty(a);
    expectCube(b);
    EXPECT_EQ(b.faceList(), faces);
    EXPECT_TRUE(b.isNegated());
    EXPECT_TRUE(b.isFlagOn(kBodyIntervalValidFlag));
    EXPECT_TRUE(same(b.interval().lower, box.lower));
    EXPECT_EQ(b.triangleCache(), cache);
    EXPECT_EQ(b.next(), nullptr);
}

TEST(BodyTest, TransferWorksThroughConstReference) {
    Body a = unitCube();
    const Body& ref = a;
    // Even through a const reference the source is emptied, so copy construction changes its
    // argument.
    Body b(ref);
    expectEmpty(a);
    expectCube(b);
}

TEST(BodyTest, AssignmentFreesOwnContentsAndTakesOver) {
    const int before = CountingCache::live;
    Body a = unitCube();
    Body b = unitCube();
    b.setTriangleCache(new CountingCache);
    Face* faces = a.faceList();
    b = a;  // b's own cube and cache are freed (the leak checker watches)
    // The count is back to before: b's cache was deleted and a brought none.
    EXPECT_EQ(CountingCache::live, before);
    expectEmpty(a);
    expectCube(b);
    EXPECT_EQ(b.faceList(), faces);
}

TEST(BodyTest, SelfAssignmentChangesNothing) {
    Body a = unitCube();
    Face* faces = a.faceList();
    Body& alias = a;
    // Assigning a body to itself must not empty it or free its lists.
    a = alias;
    EXPECT_EQ(a.faceList(), faces);
    expectCube(a);
}

TEST(BodyTest, InitWithoutFreeingOnlyForgets) {
    Body a = unitCube();
    Face* f = a.faceList();
    Vertex* v = a.vertexList();
    // init(false) only drops the pointers. expectCube on b shows the faces and vertices were not
    // deleted, and b frees them when it ends.
    a.init(false);
    expectEmpty(a);
    // The entities still exist: hand them to another body, which frees them.
    Body b;
    b.setFaceList(f);
    b.setVertexList(v);
    expectCube(b);
}

TEST(BodyTest, InitWithFreeingEmptiesAndDropsCache) {
    const int before = CountingCache::live;
    Body a = unitCube();
    new UnspecifiedSurface(&a);
    new UnspecifiedCurve(&a);
    a.setTriangleCache(new CountingCache);
    a.setFlagOn(kBodyNegatedFlag);
    // With true, faces, vertices, the extra surface and curve and the cache are deleted, and every
    // flag, including negated, is cleared.
    a.init(true);
    expectEmpty(a);
    EXPECT_EQ(CountingCache::live, before);
    EXPECT_TRUE(a.interval().isNull());
}

TEST(BodyTest, TriangleCacheIsOwned) {
    const int before = CountingCache::live;
    {
        Body a;
        auto* c = new CountingCache;
        a.setTriangleCache(c);
        // Setting the current cache again must not delete it, or the body would keep a dangling
        // pointer.
        a.setTriangleCache(c);  // the same cache again is kept, not freed
        EXPECT_EQ(CountingCache::live, before + 1);
        a.setTriangleCache(new CountingCache);  // replacing frees the old one
        EXPECT_EQ(CountingCache::live, before + 1);
        // modified() deletes the cache as well as clearing it.
        a.modified();
        EXPECT_EQ(a.triangleCache(), nullptr);
        EXPECT_EQ(CountingCache::live, before);
        a.setTriangleCache(new CountingCache);
    }
    EXPECT_EQ(CountingCache::live, before);  // the destructor frees it too
}

TEST(BodyTest, IntervalIsCachedUntilModified) {
    std::vector<Vertex*> v;
    Body a = unitCube(&v);
    // The interval of the unit cube is widened by e on each side, so it runs from (-e, -e, -e) to
    // (1 + e, 1 + e, 1 + e).
    const double e = 10.0 * gEpsAbs;
    EXPECT_TRUE(a.isFlagOff(kBodyIntervalValidFlag));
    const Interval3d box = a.interval();
    EXPECT_TRUE(a.isFlagOn(kBodyIntervalValidFlag));
    EXPECT_TRUE(same(box.lower, Point3d(-e, -e, -e)));
    EXPECT_TRUE(same(box.upper, Point3d(1 + e, 1 + e, 1 + e)));

    // Moving vertex 6 to (2, 3, 4) doesn't clear the valid flag; only modified() makes the next
    // interval() recompute it.
    v[6]->setPoint(Point3d(2, 3, 4));
    EXPECT_TRUE(same(a.interval().upper, box.upper));  // stale until told
    a.modified();
    EXPECT_TRUE(a.isFlagOff(kBodyIntervalValidFlag));
    EXPECT_TRUE(same(a.interval().upper, Point3d(2 + e, 3 + e, 4 + e)));
}

TEST(BodyTest, AddPushesAtTheFrontAndIgnoresNull) {
    Body b;
    // Constructing an entity with a body links it in at the head, so v2, made last, comes first.
    Vertex* v1 = new Vertex(Point3d(1, 0, 0), &b);
    Vertex* v2 = new Vertex(Point3d(2, 0, 0), &b);
    b.addVertex(nullptr);
    b.addFace(nullptr);
    b.addSurface(nullptr);
    b.addCurve(nullptr);
    EXPECT_EQ(b.vertexList(), v2);
    EXPECT_EQ(v2->next(), v1);
    EXPECT_EQ(v1->next(), nullptr);

    Surface* s1 = new UnspecifiedSurface(&b);
    Surface* s2 = new UnspecifiedSurface(&b);
    Curve* c1 = new UnspecifiedCurve(&b);
    Curve* c2 = new UnspecifiedCurve(&b);
    Face* f1 = new Face(&b);
    Face* f2 = new Face(&b);
    EXPECT_EQ(b.surfaceList(), s2);
    EXPECT_EQ(s2->next(), s1);
    EXPECT_EQ(b.curveList(), c2);
    EXPECT_EQ(c2->next(), c1);
    EXPECT_EQ(b.faceList(), f2);
    EXPECT_EQ(f2->next(), f1);
    EXPECT_EQ(b.vertexCount(), 2);
    EXPECT_EQ(b.surfaceCount(), 2);
    EXPECT_EQ(b.curveCount(), 2);
    EXPECT_EQ(b.faceCount(), 2);
    EXPECT_FALSE(b.isNull());
    // Faces without edges count -2 triangles each: the plain sum over faces.
    EXPECT_EQ(b.edgeCount(), 0);
    EXPECT_EQ(b.triangleCount(), -4);
}

TEST(BodyTest, CountsThrowOnALoopThatDoesNotClose) {
    Body a = unitCube();
    // The counts walk each face loop until it comes back to its head. Cutting the first link ends
    // the walk on null, which is reported as eBadInput.
    Edge* e = a.faceList()->edgeLoop();
    Edge* saved = e->next();
    e->setNext(nullptr);
    EXPECT_THROW(a.edgeCount(), ErrorCode);
    EXPECT_THROW(a.triangleCount(), ErrorCode);
    try {
        a.edgeCount();
    } catch (ErrorCode c) {
        EXPECT_EQ(c, eBadInput);
    }
    // With the link restored the count is 24 again, so the failed walks left the structure
    // unchanged.
    e->setNext(saved);
    EXPECT_EQ(a.edgeCount(), 24);
}

TEST(BodyTest, DestructionSurvivesALoopThatNeverReturnsToItsHead) {
    // head -> x -> y -> x ...: every edge must be freed once (sanitizers watch).
    Body b;
    Face* f = new Face(&b);
    Edge* head = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    Edge* x = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    Edge* y = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    f->setEdgeLoop(head);
    head->setNext(x);
    x->setNext(y);
    y->setNext(x);
    // The walk cycles x, y, x and never reaches head. The body's destructor at the end must still
    // delete each of the three edges once.
    EXPECT_THROW(f->edgeCount(), ErrorCode);
}

// Mode 0 clears both mode bits, 1 sets only mode 1 and 2 sets only mode 2. Any other value, such
// as 3 or -1, keeps the stored bits. approx and bridge set or clear option 1 and option 2 each
// time, and other flags such as negated are left as they were.
TEST(BodyTest, HiddenLineParamsEncoding) {
    const unsigned m1 = kBodyDisplayMode1Flag, m2 = kBodyDisplayMode2Flag;
    const unsigned o1 = kBodyDisplayOption1Flag, o2 = kBodyDisplayOption2Flag;
    struct Case {
        unsigned start;
        int mode;
        bool approx, bridge;
        unsigned expected;
    };
    const Case cases[] = {
        {m1 | m2 | kBodyNegatedFlag, 0, false, false, kBodyNegatedFlag},
        {m2, 1, true, false, m1 | o1},
        {m1 | o1, 2, false, true, m2 | o2},
        {m1 | o1 | o2, 2, true, true, m2 | o1 | o2},
        {m1, 3, false, false, m1},  // unknown modes keep the stored one
        {m2 | o1, -1, false, true, m2 | o2},
        {0, 0, true, true, o1 | o2},
    };
    for (const Case& c : cases) {
        Body b;
        b.setFlags(c.start);
        b.setHiddenLineParams(static_cast<HiddenLinesDisplay>(c.mode), c.approx, c.bridge);
        EXPECT_EQ(b.flags(), c.expected) << "mode " << c.mode << " from " << c.start;
    }
}

// A cube whose top face is split along a diagonal into two coplanar triangles.
Body cubeWithSplitTop(std::vector<Vertex*>* v) {
    // Vertices 0 to 3 form the bottom and 4 to 7 the top. The top is split along 4-6 into {4, 5,
    // 6} and {4, 6, 7}.
    return polyhedron(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 3, 2, 1},
         {4, 5, 6},
         {4, 6, 7},
         {0, 1, 5, 4},
         {2, 3, 7, 6},
         {0, 4, 7, 3},
         {1, 2, 6, 5}},
        nullptr, v);
}

// Edges with the flag, counted once per manifold pair after checking both sides agree.
int flaggedPairs(const Body& b, unsigned mask) {
    // Every manifold edge is met twice, once from each face, so the total is halved.
    int n = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        do {
            EXPECT_EQ(e->isFlagOn(mask), e->partner()->isFlagOn(mask));
            n += e->isFlagOn(mask) ? 1 : 0;
            e = e->next();
        } while (e != f->edgeLoop());
    }
    return n / 2;
}

TEST(BodyTest, CoplanarPlanarFacesGetBridgeFlags) {
    std::vector<Vertex*> v;
    Body b = cubeWithSplitTop(&v);
    // Only the diagonal 4-6 joins two coplanar faces, so it is the one bridge pair. No face has a
    // surface, so nothing is marked approximate.
    b.setAEFAndBEFFlags();
    EXPECT_EQ(flaggedPairs(b, kEdgeBridgeFlag), 1);
    EXPECT_EQ(flaggedPairs(b, kEdgeApproxFlag), 0);
    EXPECT_TRUE(findEdge(b, v[4], v[6])->isBridge());
    EXPECT_EQ(checkBody(b), "");
}

TEST(BodyTest, FacetsOfOneSurfaceGetApproxFlags) {
    std::vector<Vertex*> v;
    Body b = unitCube(&v);
    Surface* s = new UnspecifiedSurface(&b);
    Surface* other = new UnspecifiedSurface(&b);
    // Front and right share one surface, back has another: only front/right is a seam.
    Edge* frontRight = findEdge(b, v[1], v[5]);
    Edge* rightBack = findEdge(b, v[2], v[6]);
    // The two faces at edge v1-v5 share s. A third face gets a different surface, so the edge it
    // shares with them stays unmarked.
    frontRight->face()->setSurface(s);
    frontRight->partner()->face()->setSurface(s);
    rightBack->partner()->face()->setSurface(other);
    b.setAEFAndBEFFlags();
    EXPECT_EQ(flaggedPairs(b, kEdgeApproxFlag), 1);
    EXPECT_TRUE(frontRight->isApprox());
    EXPECT_EQ(flaggedPairs(b, kEdgeBridgeFlag), 0);
    EXPECT_EQ(checkBody(b), "");
}

TEST(BodyTest, FlagSettingNeverClears) {
    std::vector<Vertex*> v;
    Body b = unitCube(&v);
    Edge* e = findEdge(b, v[0], v[1]);
    e->setFlagOn(kEdgeApproxFlag);
    e->partner()->setFlagOn(kEdgeBridgeFlag);
    // A plain cube edge would get neither flag, so the flags that survive show the call only adds
    // flags.
    b.setAEFAndBEFFlags();
    EXPECT_TRUE(e->isApprox());
    EXPECT_TRUE(e->partner()->isBridge());
}

}  // namespace
}  // namespace Facetron
