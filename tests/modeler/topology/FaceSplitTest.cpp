/*
 * Tests splitting a face in two along a diagonal. The fixture builds a hexagonal face and its back
 * face in a fresh body, so the body starts with two faces, and keeps the six edges of the front
 * face in out. The first test splits between out[1] and out[4] and checks the two loops, the new
 * pair of diagonal edges and the recomputed geometry. The second test checks that bad edge
 * arguments throw and leave the body unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/PolygonTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using polygon_test::loopPoints;
using polygon_test::sameCycle;

// A convex hexagon in z = 0 with shoelace area 6; the diagonal from point 1 to point 4 cuts it
// into two quadrilaterals of area 3 each.
const std::vector<Point3d> kHexagon = {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(3, 1, 0),
                                       Point3d(2, 2, 0), Point3d(0, 2, 0), Point3d(-1, 1, 0)};

struct SplitFixture : testing::Test {
    void SetUp() override {
        const Color saved = gDefaultColor;
        // The default is restored before any split runs, so the later checks that the new face and
        // its diagonals have colour 5 show that the split does not read the current default.
        gDefaultColor = static_cast<Color>(5);
        face = new Face(kHexagon.data(), 6, 2, false, &body, out);
        gDefaultColor = saved;
    }

    Body body;
    Face* face = nullptr;
    // The constructor fills this with the face's edges in kHexagon order. The loop checks below
    // rely on out[i] starting at kHexagon[i].
    Edge* out[6] = {};
};

TEST_F(SplitFixture, EachSideKeepsItsPartOfTheLoop) {
    const double area = face->area();
    // The split adds one face and keeps the original, so the count goes from 2 to 3.
    Face* made = face->split(out[1], out[4], &body);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(body.faceCount(), 3);
    // The new face goes to the head of the body's face list.
    EXPECT_EQ(body.faceList(), made);
    EXPECT_TRUE(sameCycle(loopPoints(face), {kHexagon[1], kHexagon[2], kHexagon[3], kHexagon[4]}));
    EXPECT_TRUE(sameCycle(loopPoints(made), {kHexagon[4], kHexagon[5], kHexagon[0], kHexagon[1]}));
    // The heads are the new edges: this face's runs from e2's vertex to e1's.
    Edge* kept = face->edgeLoop();
    Edge* moved = made->edgeLoop();
    EXPECT_EQ(kept->vertex(), out[4]->vertex());
    EXPECT_EQ(kept->next(), out[1]);
    EXPECT_EQ(moved->vertex(), out[1]->vertex());
    EXPECT_EQ(moved->next(), out[4]);
    // The two diagonals are partners of each other, one in each face's loop.
    EXPECT_EQ(kept->partner(), moved);
    EXPECT_TRUE(kept->isManifold());
    for (Edge* diagonal : {kept, moved}) {
        EXPECT_TRUE(diagonal->isApprox());
        EXPECT_FALSE(diagonal->isBridge());
        EXPECT_EQ(diagonal->color(), static_cast<Color>(5));
        EXPECT_EQ(diagonal->curve(), nullptr);
    }
    EXPECT_EQ(made->color(), static_cast<Color>(5));
    EXPECT_EQ(made->surface(), nullptr);
    // The edges from point 4 round to point 1 move to the new face; the rest stay with the
    // original.
    for (int i : {4, 5, 0}) {
        EXPECT_EQ(out[i]->face(), made);
    }
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(out[i]->face(), face);
    }
    // The cached plane and box were dropped and come back for the smaller loop.
    EXPECT_NEAR(face->area() + made->area(), area, 1e-12);
    // The hexagon's box reached x = -1, but the kept quad's lowest x is 0. Getting 0 here shows
    // the box was rebuilt after the split.
    EXPECT_NEAR(face->interval().lower.x, 0.0, 1e-6);
    // The lamina's back face is untouched, so the edges still pair up.
    EXPECT_EQ(checkBody(body), "");
}

TEST_F(SplitFixture, RefusesEdgesOutsideTheLoop) {
    // The back face is reached through the partner of a front edge.
    Face* back = out[0]->partner()->face();
    EXPECT_EQ(thrownBy([&] { face->split(nullptr, out[2], &body); }), eEdgePointerIsNull);
    EXPECT_EQ(thrownBy([&] { face->split(out[2], nullptr, &body); }), eEdgePointerIsNull);
    EXPECT_EQ(thrownBy([&] { face->split(out[2], out[2], &body); }), eBadInput);
    // The second edge belongs to the back face's loop, not to this face.
    EXPECT_EQ(thrownBy([&] { face->split(out[2], out[0]->partner(), &body); }), eBadInput);
    // Edges of the front face cannot split the back face.
    EXPECT_EQ(thrownBy([&] { back->split(out[2], out[4], &body); }), eBadInput);
    // Each refusal left the face count and the loop length unchanged.
    EXPECT_EQ(body.faceCount(), 2);
    EXPECT_EQ(face->edgeCount(), 6);
    EXPECT_EQ(checkBody(body), "");
}

}  // namespace
}  // namespace Facetron
