#include <gtest/gtest.h>

#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

const Point3d kCubeCorners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const int kCubeLoops[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                              {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};

// Each face of the unit cube built on its own, with vertices of its own. Every copy of a
// corner is moved by jitter times a pattern of signs that differs from copy to copy, so that
// copies differ by up to 2 * 3 * jitter in the L1 norm. The top face is lifted by topLift.
Body separateCubeFaces(double jitter, double topLift = 0.0, Face** firstFace = nullptr) {
    Body b;
    int copy = 0;
    for (int face = 0; face < 6; ++face) {
        const int* const loop = kCubeLoops[face];
        Point3d pts[4];
        for (int i = 0; i < 4; ++i, ++copy) {
            const double sx = (copy & 1) ? 1 : -1, sy = (copy & 2) ? 1 : -1,
                         sz = (copy & 4) ? 1 : -1;
            pts[i] = kCubeCorners[loop[i]] + Vector3d(sx, sy, sz) * jitter;
            if (face == 1) {
                pts[i].z += topLift;
            }
        }
        Face* f = new Face(pts, 4, 0, false, &b, nullptr);
        if (firstFace != nullptr && *firstFace == nullptr) {
            *firstFace = f;
        }
    }
    return b;
}

// Every half-edge has exactly one partner, running the other way.
void expectPairedOnce(const Body& b) {
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        for (int i = 0; i < f->edgeCount(); ++i, e = e->next()) {
            ASSERT_EQ(checkedRingLength(e), 2);
            EXPECT_EQ(e->partner()->vertex(), e->next()->vertex());
            EXPECT_EQ(e->partner()->next()->vertex(), e->vertex());
        }
    }
}

TEST(StitchFacesTest, SeparateCubeFacesCloseIntoACube) {
    for (const double jitter : {0.0, 0.1 * gEpsAbs, gEpsAbs / 7.0}) {
        SCOPED_TRACE(jitter);
        Body b = separateCubeFaces(jitter);
        ASSERT_EQ(b.vertexCount(), 24);
        b.stitchFaces();
        EXPECT_EQ(b.vertexCount(), 8);
        EXPECT_EQ(b.faceCount(), 6);
        EXPECT_EQ(b.edgeCount(), 24);
        EXPECT_EQ(checkBody(b), "");
        expectPairedOnce(b);
        EXPECT_NEAR(b.volume(), 1.0, 1e-7);
    }
}

TEST(StitchFacesTest, CornersFartherApartThanTheToleranceStayApart) {
    // The top sits 2 gEpsAbs above the sides: its corners stay its own and its edges free.
    Body b = separateCubeFaces(0.0, 2.0 * gEpsAbs);
    b.stitchFaces();
    EXPECT_EQ(b.vertexCount(), 12);
    int free = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        for (int i = 0; i < 4; ++i, e = e->next()) {
            free += checkedRingLength(e) == 1;
        }
    }
    EXPECT_EQ(free, 8);
    BodyCheckOptions open;
    open.closed = false;
    EXPECT_EQ(checkBody(b, open), "");
}

TEST(StitchFacesTest, ATetrahedronFromFourTriangles) {
    const Point3d p[4] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}};
    const int loops[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    Body b;
    for (const auto& l : loops) {
        const Point3d tri[3] = {p[l[0]], p[l[1]], p[l[2]]};
        new Face(tri, 3, 0, false, &b, nullptr);
    }
    b.stitchFaces();
    EXPECT_EQ(b.vertexCount(), 4);
    EXPECT_EQ(checkBody(b), "");
    expectPairedOnce(b);
    EXPECT_NEAR(b.volume(), 4.0, 1e-12);
}

