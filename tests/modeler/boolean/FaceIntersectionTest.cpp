#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/boolean/SectorContainment.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BooleanTestSupport.h"

namespace Facetron {
namespace {

using booltest::box;

int internalCode(const std::function<void()>& f) {
    try {
        f();
    } catch (ErrorCode e) {
        return e;
    }
    return 0;
}

TEST(SectorTest, CounterClockwiseSweeps) {
    const Point3d v(1, 1, 5);
    auto at = [&v](double x, double y) { return v + Vector3d(x, y, 0); };
    const Vector3d up = Vector3d::kZDir;
    struct Case {
        double u[2], w[2], t[2];
        bool inside;
    };
    const Case cases[] = {
        {{1, 0}, {1, 1}, {0, 1}, true},     // a quarter turn
        {{1, 0}, {-1, -1}, {0, 1}, false},  // behind it
        {{1, 0}, {1, -1}, {0, 1}, false},
        {{0, 1}, {-1, -1}, {1, 0}, true},  // three quarters
        {{0, 1}, {1, 1}, {1, 0}, false},
        {{1, 0}, {-1, 0.1}, {-1, 0}, true},  // just under half a turn
        {{1, 0}, {1, 0}, {0, 1}, false},     // on the boundary: not strictly inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sectorTest(at(c.u[0], c.u[1]), v, at(c.w[0], c.w[1]), at(c.t[0], c.t[1]), up),
                  c.inside);
        // Seen from the other side the sweep turns the other way.
        EXPECT_EQ(sectorTest(at(c.t[0], c.t[1]), v, at(c.w[0], c.w[1]), at(c.u[0], c.u[1]), -up),
                  c.inside);
    }
    EXPECT_EQ(internalCode([&] { sectorTest(v, v, at(1, 0), at(0, 1), up); }), 1001);
    EXPECT_EQ(internalCode([&] { sectorTest(at(1, 0), v, at(0, 1e-11), at(0, 1), up); }), 1001);
    EXPECT_STREQ(lastInternalSite(), "sector test");
}

// Runs the engine's preparation on two bodies and gives access to their faces.
class PairFixture : public testing::Test {
protected:
    void prepare(Body a, Body b) {
        a_ = a;
        b_ = b;
        engine().reset();
        engine().prepare(a_, b_);
    }
    ~PairFixture() override {
        engine().abandon(a_, b_);
        engine().reset();
    }
    static BooleanEngine& engine() { return BooleanEngine::instance(); }
    Face* faceOf(int x, const Vector3d& normal, double d) const {
        for (Face* f : engine().faces(x)) {
            if (f->plane().normal.isEqual(normal, 1e-20) && std::fabs(f->plane().d - d) < 1e-9) {
                return f;
            }
        }
        return nullptr;
    }
    static std::vector<Edge*> newEdges(const Face* f) {
        std::vector<Edge*> edges;
        for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
            edges.push_back(e);
        }
        return edges;
    }
    static int ringSize(const Edge* e) { return checkedRingLength(e); }
    Body a_, b_;
};

TEST_F(PairFixture, ParallelFacesAreNeverIntersected) {
    prepare(box(0, 0, 0, 2, 2, 1), box(1, 1, 1, 3, 3, 2));
    Face* const top = faceOf(0, Vector3d::kZDir, -1);
    Face* const bottom = faceOf(1, -Vector3d::kZDir, 1);
    ASSERT_TRUE(top && bottom);
    const int vertices = a_.vertexCount();
    engine().intersectFacePair(top, bottom);
    EXPECT_TRUE(newEdges(top).empty());
    EXPECT_TRUE(newEdges(bottom).empty());
    EXPECT_EQ(a_.vertexCount(), vertices);
}

TEST_F(PairFixture, FacesOnOneSideOfTheOtherPlaneMeetNothing) {
    prepare(box(0, 0, 0, 2, 2, 2), box(1, 1, 3, 3, 3, 4));
    Face* const top = faceOf(0, Vector3d::kZDir, -2);
    Face* const side = faceOf(1, -Vector3d::kXDir, 1);
    engine().intersectFacePair(top, side);
    EXPECT_TRUE(newEdges(top).empty());
    EXPECT_TRUE(newEdges(side).empty());
}

