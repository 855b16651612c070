#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodySearch.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/Polyhedron.h"

namespace Facetron {
namespace {

// Two unit cubes stacked along z, as a union leaves them: each side of the 1 x 1 x 2 column
// is split along z = 1 into two faces. Bridge flags are set.
Body stackedCubes() {
    Body b = polyhedron({{0, 0, 0},
                         {1, 0, 0},
                         {1, 1, 0},
                         {0, 1, 0},
                         {0, 0, 1},
                         {1, 0, 1},
                         {1, 1, 1},
                         {0, 1, 1},
                         {0, 0, 2},
                         {1, 0, 2},
                         {1, 1, 2},
                         {0, 1, 2}},
                        {{0, 3, 2, 1},
                         {8, 9, 10, 11},
                         {0, 1, 5, 4},
                         {4, 5, 9, 8},
                         {1, 2, 6, 5},
                         {5, 6, 10, 9},
                         {2, 3, 7, 6},
                         {6, 7, 11, 10},
                         {3, 0, 4, 7},
                         {7, 4, 8, 11}});
    b.setAEFAndBEFFlags();
    return b;
}

// The box [0,2] x [0,2] x [0,1] whose top is an L-shaped face and the square [1,2] x [1,2]
// beside it; the two share the edges meeting at the inner corner (1,1,1). The sides through
// (2,1,1) and (1,2,1) carry those points as extra collinear vertices. faces[1] is the square.
Body notchedTop(std::vector<Face*>* faces = nullptr) {
    Body b = polyhedron({{0, 0, 0},
                         {2, 0, 0},
                         {2, 2, 0},
                         {0, 2, 0},
                         {0, 0, 1},
                         {2, 0, 1},
                         {2, 2, 1},
                         {0, 2, 1},
                         {2, 1, 1},
                         {1, 2, 1},
                         {1, 1, 1}},
                        {{4, 5, 8, 10, 9, 7},
                         {10, 8, 6, 9},
                         {0, 3, 2, 1},
                         {0, 1, 5, 4},
                         {1, 2, 6, 8, 5},
                         {2, 3, 7, 9, 6},
                         {3, 0, 4, 7}},
                        faces);
    b.setAEFAndBEFFlags();
    return b;
}

struct Mass {
    double area, volume;
    Point3d centroid, moments, products;
};

Mass massOf(const Body& b) {
    Mass m;
    b.massProperties(m.area, m.volume, m.centroid, m.moments, m.products);
    return m;
}

void expectSameMass(const Mass& a, const Mass& b) {
    EXPECT_NEAR(a.area, b.area, 1e-12);
    EXPECT_NEAR(a.volume, b.volume, 1e-12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.centroid[i], b.centroid[i], 1e-12);
        EXPECT_NEAR(a.moments[i], b.moments[i], 1e-12);
        EXPECT_NEAR(a.products[i], b.products[i], 1e-12);
    }
}

bool hasVertexAt(const Body& b, const Point3d& p) {
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        if (v->point().distSqrd(p) < 1e-18) {
            return true;
        }
    }
    return false;
}

Face* faceWithNormal(const Body& body, const Vector3d& n) {
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f->plane().normal.distSqrd(n) < 1e-12) {
            return f;
        }
    }
    return nullptr;
}

// The box [0,1]^3 with its top cut along a diagonal into two triangles.
Body boxWithSplitTop() {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    Face* const top = faceWithNormal(b, Vector3d(0, 0, 1));
    Edge* const e = top->edgeLoop();
    top->split(e, e->next()->next(), &b);
    return b;
}

struct Counts {
    int faces, halfEdges, vertices;
};

void expectCounts(const Body& b, const Counts& c) {
    EXPECT_EQ(b.faceCount(), c.faces);
    EXPECT_EQ(b.edgeCount(), c.halfEdges);
    EXPECT_EQ(b.vertexCount(), c.vertices);
}

