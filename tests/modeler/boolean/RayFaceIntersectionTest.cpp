/*
 * Tests rayFaceTest, which classifies a ray against one face as a hit on the face, an edge or a
 * vertex, a start on one of these, a miss, or an undecided case. The LFace fixture shoots at a
 * notched L-shaped face and checks the reported entity and distance. The Boolean-mode test
 * intersects two overlapping boxes and probes a cut top face before and after its new edges are
 * spliced, then abandons and resets the shared engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/boolean/RayFaceIntersection.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/RayBodyIntersection.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BooleanTestSupport.h"

namespace Facetron {
namespace {

// The region box passed to each call; it holds the whole face, so no case here is rejected by the
// box test alone.
const Interval3d kEverywhere(Point3d(-100, -100, -100), Point3d(100, 100, 100));

// An L-shaped face in the plane z = 0, counter-clockwise seen from above.
struct LFace : testing::Test {
    LFace() {
        const Point3d p[6] = {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 1, 0),
                              Point3d(1, 1, 0), Point3d(1, 2, 0), Point3d(0, 2, 0)};
        face = new Face(p, 6, 0, false, &body, nullptr);
    }
    // Maps an undecided result to -1 so it can never equal a real kind. It keeps the entity and
    // distance for the checks that follow. The default nearest of 1e30 acts as no bound.
    int shoot(const Point3d& origin, const Vector3d& dir, double nearest = 1e30) {
        const RayFaceHit hit = rayFaceTest(origin, dir, face, kEverywhere, gEpsAbs, nearest, false);
        entity = hit.entity;
        distance = hit.distance;
        return hit.undecided ? -1 : hit.kind;
    }
    // Walks the loop once along next from its head and returns the edge that starts at p, or
    // nullptr. Edge and vertex hits are expected to report the edge starting at that point.
    Edge* edgeFrom(const Point3d& p) const {
        Edge* e = face->edgeLoop();
        do {
            if (e->vertex()->point().isEqual(p)) {
                return e;
            }
            e = e->next();
        } while (e != face->edgeLoop());
        return nullptr;
    }
    Body body;
    Face* face;
    Entity* entity = nullptr;
    double distance = -1.0;
};

TEST_F(LFace, HitsInsideTheFace) {
    EXPECT_EQ(shoot(Point3d(0.5, 0.5, 3), Vector3d(0, 0, -1)), eRayHitsFace);
    EXPECT_EQ(entity, face);
    EXPECT_DOUBLE_EQ(distance, 3.0);
    // Oblique ray, and from below.
    EXPECT_EQ(shoot(Point3d(0.5, 1.5, -1), Vector3d(0, 0, 2)), eRayHitsFace);
    // The direction has length 2 and the plane is reached at parameter 0.5, so a distance of 1.0
    // shows distance is a length along the ray.
    EXPECT_DOUBLE_EQ(distance, 1.0);
}

TEST_F(LFace, Misses) {
    // (1.5, 1.5) lies in the notch, where x > 1 and y > 1, outside the L.
    EXPECT_EQ(shoot(Point3d(1.5, 1.5, 1), Vector3d(0, 0, -1)), eRayMisses);  // the notch
    EXPECT_EQ(shoot(Point3d(0.5, 0.5, 1), Vector3d(0, 0, 1)), eRayMisses);   // behind
    EXPECT_EQ(shoot(Point3d(0.5, 0.5, 1), Vector3d(1, 0, 0)), eRayMisses);   // parallel
    // This ray reaches z = 0 only about 5e10 along x, far from the face.
    EXPECT_EQ(shoot(Point3d(0.5, 0.5, 1), Vector3d(1, 0, 1e-11)), eRayMisses);
    EXPECT_EQ(shoot(Point3d(0.5, 0.5, 3), Vector3d(0, 0, -1), 3.0), eRayMisses);  // not nearer
    // (5, 5) is inside kEverywhere but outside the face.
    EXPECT_EQ(shoot(Point3d(5, 5, 1), Vector3d(0, 0, -1)), eRayMisses);           // beyond the box
    const Interval3d elsewhere(Point3d(10, 10, 10), Point3d(11, 11, 11));
    EXPECT_EQ(
        rayFaceTest(Point3d(0.5, 0.5, 1), Vector3d(0, 0, -1), face, elsewhere, gEpsAbs, 1e30, false)
            .kind,
        eRayMisses);
}

TEST_F(LFace, StartsInThePlane) {
    // An origin half a tolerance above the plane counts as on the face, at distance 0.
    EXPECT_EQ(shoot(Point3d(0.5, 0.5, 0.5 * gEpsAbs), Vector3d(1, 1, 1)), eRayStartsOnFace);
    EXPECT_EQ(entity, face);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(shoot(Point3d(1.5, 0, 0), Vector3d(0, 0, 1)), eRayStartsOnEdge);
    EXPECT_EQ(entity, edgeFrom(Point3d(0, 0, 0)));
    EXPECT_EQ(shoot(Point3d(1, 1, 0), Vector3d(0, 0, 1)), eRayStartsOnVertex);
    EXPECT_EQ(entity, edgeFrom(Point3d(1, 1, 0)));
    // This origin is in the plane but inside the notch, so it misses.
    EXPECT_EQ(shoot(Point3d(1.5, 1.5, 0), Vector3d(0, 0, 1)), eRayMisses);
}

TEST_F(LFace, HitsEdgesAndVertices) {
    EXPECT_EQ(shoot(Point3d(2, 0.5, 1), Vector3d(0, 0, -1)), eRayHitsEdge);
    EXPECT_EQ(entity, edgeFrom(Point3d(2, 0, 0)));
    EXPECT_DOUBLE_EQ(distance, 1.0);
    // (1.5, 1) lies on the edge from (2, 1) to (1, 1).
    EXPECT_EQ(shoot(Point3d(1.5, 1, 1), Vector3d(0, 0, -1)), eRayHitsEdge);
    EXPECT_EQ(entity, edgeFrom(Point3d(2, 1, 0)));
    for (const Point3d& corner : {Point3d(0, 0, 0), Point3d(2, 1, 0), Point3d(1, 2, 0)}) {
        EXPECT_EQ(shoot(corner + Vector3d(0, 0, 2), Vector3d(0, 0, -1)), eRayHitsVertex);
        EXPECT_EQ(entity, edgeFrom(corner));
    }
}

// A point on the line of a horizontal edge but beyond its end is no point of that edge: the
// count is retried in a turned frame instead.
TEST_F(LFace, PointOnTheLineOfAnEdgeBeyondItsEnd) {
    // (0.5, 1) lies on the line y = 1 of the edge from (2, 1) to (1, 1), but beyond x = 1.
    EXPECT_EQ(shoot(Point3d(0.5, 1, 1), Vector3d(0, 0, -1)), eRayHitsFace);
    EXPECT_EQ(entity, face);
}

// In Boolean mode a face being cut is still tested as its whole former region, new edges
// included, before and after they are spliced in.
TEST(RayFaceBooleanMode, CutFaceKeepsItsRegion) {
    // The boxes overlap in [1, 2]^3, so b cuts A's top face at z = 2.
    Body a = booltest::box(0, 0, 0, 2, 2, 2);
    Body b = booltest::box(1, 1, 1, 3, 3, 3);
    BooleanEngine& engine = BooleanEngine::instance();
    engine.reset();
    engine.prepare(a, b);
    engine.intersect();
    Face* top = nullptr;
    for (Face* f : engine.faces(0)) {
        // Picks an upward face of operand 0 that carries new edges; when several match, the last
        // one is kept.
        if (f->plane().normal.isEqual(Vector3d::kZDir) && firstNewEdge(f) != nullptr) {
            top = f;
        }
    }
    ASSERT_NE(top, nullptr);
    for (bool spliced : {false, true}) {
        if (spliced) {
            engine.spliceNewEdges(top);
        }
        auto shoot = [&](const Point3d& from) {
            return rayFaceTest(from, Vector3d(0, 0, -1), top, kEverywhere, gEpsAbs, 1e30, true);
        };
        EXPECT_EQ(shoot(Point3d(0.5, 0.5, 3)).kind, eRayHitsFace);
        EXPECT_EQ(shoot(Point3d(1.5, 1.5, 3)).kind, eRayHitsFace);
        // On a new edge of the cut.
        const RayFaceHit onCut = shoot(Point3d(1.5, 1, 3));
        EXPECT_EQ(onCut.kind, eRayHitsEdge);
        ASSERT_NE(onCut.entity, nullptr);
        EXPECT_TRUE(isNewEdge(static_cast<Edge*>(onCut.entity)));
    }
    engine.abandon(a, b);
    engine.reset();
}

}  // namespace
}  // namespace Facetron