// B's side x = 1 crosses A's top z = 2 over y in [1, 2]: B's vertical edge is split where it
// pierces A's top, A's top edge y = 2 where B's face crosses it; both faces get a pair of new
// edges on one ring of four along the intersection.
TEST_F(PairFixture, CrossingFacesShareANewRing) {
    prepare(box(0, 0, 0, 2, 2, 2), box(1, 1, 1, 3, 3, 3));
    Face* const top = faceOf(0, Vector3d::kZDir, -2);
    Face* const side = faceOf(1, -Vector3d::kXDir, 1);
    ASSERT_TRUE(top && side);
    const int topEdges = top->edgeCount();
    const int sideEdges = side->edgeCount();
    const int vertices = a_.vertexCount();
    engine().intersectFacePair(top, side);
    EXPECT_EQ(a_.vertexCount(), vertices + 2);
    EXPECT_EQ(top->edgeCount(), topEdges + 1);  // split old loop, new edges not spliced
    EXPECT_EQ(side->edgeCount(), sideEdges + 1);
    const std::vector<Edge*> inTop = newEdges(top);
    const std::vector<Edge*> inSide = newEdges(side);
    ASSERT_EQ(inTop.size(), 2u);
    ASSERT_EQ(inSide.size(), 2u);
    EXPECT_EQ(ringSize(inTop[0]), 4);
    for (const Edge* e : {inTop[0], inTop[1], inSide[0], inSide[1]}) {
        EXPECT_TRUE(e->isFlagOn(kEdgeNew | kEdgeOnIntersection));
        EXPECT_TRUE(inTop[0]->hasPartner(e));
        EXPECT_EQ(e->face()->flags() & kFaceTouched, kFaceTouched);
    }
    const Point3d ends[2] = {inTop[0]->vertex()->point(), inTop[1]->vertex()->point()};
    EXPECT_TRUE((ends[0].isEqual(Point3d(1, 1, 2)) && ends[1].isEqual(Point3d(1, 2, 2))) ||
                (ends[1].isEqual(Point3d(1, 1, 2)) && ends[0].isEqual(Point3d(1, 2, 2))));
    EXPECT_TRUE(top->isFlagOn(kFaceLoopsConnected));
}

// A thin blade through the middle of A's top leaves a loop of two new edges on its own.
TEST_F(PairFixture, BladeThroughTheMiddleLeavesALoopOfItsOwn) {
    prepare(box(0, 0, 0, 2, 2, 2), box(0.5, 0.9, 1, 1.5, 1.1, 3));
    Face* const top = faceOf(0, Vector3d::kZDir, -2);
    Face* const side = faceOf(1, -Vector3d::kYDir, 0.9);
    engine().intersectFacePair(top, side);
    const std::vector<Edge*> inTop = newEdges(top);
    ASSERT_EQ(inTop.size(), 2u);
    EXPECT_EQ(inTop[0]->next(), inTop[1]);
    EXPECT_EQ(inTop[1]->next(), inTop[0]);
    EXPECT_FALSE(top->isFlagOn(kFaceLoopsConnected));
}

// B's bottom edge lies in A's top face: only A gets new edges; their ring takes in B's edge
// and its partner.
TEST_F(PairFixture, EdgeLyingInTheOtherFaceAddsNoEdgeAlongItself) {
    prepare(box(0, 0, 0, 2, 2, 2), box(0.5, 0.5, 2, 1.5, 1.5, 3));
    Face* const top = faceOf(0, Vector3d::kZDir, -2);
    Face* const side = faceOf(1, -Vector3d::kXDir, 0.5);
    const int sideEdges = side->edgeCount();
    engine().intersectFacePair(top, side);
    EXPECT_EQ(newEdges(top).size(), 2u);
    EXPECT_TRUE(newEdges(side).empty());
    EXPECT_EQ(side->edgeCount(), sideEdges);
    EXPECT_EQ(ringSize(newEdges(top)[0]), 4);
}

