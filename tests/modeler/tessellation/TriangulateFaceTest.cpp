/*
 * Tests Body::triangulateFace and Body::triangulateAllFaces on prisms over plane outlines, a plate
 * with a bridged hole, and degenerate input. Each case compares face counts, checks the body with
 * checkBody, and checks that volume or area is kept. The L case also checks that new faces copy
 * surface, colour and attribute pointer, and that each diagonal is an approximating edge whose
 * partner lies on the same surface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/tessellation/TriangleStripCache.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/tessellation/TriangulationTestSupport.h"
#include "tests/modeler/topology/PolygonTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using namespace triangulation_test;
using polygon_test::divergenceVolume;

// Check options for bodies that are not closed, used for the plate, which has no faces behind it.
const BodyCheckOptions kOpen = [] {
    BodyCheckOptions o;
    o.closed = false;
    return o;
}();

// A prism over the polygon, lifted from z = 0 to z = 1; face receives the lifted top.
Body prism(const std::vector<Point2d>& outline, Face** top = nullptr) {
    std::vector<Point3d> p;
    for (const Point2d& q : outline) {
        p.push_back(Point3d(q.x, q.y, 0));
    }
    Body b;
    std::vector<Edge*> out(p.size());
    Face* f = new Face(p.data(), static_cast<int>(p.size()), 2, false, &b, out.data());
    f->lift(Transf3d::translation(Vector3d(0, 0, 1)), false, &b);
    if (top != nullptr) {
        *top = f;
    }
    return b;
}

// Area 3: the 2 by 2 square without its upper right unit cell.
const std::vector<Point2d> kEll = {Point2d(0, 0), Point2d(2, 0), Point2d(2, 1),
                                   Point2d(1, 1), Point2d(1, 2), Point2d(0, 2)};

// The hexagon of an L becomes four triangles; the three diagonals pair up and approximate.
TEST(TriangulateFaceTest, HexagonBecomesFourTrianglesWithPartneredDiagonals) {
    Face* top = nullptr;
    Body b = prism(kEll, &top);
    Surface* s = new UnspecifiedSurface(&b);
    top->setSurface(s);
    top->setColor(static_cast<Color>(7));
    int attrib = 0;
    top->setAttrib(&attrib);
    // Taken before triangulating, to tell the old sides from the new diagonals.
    const std::vector<Edge*> former = loopEdges(top);
    const double volume = divergenceVolume(b);
    const int faces = b.faceCount();
    b.triangulateFace(top);
    // Six corners give four triangles; the face itself is kept as one of them, so three faces are
    // added.
    EXPECT_EQ(b.faceCount(), faces + 3);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_NEAR(divergenceVolume(b), volume, 1e-12);
    int diagonals = 0;
    double area = 0.0;
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        if (f->surface() != s) {
            continue;
        }
        EXPECT_EQ(f->edgeCount(), 3);
        EXPECT_EQ(f->color(), static_cast<Color>(7));
        EXPECT_EQ(f->attrib(), &attrib);
        area += f->area();
        for (Edge* e : loopEdges(f)) {
            if (std::find(former.begin(), former.end(), e) != former.end()) {
                EXPECT_FALSE(e->isApprox());
                continue;
            }
            ++diagonals;
            EXPECT_TRUE(e->isApprox());
            EXPECT_EQ(e->color(), static_cast<Color>(7));
            ASSERT_TRUE(e->isManifold());
            EXPECT_EQ(e->partner()->face()->surface(), s);
            EXPECT_EQ(e->partner()->vertex(), e->next()->vertex());
        }
    }
    // Three diagonals, each counted once from the triangle on either side.
    EXPECT_EQ(diagonals, 6);
    EXPECT_NEAR(area, 3.0, 1e-12);
    // Every vertex link must be back to null afterwards.
    for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        EXPECT_EQ(v->link(), nullptr);
    }
}

TEST(TriangulateFaceTest, AllFacesOfAPrismBecomeTriangles) {
    // The third outline is a 2 by 2 square with a point in the middle of each side, so four
    // corners are straight; the area check below catches zero-area triangles across them.
    const std::vector<std::vector<Point2d>> outlines = {
        kEll,
        {Point2d(0, 0), Point2d(3, 0), Point2d(3, 3), Point2d(2, 3), Point2d(2, 1), Point2d(1, 1),
         Point2d(1, 3), Point2d(0, 3)},
        {Point2d(0, 0), Point2d(1, 0), Point2d(2, 0), Point2d(2, 1), Point2d(2, 2), Point2d(1, 2),
         Point2d(0, 2), Point2d(0, 1)},
    };
    for (const std::vector<Point2d>& outline : outlines) {
        Body b = prism(outline);
        const int triangles = b.triangleCount();
        const double volume = divergenceVolume(b);
        Recorder r;
        // Triangulating with a recorder fills the triangle cache; triangulateAllFaces must drop
        // it, since the faces it refers to change.
        b.triangulate(&r, eTriStrips, true);
        ASSERT_NE(b.triangleCache(), nullptr);
        b.triangulateAllFaces();
        EXPECT_EQ(b.triangleCache(), nullptr);
        EXPECT_EQ(b.faceCount(), triangles);
        EXPECT_EQ(b.triangleCount(), triangles);
        EXPECT_EQ(checkBody(b), "");
        EXPECT_NEAR(divergenceVolume(b), volume, 1e-12);
        for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
            EXPECT_EQ(f->edgeCount(), 3);
            EXPECT_GT(f->area(), 1e-9);
        }
    }
}

// A plate with a hole joined by bridge edges: the bridges separate triangles afterwards and
// become approximating edges on both sides.
TEST(TriangulateFaceTest, BridgesBecomeApproximatingEdges) {
    Body b;
    const Frame frame = frames()[3];
    Face* f = makeFace(b, PolygonCase{"outer", rectangle(0, 0, 4, 4), {}}, frame);
    const std::vector<Point2d> hole = {Point2d(1, 1), Point2d(1, 3), Point2d(3, 3), Point2d(3, 1)};
    Face* h = makeFace(b, PolygonCase{"hole", hole, {}}, frame);
    // Joins the hole's loop into f with two bridge edges, one each way.
    f->edgeLoop()->mergeLoopsAddBridgeEdge(h->edgeLoop());
    // h, made last, heads the face list; the head is set back to f before h is deleted.
    ASSERT_EQ(b.faceList(), h);
    b.setFaceList(f);
    delete h;
    f->modified();
    std::vector<Edge*> bridges;
    for (Edge* e : loopEdges(f)) {
        if (e->isBridge()) {
            bridges.push_back(e);
        }
    }
    ASSERT_EQ(bridges.size(), 2u);
    const double area = f->area();
    b.triangulateFace(f);
    EXPECT_EQ(checkBody(b, kOpen), "");
    // Four outer corners, four hole corners and the two bridges make ten corners, hence eight
    // triangles.
    EXPECT_EQ(b.faceCount(), 8);
    for (Edge* e : bridges) {
        EXPECT_FALSE(e->isBridge());
        EXPECT_TRUE(e->isApprox());
        EXPECT_NE(e->face(), e->partner()->face());
    }
    double sum = 0.0;
    for (Face* g = b.faceList(); g != nullptr; g = g->next()) {
        EXPECT_EQ(g->edgeCount(), 3);
        sum += g->area();
    }
    EXPECT_NEAR(sum, area, 1e-9);
    // 16 for the outer square less 4 for the hole.
    EXPECT_NEAR(area, 12.0, 1e-9);
}

TEST(TriangulateFaceTest, SmallFacesAreLeftAloneAndBadInputRefused) {
    Body b =
        Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1));
    Face* f = b.faceList();
    Edge* const head = f->edgeLoop();
    b.triangulateFace(f);
    EXPECT_EQ(b.faceCount(), 4);
    // A face that is already a triangle is left with the same head edge.
    EXPECT_EQ(f->edgeLoop(), head);
    Face* empty = new Face(&b);
    b.triangulateFace(empty);
    EXPECT_EQ(empty->edgeLoop(), nullptr);
    // The empty face stays in the body untouched, so the count goes from four to five.
    EXPECT_EQ(b.faceCount(), 5);
    try {
        b.triangulateFace(nullptr);
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(code, eFacePointerIsNull);
    }
    // A loop that does not close is refused before anything changes.
    Body box = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    Face* g = box.faceList();
    Edge* const second = g->edgeLoop()->next();
    Edge* const third = second->next();
    // With second pointing to itself, a walk from the head never returns; after the throw the link
    // is restored and the box must be as before.
    second->setNext(second);
    EXPECT_THROW(box.triangulateFace(g), ErrorCode);
    second->setNext(third);
    EXPECT_EQ(box.faceCount(), 6);
    EXPECT_EQ(checkBody(box), "");
}

}  // namespace
}  // namespace Facetron
