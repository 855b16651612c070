/*
 * Tests the Euler operator me(f, g, a, b), which adds an edge from a to b in f's loop and its
 * partner from b to a in g's loop, or returns the edge when it already exists. A tetrahedron built
 * from six calls must come out closed and outward for either vertex order. Other tests cover
 * two-edge loops on empty faces, growing a loop at either end, a null result when f's loop holds
 * neither vertex, and argument errors that leave both faces without loops.
 */
#include <gtest/gtest.h>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/MakeEdge.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/TopologyTestBodies.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/ThrownBy.h"

namespace Facetron {
namespace {

// The loop as a sequence starting at vertex v, to compare loops regardless of their head.
std::vector<Vertex*> loopFrom(const Face* f, const Vertex* v) {
    // If v is not in the loop, the list is returned unrotated and the comparison fails.
    std::vector<Vertex*> loop = loopVertices(f);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (loop[i] == v) {
            std::rotate(loop.begin(), loop.begin() + i, loop.end());
            break;
        }
    }
    return loop;
}

// Tetrahedron by the Euler operator in the order that orients every face outwards.
struct Tetrahedron {
    Body body;
    Vertex* a;
    Vertex* b;
    Vertex* c;
    Vertex* d;
    Face* f[4];

    Tetrahedron(const Point3d& pa, const Point3d& pb, const Point3d& pc, const Point3d& pd) {
        a = new Vertex(pa, &body);
        b = new Vertex(pb, &body);
        c = new Vertex(pc, &body);
        d = new Vertex(pd, &body);
        // The triple product's sign gives the handedness of the four points, and swapping a and b
        // flips it. Example: with pa and pb exchanged, (pc−pa)×(pd−pa) = (1,1,1) and pb−pa =
        // (−1,0,0) give −1, so the swap restores a at the origin.
        if (((pc - pa) * (pd - pa)) % (pb - pa) < 0) {
            std::swap(a, b);
        }
        for (Face*& x : f) {
            x = new Face(&body);
        }
        // For each call, at least one of a and b already lies in f's loop from an earlier call, or
        // f is still empty. Otherwise me would return null.
        me(f[0], f[1], b, a);
        me(f[0], f[2], c, b);
        me(f[0], f[3], a, c);
        me(f[1], f[2], b, d);
        me(f[2], f[3], c, d);
        me(f[3], f[1], a, d);
    }
};

TEST(MakeEdgeTest, TetrahedronIsClosedAndOutward) {
    const Point3d p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (bool swapped : {false, true}) {
        Tetrahedron t(swapped ? p[1] : p[0], swapped ? p[0] : p[1], p[2], p[3]);
        EXPECT_EQ(checkBody(t.body), "");
        // Six edges, each with its partner, make twelve.
        EXPECT_EQ(t.body.edgeCount(), 12);
        EXPECT_NEAR(signedVolume(t.body), 1.0 / 6.0, 1e-12);
        // F0 is the triangle A, C, B and faces away from D.
        EXPECT_EQ(loopFrom(t.f[0], t.a), (std::vector<Vertex*>{t.a, t.c, t.b}));
        // A negative distance puts d behind f[0]'s plane, so f[0]'s normal points away from the
        // solid.
        EXPECT_LT(t.f[0]->plane().dist(t.d->point()), 0.0);
    }
}

TEST(MakeEdgeTest, EmptyFacesGetTwoEdgeLoops) {
    Body body;
    Vertex* a = new Vertex(Point3d(0, 0, 0), &body);
    Vertex* b = new Vertex(Point3d(1, 0, 0), &body);
    Face* f = new Face(&body);
    Face* g = new Face(&body);
    Edge* e = me(f, g, a, b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->vertex(), a);
    EXPECT_EQ(e->next()->vertex(), b);
    EXPECT_EQ(e->face(), f);
    EXPECT_EQ(f->edgeCount(), 2);
    EXPECT_EQ(g->edgeCount(), 2);
    EXPECT_TRUE(e->isManifold());
    EXPECT_EQ(e->partner()->face(), g);
    EXPECT_EQ(e->partner()->vertex(), b);
    EXPECT_EQ(e->partner()->next()->vertex(), a);

    // The same edge again is found, not made.
    EXPECT_EQ(me(f, g, a, b), e);
    EXPECT_EQ(f->edgeCount(), 2);
    EXPECT_EQ(g->edgeCount(), 2);
}

TEST(MakeEdgeTest, GrowsALoopVertexByVertex) {
    // Extending at the loop's end (met at A) and at its start (met at B) both keep the polygon.
    Body body;
    Vertex* v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = new Vertex(Point3d(i, i * i, 0), &body);
    }
    Face* f = new Face(&body);
    Face* g[4];
    for (Face*& x : g) {
        x = new Face(&body);
    }
    me(f, g[0], v[0], v[1]);
    Edge* e12 = me(f, g[1], v[1], v[2]);
    EXPECT_EQ(loopFrom(f, v[0]), (std::vector<Vertex*>{v[0], v[1], v[2]}));
    // v[0] is the loop's start, so this call extends it at the front rather than the back.
    Edge* e30 = me(f, g[3], v[3], v[0]);
    EXPECT_EQ(loopFrom(f, v[0]), (std::vector<Vertex*>{v[0], v[1], v[2], v[3]}));
    Edge* e23 = me(f, g[2], v[2], v[3]);
    EXPECT_EQ(f->edgeCount(), 4);
    for (Edge* e : {e12, e23, e30}) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->face(), f);
        EXPECT_TRUE(e->isManifold());
    }
    EXPECT_EQ(e12->vertex(), v[1]);
    EXPECT_EQ(e12->next()->vertex(), v[2]);
    EXPECT_EQ(e23->vertex(), v[2]);
    EXPECT_EQ(e30->vertex(), v[3]);
    EXPECT_EQ(e30->next()->vertex(), v[0]);
}