// A's top edge at y = 2 runs along B's side y = 2 past B's corner: it is split where B's
// boundary ends.
TEST_F(PairFixture, CollinearEdgesAreSplitWhereTheOtherBoundaryPasses) {
    prepare(box(0, 0, 0, 2, 2, 2), box(1, 2, 1, 3, 3, 3));
    Face* const top = faceOf(0, Vector3d::kZDir, -2);
    Face* const side = faceOf(1, -Vector3d::kYDir, 2);
    const int topEdges = top->edgeCount();
    engine().intersectFacePair(top, side);
    EXPECT_EQ(top->edgeCount(), topEdges + 1);
    EXPECT_TRUE(newEdges(top).empty());
    bool split = false;
    Edge* e = top->edgeLoop();
    do {
        split = split || e->vertex()->point().isEqual(Point3d(1, 2, 2));
        e = e->next();
    } while (e != top->edgeLoop());
    EXPECT_TRUE(split);
}

TEST_F(PairFixture, SplittingARingPairsTheHalves) {
    prepare(box(0, 0, 0, 2, 2, 2), box(5, 5, 5, 6, 6, 6));
    Face* const top = faceOf(0, Vector3d::kZDir, -2);
    Edge* const e = top->edgeLoop();
    const Point3d s = e->vertex()->point();
    const Point3d t = e->next()->vertex()->point();
    Vertex* const mid = new Vertex(s + (t - s) * 0.5, &a_);
    engine().splitEdgeRing(e, mid);
    Edge* const half = e->next();
    EXPECT_EQ(half->vertex(), mid);
    for (Edge* h : {e, half}) {
        ASSERT_TRUE(h->isManifold());
        Edge* const p = h->partner();
        EXPECT_EQ(p->vertex(), h->next()->vertex());
        EXPECT_EQ(p->next()->vertex(), h->vertex());
    }
}

// After the pairs of two overlapping boxes are intersected, each loop of A's cut top is
// classified at its intersection edges as inside or outside B, as its points show.
TEST_F(PairFixture, LoopsAreClassifiedAtTheIntersection) {
    prepare(box(0, 0, 0, 2, 2, 2), box(1, 1, 1, 3, 3, 3));
    engine().intersect();
    Face* const top = faceOf(0, Vector3d::kZDir, -2);
    engine().spliceNewEdges(top);
    int inside = 0, outside = 0;
    for (Edge* e : newEdges(top)) {
        const unsigned mark = engine().classifyLoopAt(e);
        Point3d sum(0, 0, 0);
        int n = 0;
        Edge* r = e;
        do {
            sum += r->vertex()->point().toVector3d();
            ++n;
            r = r->next();
        } while (r != e);
        const Point3d c(sum.x / n, sum.y / n, sum.z / n);
        const bool inB = c.x > 1 && c.y > 1;
        EXPECT_EQ(mark, inB ? kEdgeInside : kEdgeOutside);
        (inB ? inside : outside)++;
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

// Coplanar faces of the other operand classify the loop as on it, with or against it.
TEST_F(PairFixture, CoplanarLoopsAreOnTheOtherOperand) {
    prepare(box(0, 0, 0, 2, 2, 2), box(1, 1, 1, 3, 3, 2));
    engine().intersect();
    Face* const top = faceOf(0, Vector3d::kZDir, -2);
    engine().spliceNewEdges(top);
    bool onSame = false;
    for (Edge* e : newEdges(top)) {
        onSame = onSame || engine().classifyLoopAt(e) == kEdgeOnSame;
    }
    EXPECT_TRUE(onSame);
}

// Two faces with 20,002 vertices together: the distance buffers grow.
TEST_F(PairFixture, LargeFacesAreIntersected) {
    const int n = 10001;
    prepare(Body::cylinder(Line3d(Point3d(0, 0, -1), Vector3d(0, 0, 2)), 1.0, n),
            Body::cylinder(Line3d(Point3d(0, 0, 1), Vector3d(2, 0, 0)), 1.0, n));
    Face* const cap = faceOf(0, Vector3d::kZDir, -1);
    Face* const end = faceOf(1, -Vector3d::kXDir, 0);
    ASSERT_TRUE(cap && end);
    ASSERT_EQ(cap->edgeCount() + end->edgeCount(), 2 * n);
    engine().intersectFacePair(cap, end);
    EXPECT_EQ(newEdges(cap).size(), 2u);
    EXPECT_EQ(newEdges(end).size(), 2u);
}

}  // namespace
}  // namespace Facetron