TEST(StitchFacesTest, EdgesRunningTheSameWayArePartneredToo) {
    // Two copies of one square, one of them reversed, and a third copy running the same way as
    // the first: every segment ends up in one ring of three.
    const Point3d square[4] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    const Point3d reversed[4] = {{0, 0, 5}, {0, 1, 5}, {1, 1, 5}, {1, 0, 5}};
    Body b;
    new Face(square, 4, 0, false, &b, nullptr);
    new Face(reversed, 4, 0, false, &b, nullptr);
    new Face(square, 4, 0, false, &b, nullptr);
    b.stitchFaces();
    EXPECT_EQ(b.vertexCount(), 4);
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        for (int i = 0; i < 4; ++i, e = e->next()) {
            EXPECT_EQ(checkedRingLength(e), 3);
        }
    }
    BodyCheckOptions open;
    open.closed = false;
    EXPECT_EQ(checkBody(b, open), "");
}

TEST(StitchFacesTest, ManyVerticesWithEqualX) {
    // A strip of squares in the plane x = 0, each built on its own: every vertex falls into
    // the window of every other, and only true neighbours may be joined.
    const int n = 20;
    Body b;
    for (int i = 0; i < n; ++i) {
        const Point3d sq[4] = {
            {0, double(i), 0}, {0, double(i + 1), 0}, {0, double(i + 1), 1}, {0, double(i), 1}};
        new Face(sq, 4, 0, false, &b, nullptr);
    }
    b.stitchFaces();
    EXPECT_EQ(b.vertexCount(), 2 * (n + 1));
    int paired = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        for (int i = 0; i < 4; ++i, e = e->next()) {
            const int ring = checkedRingLength(e);
            EXPECT_LE(ring, 2);
            paired += ring == 2;
        }
    }
    EXPECT_EQ(paired, 2 * (n - 1));
    BodyCheckOptions open;
    open.closed = false;
    EXPECT_EQ(checkBody(b, open), "");
}

TEST(StitchFacesTest, AClosedBodyIsLeftAsItWas) {
    Body b = Body::box(Point3d(1, 2, 3), Vector3d(3, 2, 1));
    b.stitchFaces();
    EXPECT_EQ(b.vertexCount(), 8);
    EXPECT_EQ(checkBody(b), "");
    expectPairedOnce(b);
    EXPECT_NEAR(b.volume(), 6.0, 1e-12);
}

TEST(StitchFacesTest, EmptyBodiesAndLooseVertices) {
    Body empty;
    empty.stitchFaces();
    EXPECT_TRUE(empty.isNull());

    Body loose;
    new Vertex(Point3d(1, 1, 1), &loose);
    new Vertex(Point3d(1, 1, 1 + 0.5 * gEpsAbs), &loose);
    new Vertex(Point3d(2, 1, 1), &loose);
    loose.stitchFaces();
    EXPECT_EQ(loose.vertexCount(), 2);
}

TEST(StitchFacesTest, BrokenBodiesThrowBeforeAnythingChanges) {
    Face* f = nullptr;
    Body b = separateCubeFaces(0.0, 0.0, &f);
    Edge* const e = f->edgeLoop();
    Body other = Body::box(Point3d(5, 5, 5), Vector3d(1, 1, 1));
    auto expectThrow = [&](ErrorCode expected) {
        try {
            b.stitchFaces();
            ADD_FAILURE() << "no throw";
        } catch (ErrorCode code) {
            EXPECT_EQ(code, expected);
        }
        EXPECT_EQ(b.vertexCount(), 24);
    };
    e->setPartner(other.faceList()->edgeLoop());
    expectThrow(eBadInput);
    e->setPartner(e);

    Edge* const second = e->next();
    Edge* const third = second->next();
    third->setNext(second);
    expectThrow(eBadInput);
    third->setNext(e->prev());

    Vertex* const v = e->vertex();
    e->setVertex(nullptr);
    expectThrow(eVertexPointerIsNull);
    e->setVertex(v);

    b.stitchFaces();
    EXPECT_EQ(checkBody(b), "");
}

}  // namespace
}  // namespace Facetron