TEST(MergeCoplanarEntitiesTest, SeamsInsideFlatRegionsDisappear) {
    struct Case {
        const char* name;
        Body (*make)();
        Counts before, after;
    };
    const Case cases[] = {
        {"split top",
         [] {
             Body b = boxWithSplitTop();
             b.setAEFAndBEFFlags();
             return b;
         },
         {7, 26, 8},
         {6, 24, 8}},
        {"stacked cubes", stackedCubes, {10, 40, 12}, {6, 24, 8}},
        {"notched top", [] { return notchedTop(); }, {7, 32, 11}, {6, 24, 8}},
        {"broken edge",
         [] {
             Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
             breakEdge(b, Point3d(0.25, 0, 0));
             breakEdge(b, Point3d(1, 1, 0.5));
             return b;
         },
         {6, 28, 10},
         {6, 24, 8}},
        {"nothing to do",
         [] { return Body::box(Point3d(1, 2, 3), Vector3d(1, 2, 3)); },
         {6, 24, 8},
         {6, 24, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b = c.make();
        ASSERT_EQ(checkBody(b), "");
        expectCounts(b, c.before);
        const Mass before = massOf(b);
        b.mergeCoplanarEntities();
        EXPECT_EQ(checkBody(b), "");
        expectCounts(b, c.after);
        expectSameMass(massOf(b), before);
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            EXPECT_EQ(f->edgeCount(), 4);
        }
        // A second run finds nothing more to do.
        b.mergeCoplanarEntities();
        expectCounts(b, c.after);
    }
}

TEST(MergeCoplanarEntitiesTest, OnlyBridgePairsAreMergedAcross) {
    // Face::split makes an approximating pair; without the bridge flag it stays a seam.
    Body b = boxWithSplitTop();
    b.mergeCoplanarEntities();
    EXPECT_EQ(b.faceCount(), 7);
    EXPECT_EQ(checkBody(b), "");
}

TEST(MergeCoplanarEntitiesTest, DifferentColoursOrSurfacesAreKept) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "colour" : "surface");
        std::vector<Face*> faces;
        Body b = notchedTop(&faces);
        if (variant == 0) {
            faces[1]->setColor(static_cast<Color>(5));
        } else {
            faces[1]->setSurface(new UnspecifiedSurface(&b));
        }
        b.mergeCoplanarEntities();
        EXPECT_EQ(checkBody(b), "");
        // The two top faces stay, and with them the vertices where they meet the sides.
        expectCounts(b, {7, 32, 11});
        EXPECT_TRUE(hasVertexAt(b, Point3d(1, 1, 1)));
        EXPECT_TRUE(hasVertexAt(b, Point3d(2, 1, 1)));
    }
}

TEST(MergeCoplanarEntitiesTest, FacesTurnedAwayFromEachOtherAreKept) {
    // A lamina: the face and its reversed partner share every edge but face opposite ways.
    Body b;
    const Point3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    new Face(square, 4, 2, false, &b, nullptr);
    b.setAEFAndBEFFlags();
    b.mergeCoplanarEntities();
    expectCounts(b, {2, 8, 4});
}

TEST(MergeCoplanarEntitiesTest, SpikesAreCutOff) {
    const std::vector<Point3d> points = {{0, 0, 0}, {1, 0, 0},  {1, 1, 0},
                                         {0, 1, 0}, {-1, 2, 0}, {-2, 3, 0}};
    struct Case {
        const char* name;
        std::vector<int> loop;
        int edgesAfter, verticesAfter;
    };
    const Case cases[] = {
        {"one spike", {0, 1, 2, 3, 4, 3}, 4, 5},
        // Once the outer tip is gone, the inner vertex becomes a tip itself.
        {"spike of two segments", {0, 1, 2, 3, 4, 5, 4, 3}, 4, 4},
        // Nothing but spikes: cutting them would leave no face.
        {"only a spike", {0, 1, 0, 2}, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b = polyhedron(points, {c.loop});
        const double area = b.faceList()->area();
        b.mergeCoplanarEntities();
        EXPECT_EQ(b.faceCount(), 1);
        EXPECT_EQ(b.edgeCount(), c.edgesAfter);
        // Only vertices that lost their edges go; unused ones are not this clean-up's business.
        EXPECT_EQ(b.vertexCount(), c.verticesAfter);
        EXPECT_NEAR(b.faceList()->area(), area, 1e-12);
    }
}

TEST(MergeCoplanarEntitiesTest, BridgeToAHoleInsideOneFaceIsKept) {
    Body b;
    const Point3d outer[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const Point3d inner[4] = {{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
    Face* const f = new Face(outer, 4, 0, false, &b, nullptr);
    Face* const hole = new Face(inner, 4, 0, false, &b, nullptr);
    f->edgeLoop()->mergeLoopsAddBridgeEdge(hole->edgeLoop());
    hole->setFlagOn(0x1000);
    b.deleteMarkedFaces(0x1000);
    ASSERT_EQ(f->edgeCount(), 10);
    b.mergeCoplanarEntities();
    expectCounts(b, {1, 10, 8});
    EXPECT_NEAR(f->area(), 12.0, 1e-12);
    BodyCheckOptions open;
    open.closed = false;
    EXPECT_EQ(checkBody(b, open), "");
}

TEST(MergeCoplanarEntitiesTest, CollinearEdgesWithDifferentCurvesOrColoursAreKept) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
        Edge* const e = breakEdge(b, Point3d(0.5, 0, 0));
        ASSERT_NE(e, nullptr);
        if (variant == 0) {
            e->setCurve(new UnspecifiedCurve(&b), true);
        } else if (variant == 1) {
            e->setColor(static_cast<Color>(7), true);
        } else {
            e->setColor(static_cast<Color>(7), false);
        }
        b.mergeCoplanarEntities();
        EXPECT_EQ(checkBody(b), "");
        expectCounts(b, {6, 26, 9});
        EXPECT_EQ(b.curveCount(), variant == 0 ? 1 : 0);
    }
}

TEST(MergeCoplanarEntitiesTest, UnusedCurvesAreDropped) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    new UnspecifiedCurve(&b);
    Curve* const used = new UnspecifiedCurve(&b);
    new UnspecifiedCurve(&b);
    b.faceList()->edgeLoop()->setCurve(used, true);
    b.mergeCoplanarEntities();
    ASSERT_EQ(b.curveCount(), 1);
    EXPECT_EQ(b.curveList(), used);
    EXPECT_EQ(checkBody(b), "");
}

TEST(MergeCoplanarEntitiesTest, MergedFaceIsNoLongerKnownConvex) {
    // Two convex rectangles side by side make an L-shaped top that is not convex.
    Body b = notchedTop();
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        f->setFlagOn(kFaceConvexFlag);
    }
    b.mergeCoplanarEntities();
    const Face* top = faceWithNormal(b, Vector3d(0, 0, 1));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isFlagOff(kFaceConvexFlag));
    const Face* bottom = faceWithNormal(b, Vector3d(0, 0, -1));
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(bottom->isFlagOn(kFaceConvexFlag));
}