TEST(MakeEdgeTest, LoopWithoutEitherVertexYieldsNoEdge) {
    Body body;
    Vertex* v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = new Vertex(Point3d(i, 0, 0), &body);
    }
    Face* f = new Face(&body);
    Face* g = new Face(&body);
    Face* h = new Face(&body);
    me(f, g, v[0], v[1]);
    // Neither v[2] nor v[3] is in f's loop, so no edge is returned. h still gains a two-edge loop
    // whose edges lack partners.
    EXPECT_EQ(me(f, h, v[2], v[3]), nullptr);
    EXPECT_EQ(f->edgeCount(), 2);
    EXPECT_EQ(h->edgeCount(), 2);  // the other side is made all the same
    EXPECT_FALSE(h->edgeLoop()->isManifold());
}

TEST(MakeEdgeTest, BadArgumentsChangeNothing) {
    Body body;
    Vertex* a = new Vertex(Point3d(0, 0, 0), &body);
    Vertex* b = new Vertex(Point3d(1, 0, 0), &body);
    Face* f = new Face(&body);
    Face* g = new Face(&body);
    Face* broken = new Face(&body);
    Edge* e = new Edge(a, broken, nullptr, nullptr, nullptr);
    new Edge(b, broken, nullptr, nullptr, nullptr);
    // Clearing next breaks the broken face's ring so that me must refuse it.
    e->setNext(nullptr);
    struct Case {
        Face* f;
        Face* g;
        Vertex* a;
        Vertex* b;
        ErrorCode expected;
    };
    const Case cases[] = {
        {nullptr, g, a, b, eFacePointerIsNull},
        {f, nullptr, a, b, eFacePointerIsNull},
        {f, g, nullptr, b, eVertexPointerIsNull},
        {f, g, a, nullptr, eVertexPointerIsNull},
        {f, g, a, a, eBadInput},
        {f, broken, a, b, eBadInput},
    };
    // Each case must throw its code and leave f and g without loops, so the checks run before
    // anything is made.
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy([&] { me(c.f, c.g, c.a, c.b); }), c.expected);
        EXPECT_EQ(f->edgeLoop(), nullptr);
        EXPECT_EQ(g->edgeLoop(), nullptr);
    }
    // With two edges the prev of e is the other edge, so this restores the ring before the body is
    // torn down.
    e->setNext(e->prev());
}

}  // namespace
}  // namespace Facetron
