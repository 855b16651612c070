/*
 * Tests makeEdgeLoop in its vertex-array form and its circle form, along with the Face constructor
 * that takes a circle. The loop type argument, as these tests use it, is 0 for the given order, 1
 * for the reversed order and 2 for a lamina: a loop plus a partner loop running backwards. The
 * vertex-array tests check vertex order, face links, loop heads, partners and error codes, and
 * check that a refused call leaves the face without a loop. The circle tests check that validity
 * is checked before the approximation count. They also check vertex positions at equal angles,
 * plane normals and polygon area, and the volume of a lifted lamina.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/MakeEdgeLoop.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/PolygonTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using polygon_test::divergenceVolume;
using polygon_test::planeVolume;

// Frees a loop that belongs to no face.
void freeLoop(Edge* head) {
    // Deletion starts after the head and frees the head last, so the loop's stop test still
    // compares against a live edge.
    Edge* e = head->next();
    while (e != head) {
        // The successor is read before e is deleted, because e must not be touched once it is
        // freed.
        Edge* n = e->next();
        delete e;
        e = n;
    }
    delete head;
}

// Collects the start vertex of each edge along next. The do-while always yields at least the head,
// and the cap of 100 stops a ring that never returns to head from running forever.
std::vector<Vertex*> loopVertices(Edge* head) {
    std::vector<Vertex*> vs;
    Edge* e = head;
    do {
        vs.push_back(e->vertex());
        e = e->next();
    } while (e != head && vs.size() < 100);
    return vs;
}

TEST(MakeEdgeLoopTest, WithoutFacesTheLoopsStandAlone) {
    Body b;
    Vertex* v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = new Vertex(Point3d(i, i * i, 0), &b);
    }
    Edge* forward = makeEdgeLoop(v, nullptr, nullptr, 4, 0, nullptr, nullptr);
    EXPECT_EQ(loopVertices(forward), (std::vector<Vertex*>{v[0], v[1], v[2], v[3]}));
    // A reversed loop keeps v[0] as its head but walks the array backwards: 0, 3, 2, 1.
    Edge* reversed = makeEdgeLoop(v, nullptr, nullptr, 4, 1, nullptr, nullptr);
    EXPECT_EQ(loopVertices(reversed), (std::vector<Vertex*>{v[0], v[3], v[2], v[1]}));
    Edge* lamina = makeEdgeLoop(v, nullptr, nullptr, 4, 2, nullptr, nullptr);
    EXPECT_EQ(loopVertices(lamina), (std::vector<Vertex*>{v[0], v[1], v[2], v[3]}));
    // The partner loop is the same polygon backwards, starting at the end of the first edge.
    EXPECT_EQ(loopVertices(lamina->partner()), (std::vector<Vertex*>{v[1], v[0], v[3], v[2]}));
    // Loops built without faces must leave every face link null and keep next and prev mutual in
    // all three loop kinds.
    for (Edge* head : {forward, reversed, lamina}) {
        Edge* e = head;
        do {
            EXPECT_EQ(e->face(), nullptr);
            EXPECT_EQ(e->next()->prev(), e);
            e = e->next();
        } while (e != head);
    }
    // The partner is fetched before lamina's loop is freed, since reading it afterwards would go
    // through deleted edges.
    Edge* back = lamina->partner();
    freeLoop(lamina);
    freeLoop(back);
    freeLoop(forward);
    freeLoop(reversed);
    // A count of zero yields a null head rather than an empty loop.
    EXPECT_EQ(makeEdgeLoop(v, nullptr, nullptr, 0, 0, nullptr, nullptr), nullptr);
}

TEST(MakeEdgeLoopTest, SetsTheLoopHeadsOfBothFaces) {
    Body b;
    Vertex* v[3] = {new Vertex(Point3d(0, 0, 0), &b), new Vertex(Point3d(1, 0, 0), &b),
                    new Vertex(Point3d(0, 1, 0), &b)};
    Face* f = new Face(&b);
    Face* g = new Face(&b);
    // With two faces, the lamina's forward loop becomes f's loop headed at v[0], and its partner
    // loop becomes g's loop.
    Edge* first = makeEdgeLoop(v, nullptr, nullptr, 3, 2, f, g);
    EXPECT_EQ(f->edgeLoop(), first);
    EXPECT_EQ(first->vertex(), v[0]);
    EXPECT_EQ(g->edgeLoop(), first->partner());
    EXPECT_EQ(g->edgeLoop()->face(), g);
    EXPECT_EQ(checkBody(b), "");
}

TEST(MakeEdgeLoopTest, RefusesBrokenPartnerRingsBeforeMakingEdges) {
    Body b;
    Vertex* v[3] = {new Vertex(Point3d(0, 0, 0), &b), new Vertex(Point3d(1, 0, 0), &b),
                    new Vertex(Point3d(0, 1, 0), &b)};
    // broken's partner ring goes broken to other to other and never comes back to broken, which
    // makes the ring invalid.
    Edge broken;
    Edge other;
    broken.setPartner(&other);
    other.setPartner(&other);  // never returns to broken
    Edge* partners[3] = {nullptr, &broken, nullptr};
    Face* f = new Face(&b);
    // The bad ring is refused with eBadInput before any edge is hooked into f, so f still has no
    // loop afterwards.
    EXPECT_EQ(thrownBy([&] { makeEdgeLoop(v, nullptr, partners, 3, 0, f, nullptr); }), eBadInput);
    EXPECT_EQ(f->edgeLoop(), nullptr);
    EXPECT_EQ(thrownBy([&] { makeEdgeLoop(nullptr, nullptr, nullptr, 3, 0, f, nullptr); }),
              eVertexPointerIsNull);
}

// The axis direction (1, -2, 2) has length 3, so the tests normalise it before using it as a
// frame.
const Circle3d kCircle(Line3d(Point3d(1, 2, 3), Vector3d(1, -2, 2)), 2.5);

// The "radius 0 before approx" case has both faults and expects the circle error, which shows that
// circle validity is checked before the approximation count.
TEST(MakeEdgeLoopTest, CircleChecksComeInOrderBeforeAnythingIsMade) {
    struct Case {
        const char* name;
        Circle3d circle;
        int approx;
        ErrorCode code;
    };
    const Case cases[] = {
        {"radius 0", Circle3d(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 0.0), 8,
         eCircleIsNotValid},
        {"null axis", Circle3d(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 0)), 1.0), 8,
         eCircleIsNotValid},
        {"radius 0 before approx", Circle3d(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 0.0), 3,
         eCircleIsNotValid},
        {"approx 3", kCircle, 3, eApproximationMustBeAtLeastFour},
        {"approx 0", kCircle, 0, eApproximationMustBeAtLeastFour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b;
        EXPECT_EQ(thrownBy([&] { makeEdgeLoop(c.circle, 0, c.approx, nullptr, nullptr, &b); }),
                  c.code);
        EXPECT_EQ(thrownBy([&] { new Face(c.circle, 0, c.approx, &b); }), c.code);
        EXPECT_EQ(b.faceCount(), 0);
        // A lamina's partner face is made first and stays in the body.
        EXPECT_EQ(thrownBy([&] { new Face(c.circle, 2, c.approx, &b); }), c.code);
        // The partner face of a type 2 loop survives the failure, but no vertex or curve is left
        // behind.
        EXPECT_EQ(b.faceCount(), 1);
        EXPECT_EQ(b.vertexCount(), 0);
        EXPECT_EQ(b.curveCount(), 0);
        // Without a body the partner face is freed again (the leak checker watches this).
        EXPECT_EQ(thrownBy([&] { new Face(c.circle, 2, c.approx, nullptr); }), c.code);
    }
}

// Builds an orthonormal frame: n is the unit normal, x is perpendicular to it, and y is their
// cross product, so atan2 of the y and x components gives each vertex's angle about the normal.
TEST(MakeEdgeLoopTest, CircleVerticesLieOnTheCircleAtEqualSteps) {
    const Vector3d n = kCircle.normal().normalize();
    const Vector3d x = n.perpend();
    const Vector3d y = n * x;
    for (int approx : {4, 7, 24}) {
        // A negative radius is still stored as 2.5 on the curve. It only moves the start half a
        // turn.
        for (double radius : {2.5, -2.5}) {
            SCOPED_TRACE(testing::Message() << "approx " << approx << " radius " << radius);
            Body b;
            const Circle3d circle(kCircle.axis, radius);
            Face* f = new Face(circle, 0, approx, &b);
            ASSERT_EQ(f->edgeCount(), approx);
            EXPECT_EQ(b.vertexCount(), approx);
            ASSERT_EQ(b.curveCount(), 1);
            const Curve* curve = b.curveList();
            EXPECT_EQ(curve->type(), Curve::kCircle);
            EXPECT_NEAR(static_cast<const CircleCurve*>(curve)->radius(), 2.5, 1e-12);
            EXPECT_EQ(static_cast<const CircleCurve*>(curve)->approx(), approx);
            // The loop starts on the local x axis (on the other side for a negative radius)
            // and turns counter-clockwise about the normal.
            const double start = radius > 0 ? 0.0 : kPi;
            Edge* e = f->edgeLoop();
            for (int i = 0; i < approx; ++i, e = e->next()) {
                EXPECT_EQ(e->curve(), curve);
                EXPECT_EQ(e->face(), f);
                const Vector3d r = e->vertex()->point() - kCircle.center();
                EXPECT_NEAR(r % n, 0.0, 1e-12);
                EXPECT_NEAR(r.length(), 2.5, 1e-12);
                const double angle = std::atan2(r % y, r % x);
                // Example: approx 4 with radius -2.5 expects vertex 1 at pi + pi/2. std::remainder
                // folds whole turns away, so an angle of -pi/2 also passes.
                const double expected = start + kTwoPi * i / approx;
                EXPECT_NEAR(std::remainder(angle - expected, kTwoPi), 0.0, 1e-12) << i;
            }
            // After exactly approx steps the walk is back at the head, so the loop has no extra
            // edges.
            EXPECT_EQ(e, f->edgeLoop());
            EXPECT_NEAR((f->plane().normal - n).length(), 0.0, 1e-12);
            // The area of an inscribed regular n-gon is 0.5 n r² sin(2π/n). For n = 4 that is 0.5
            // · 4 · 6.25 · 1 = 12.5.
            EXPECT_NEAR(f->area(), 0.5 * approx * 2.5 * 2.5 * std::sin(kTwoPi / approx), 1e-12);
        }
    }
}

TEST(MakeEdgeLoopTest, CircleLoopTypes) {
    const Vector3d n = kCircle.normal().normalize();
    {
        Body b;
        // Type 1 turns the loop, so the face normal points against the circle's normal. It makes
        // only one face.
        Face* f = new Face(kCircle, 1, 6, &b);
        EXPECT_NEAR((f->plane().normal + n).length(), 0.0, 1e-12);
        EXPECT_EQ(b.faceCount(), 1);
    }
    {
        Body b;
        Face* f = new Face(kCircle, 2, 6, &b);
        EXPECT_EQ(b.faceCount(), 2);
        EXPECT_EQ(checkBody(b), "");
        Edge* e = f->edgeLoop();
        do {
            EXPECT_TRUE(e->isManifold());
            // The two sides of each lamina edge share a single curve.
            EXPECT_EQ(e->partner()->curve(), e->curve());
            e = e->next();
        } while (e != f->edgeLoop());
        // Lifted along the normal, the lamina becomes a closed hexagonal prism.
        f->lift(Transf3d::translation(n * 4.0), false, &b);
        EXPECT_EQ(checkBody(b), "");
        // Hexagon area 0.5 · 6 · 6.25 · sin(60°) ≈ 16.24, times a height of 4, gives about 64.95.
        // Two independent volume formulas must both match this.
        const double volume = 0.5 * 6 * 2.5 * 2.5 * std::sin(kTwoPi / 6) * 4.0;
        EXPECT_NEAR(planeVolume(b), volume, 1e-9);
        EXPECT_NEAR(divergenceVolume(b), volume, 1e-9);
    }
}

}  // namespace
}  // namespace Facetron