TEST(MergeCoplanarEntitiesTest, BrokenBodiesThrowBeforeAnythingChanges) {
    Body b = stackedCubes();
    Body other = Body::box(Point3d(5, 5, 5), Vector3d(1, 1, 1));
    Face* const f = b.faceList();
    Edge* const e = f->edgeLoop();
    Edge* const p = e->partner();

    auto expectThrow = [&](ErrorCode expected) {
        try {
            b.mergeCoplanarEntities();
            ADD_FAILURE() << "no throw";
        } catch (ErrorCode code) {
            EXPECT_EQ(code, expected);
        }
        expectCounts(b, {10, 40, 12});
    };

    // A partner outside the body.
    e->setPartner(other.faceList()->edgeLoop());
    expectThrow(eBadInput);
    e->setPartner(p);

    // A ring that does not come back.
    p->setPartner(p);
    expectThrow(eBadInput);
    p->setPartner(e);

    // A loop whose prev links disagree.
    Edge* const before = e->prev();
    e->setPrev(e->next());
    expectThrow(eBadInput);
    e->setPrev(before);

    // A vertex of another body, and no vertex at all.
    Vertex* const v = e->vertex();
    e->setVertex(other.vertexList());
    expectThrow(eBadInput);
    e->setVertex(nullptr);
    expectThrow(eVertexPointerIsNull);
    e->setVertex(v);

    // A curve that is not in the body.
    Curve* const stray = new UnspecifiedCurve(&other);
    e->setCurve(stray, false);
    expectThrow(eBadInput);
    e->setCurve(nullptr, false);

    // An edge that claims another face.
    e->setFace(f->next());
    expectThrow(eBadInput);
    e->setFace(f);

    ASSERT_EQ(checkBody(b), "");
    b.mergeCoplanarEntities();
    expectCounts(b, {6, 24, 8});
}

// The clean-up leaves the body's box ready when no vertex went; whether it did or not, the box
// the body then answers is the one a fresh look at its vertices gives, bit for bit: seams
// merged and collinear vertices joined (the stacked cubes), nothing to merge (a box), spikes
// cut off (their tips lay outside the rest), and a drilled plate's chain of Boolean results.
TEST(MergeCoplanarEntitiesTest, BodyBoxAfterwardsIsTheBoxOfItsVertices) {
    auto expectFreshBox = [](Body& b) {
        const Interval3d kept = b.interval();
        b.modified();
        const Interval3d fresh = b.interval();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(kept.lower[k], fresh.lower[k]);
            EXPECT_EQ(kept.upper[k], fresh.upper[k]);
        }
    };
    {
        SCOPED_TRACE("stacked cubes");
        Body b = stackedCubes();
        // A box asked for before the clean-up must not outlive it.
        b.interval();
        b.mergeCoplanarEntities();
        expectFreshBox(b);
        EXPECT_EQ(b.vertexCount(), 8);
    }
    {
        SCOPED_TRACE("box");
        Body b = Body::box(Point3d(0.1, -2, 3), Vector3d(1.5, 2.25, 0.75));
        b.mergeCoplanarEntities();
        expectFreshBox(b);
    }
    {
        SCOPED_TRACE("spikes");
        const std::vector<Point3d> points = {{0, 0, 0}, {1, 0, 0},  {1, 1, 0},
                                             {0, 1, 0}, {-1, 2, 0}, {-2, 3, 0}};
        Body b = polyhedron(points, {{0, 1, 2, 3, 4, 5, 4, 3}});
        b.interval();
        b.mergeCoplanarEntities();
        expectFreshBox(b);
    }
    {
        SCOPED_TRACE("drilled plate");
        Body plate = Body::box(Point3d(0, 0, 0), Vector3d(40, 20, 3));
        for (int i = 0; i < 3; ++i) {
            const Line3d axis(Point3d(7.0 + 13.0 * i, 10.0, -1.0), Vector3d(0, 0, 5.0));
            plate -= Body::cylinder(axis, 2.0 + i, 12);
            expectFreshBox(plate);
        }
    }
}

TEST(MergeCoplanarEntitiesTest, EmptyBodyIsLeftAlone) {
    Body b;
    b.mergeCoplanarEntities();
    EXPECT_TRUE(b.isNull());
}

}  // namespace
}  // namespace Facetron
