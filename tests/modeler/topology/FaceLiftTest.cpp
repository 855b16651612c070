/*
 * Tests Face::lift on a lamina. The face is moved by a transform while its back face stays in
 * place, and side faces are built between the two loops to close the body. Results are checked
 * with checkBody, with face, vertex and edge counts, and with two volume measures from the polygon
 * test support, which should agree when every face is planar. The last test shows that each
 * refused lift throws before changing either body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/PolygonTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using polygon_test::divergenceVolume;
using polygon_test::faces;
using polygon_test::loopPoints;
using polygon_test::planeVolume;

// An L-shaped hexagon in z = 0, counter-clockwise from above, area 3.
const std::vector<Point3d> kEll = {Point3d(1, 0, 0), Point3d(3, 0, 0), Point3d(3, 1, 0),
                                   Point3d(2, 1, 0), Point3d(2, 2, 0), Point3d(1, 2, 0)};

TEST(FaceLiftTest, TranslatedLaminaBecomesAClosedPrism) {
    const Vector3d shifts[] = {Vector3d(0, 0, 2), Vector3d(0.5, -1, 1), Vector3d(-3, 2, 0.25)};
    for (const Vector3d& shift : shifts) {
        SCOPED_TRACE(testing::Message() << shift.x << " " << shift.y << " " << shift.z);
        Body b;
        Edge* out[6];
        Face* f = new Face(kEll.data(), 6, 2, false, &b, out);
        Face* back = out[0]->partner()->face();
        f->lift(Transf3d::translation(shift), false, &b);
        EXPECT_EQ(checkBody(b), "");
        EXPECT_EQ(b.faceCount(), 8);
        EXPECT_EQ(b.vertexCount(), 12);
        // For the hexagonal prism there are 2 + 6 faces and 6 + 6 vertices. edgeCount here counts
        // each face's loop separately: 6 + 6 + 4 * 6 = 36.
        EXPECT_EQ(b.edgeCount(), 36);
        // A prism's volume is base area times height, whatever the slant.
        EXPECT_NEAR(planeVolume(b), 3.0 * shift.z, 1e-12);
        EXPECT_NEAR(divergenceVolume(b), 3.0 * shift.z, 1e-12);
        // The face moved, its partner stayed.
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(out[i]->vertex()->point().isEqual(kEll[i] + shift));
            EXPECT_EQ(out[i]->face(), f);
            // Each edge of the lifted face is now partnered with a new side face instead of the
            // back face.
            EXPECT_NE(out[i]->partner()->face(), back);
        }
        std::vector<Point3d> backwards(kEll.rbegin(), kEll.rend());
        EXPECT_TRUE(polygon_test::sameCycle(loopPoints(back), backwards));
        for (const Face* g : faces(b)) {
            EXPECT_EQ(g->edgeCount(), g == f || g == back ? 6 : 4);
            EXPECT_TRUE(g->isPlanar(gEpsAbs));
        }
    }
}

TEST(FaceLiftTest, RotatedLaminaBecomesAClosedWedge) {
    // Turning the square about the y axis swings it up off its front side.
    const Point3d square[4] = {Point3d(1, 0, 0), Point3d(2, 0, 0), Point3d(2, 1, 0),
                               Point3d(1, 1, 0)};
    Body b;
    Face* f = new Face(square, 4, 2, false, &b, nullptr);
    // The axis passes through the origin along -y, outside the square, which spans x from 1 to 2.
    // Turning by 0.5 raises the square off z = 0, leaving a wedge of 6 faces with positive volume.
    f->lift(Transf3d::rotation(Line3d(Point3d(0, 0, 0), Vector3d(0, -1, 0)), 0.5), false, &b);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(b.faceCount(), 6);
    EXPECT_GT(planeVolume(b), 0.0);
    EXPECT_NEAR(planeVolume(b), divergenceVolume(b), 1e-12);
}

TEST(FaceLiftTest, TwistedSidesAreSplitOnRequest) {
    // A screw motion about the square's own axis bends every side quadrilateral.
    const Point3d square[4] = {Point3d(-1, -1, 0), Point3d(1, -1, 0), Point3d(1, 1, 0),
                               Point3d(-1, 1, 0)};
    // Rotating by 0.3 while rising by 2 turns the top loop against the bottom one, so no side
    // quadrilateral stays planar.
    const Transf3d screw = Transf3d::translation(Vector3d(0, 0, 2)) *
                           Transf3d::rotation(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 0.3);
    for (bool split : {false, true}) {
        SCOPED_TRACE(split);
        Body b;
        Face* f = new Face(square, 4, 2, false, &b, nullptr);
        f->lift(screw, split, &b);
        EXPECT_EQ(checkBody(b), "");
        // Without split, the 4 bent sides stay 4 faces, 6 in all. With split, each side becomes
        // two triangles, 10 in all, and only then are the faces planar enough to compare the two
        // volume measures.
        EXPECT_EQ(b.faceCount(), split ? 10 : 6);
        if (split) {
            EXPECT_NEAR(planeVolume(b), divergenceVolume(b), 1e-12);
            for (const Face* g : faces(b)) {
                EXPECT_TRUE(g->isPlanar(gEpsAbs));
            }
        }
        // The divergence measure stays positive whether or not the sides were split.
        EXPECT_GT(divergenceVolume(b), 0.0);
    }
}

TEST(FaceLiftTest, RefusalsComeBeforeAnyChange) {
    Body b;
    const Transf3d up = Transf3d::translation(Vector3d(0, 0, 1));
    // The three vectors of flat are linearly dependent, since (1, 1, 0) is the sum of the first
    // two.
    const Transf3d flat(Point3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(1, 1, 0));
    Face* lamina = new Face(kEll.data(), 6, 2, false, &b, nullptr);
    Face* single = new Face(kEll.data(), 6, 0, false, &b, nullptr);
    Face* empty = new Face(&b);
    EXPECT_EQ(thrownBy([&] { lamina->lift(flat, false, &b); }), eBadTransform);
    // The transform is checked first, so the empty face reports eBadTransform with flat, and
    // reports eFaceHasNoEdges only with a valid transform.
    EXPECT_EQ(thrownBy([&] { empty->lift(flat, false, &b); }), eBadTransform);
    EXPECT_EQ(thrownBy([&] { empty->lift(up, false, &b); }), eFaceHasNoEdges);
    // A single-sided face has no back face, so lift refuses it.
    EXPECT_EQ(thrownBy([&] { single->lift(up, false, &b); }), eBadInput);
    // Edges partnered the same way round are no lamina either.
    Body twin;
    Edge* a[3];
    Edge* c[3];
    new Face(kEll.data(), 3, 0, false, &twin, a);
    new Face(kEll.data(), 3, 0, false, &twin, c);
    for (int i = 0; i < 3; ++i) {
        // Both triangles run the same way, so each partnered pair runs in the same direction, and
        // lift refuses the face.
        a[i]->addPartner(c[i]);
    }
    EXPECT_EQ(thrownBy([&] { a[0]->face()->lift(up, false, &twin); }), eBadInput);
    // 4 faces are the lamina's two plus the single and empty faces. 12 vertices come from the two
    // six-point faces, so no refused lift added anything.
    EXPECT_EQ(b.faceCount(), 4);
    EXPECT_EQ(b.vertexCount(), 12);
    EXPECT_EQ(twin.faceCount(), 2);
}

}  // namespace
}  // namespace Facetron
