/*
 * Tests the basic edge operations: construction and linking into a face's circular loop, the
 * partner ring that groups edges on one segment, curve and colour setting on one edge or a whole
 * ring, walks that skip bridge edges, and removal. The helper ring collects a ring by following
 * partner() until it returns, and LooseEdges makes edges that each sit alone in their own face of
 * one body. Several tests break a ring on purpose with setPartner, check that the walk throws
 * eBadInput before anything changes, then close the ring again before the body is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/TopologyTestBodies.h"
#include "tests/support/ThrownBy.h"

namespace Facetron {
namespace {

// Members of e's ring in ring order (bounded, for tests on sound rings).
std::vector<Edge*> ring(Edge* e) {
    std::vector<Edge*> out;
    Edge* m = e;
    do {
        out.push_back(m);
        m = m->partner();
    } while (m != e && out.size() < 100);
    return out;
}

// Free edges in a body that only serves as their owner (one face per edge, no loops shared).
struct LooseEdges {
    Body body;
    std::vector<Edge*> edges;
    explicit LooseEdges(int n) {
        for (int i = 0; i < n; ++i) {
            Face* f = new Face(&body);
            // With no prev and no partner, the new edge is its face's only loop member and a ring
            // of one.
            edges.push_back(new Edge(nullptr, f, nullptr, nullptr, nullptr));
        }
    }
    Edge* operator[](int i) const { return edges[i]; }
};

TEST(EdgeTest, DefaultEdge) {
    const Color saved = gDefaultColor;
    // The global is set before construction and restored right after, which shows that a default
    // edge takes its colour from gDefaultColor at that moment.
    gDefaultColor = static_cast<Color>(-1);
    Edge e;
    gDefaultColor = saved;
    EXPECT_EQ(e.flags(), 0u);
    EXPECT_EQ(e.partner(), &e);
    EXPECT_EQ(e.color(), -1);
    EXPECT_EQ(e.vertex(), nullptr);
    EXPECT_EQ(e.face(), nullptr);
    EXPECT_EQ(e.next(), nullptr);
    EXPECT_EQ(e.prev(), nullptr);
    EXPECT_EQ(e.curve(), nullptr);
    EXPECT_EQ(e.tag(), 0);
    // A ring of one is not manifold, yet its single member is the ring's Euler edge.
    EXPECT_FALSE(e.isManifold());
    EXPECT_TRUE(e.isEulerEdge());
    EXPECT_FALSE(e.isApprox());
    EXPECT_FALSE(e.isBridge());
}

TEST(EdgeTest, ConstructionBuildsLoopsInCreationOrder) {
    Body b;
    Curve* c = new UnspecifiedCurve(&b);
    Face* f = new Face(&b);
    std::vector<Vertex*> v;
    std::vector<Edge*> e;
    for (int i = 0; i < 4; ++i) {
        v.push_back(new Vertex(Point3d(i, 0, 0), &b));
        e.push_back(new Edge(v[i], f, nullptr, nullptr, c));
    }
    // Each new edge goes after the current head and becomes the head, so after four edges the head
    // is e[3], and e[3]->next() is e[0], which keeps the loop in creation order.
    EXPECT_EQ(f->edgeLoop(), e[3]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e[i]->next(), e[(i + 1) % 4]);
        EXPECT_EQ(e[i]->prev(), e[(i + 3) % 4]);
        EXPECT_EQ(e[i]->face(), f);
        EXPECT_EQ(e[i]->curve(), c);
        EXPECT_EQ(e[i]->vertex(), v[i]);
    }
    // After a given edge, with a partner.
    Edge* x = new Edge(v[2], f, e[1], e[0], nullptr);
    EXPECT_EQ(e[1]->next(), x);
    EXPECT_EQ(x->next(), e[2]);
    EXPECT_EQ(f->edgeLoop(), x);
    EXPECT_TRUE(x->isManifold());
    EXPECT_EQ(e[0]->partner(), x);

    // Without a face but after an edge: joins that loop, face stays null, head unchanged.
    Edge* y = new Edge(v[0], nullptr, e[3], nullptr, nullptr);
    EXPECT_EQ(e[3]->next(), y);
    EXPECT_EQ(y->next(), e[0]);
    EXPECT_EQ(y->face(), nullptr);
    EXPECT_EQ(f->edgeLoop(), x);
    y->setFace(f);
    // The loop now holds e[0] to e[3], x and y, so setting y's face makes six.
    EXPECT_EQ(f->edgeCount(), 6);
}

TEST(EdgeTest, ConstructorRejectsABrokenPartnerRingBeforeLinking) {
    LooseEdges l(3);
    l[0]->setPartner(l[1]);
    l[1]->setPartner(l[2]);
    l[2]->setPartner(l[1]);  // never returns to l[0]
    Face* f = l[0]->face();
    EXPECT_EQ(thrownBy([&] { new Edge(nullptr, f, nullptr, l[0], nullptr); }), eBadInput);
    // The count of one shows the constructor checked the ring before putting the new edge into f's
    // loop.
    EXPECT_EQ(f->edgeCount(), 1);
    l[2]->setPartner(l[0]);
}

TEST(EdgeTest, AddAfter) {
    LooseEdges l(2);
    Edge lone;
    EXPECT_EQ(thrownBy([&] { l[0]->addAfter(nullptr); }), eEdgePointerIsNull);
    // Taking l[1] out of its face first lets it join l[0]'s loop, while addAfter leaves its face
    // pointer null.
    l[1]->face()->removeEdge(l[1]);
    l[1]->addAfter(l[0]);
    EXPECT_EQ(l[0]->next(), l[1]);
    EXPECT_EQ(l[1]->next(), l[0]);
    EXPECT_EQ(l[0]->prev(), l[1]);
    EXPECT_EQ(l[1]->face(), nullptr);  // face pointer untouched
    // An edge in no loop counts as a loop of one.
    Edge other;
    // Both stack edges have null links, and lone is treated as a loop of one, so the result is a
    // two-edge loop.
    other.addAfter(&lone);
    EXPECT_EQ(lone.next(), &other);
    EXPECT_EQ(other.next(), &lone);
    EXPECT_EQ(lone.prev(), &other);
}

TEST(EdgeTest, PartnerRings) {
    LooseEdges l(5);
    EXPECT_FALSE(l[0]->hasPartner(nullptr));
    // An edge is a member of its own ring, and adding null is ignored.
    EXPECT_TRUE(l[0]->hasPartner(l[0]));
    l[0]->addPartner(nullptr);
    EXPECT_EQ(l[0]->partner(), l[0]);

    l[0]->addPartner(l[1]);
    EXPECT_EQ(ring(l[0]), (std::vector<Edge*>{l[0], l[1]}));
    // Adding a member that is already there, from either side, leaves the ring at two.
    l[0]->addPartner(l[1]);  // already there
    l[1]->addPartner(l[0]);
    EXPECT_EQ(ring(l[0]), (std::vector<Edge*>{l[0], l[1]}));
    EXPECT_TRUE(l[0]->isManifold());
    EXPECT_TRUE(l[1]->isManifold());

    l[0]->addPartner(l[2]);  // a single edge goes right after this one
    EXPECT_EQ(ring(l[0]), (std::vector<Edge*>{l[0], l[2], l[1]}));
    // Three members make the edge non-manifold, so manifold here means exactly two.
    EXPECT_FALSE(l[0]->isManifold());

    l[3]->addPartner(l[4]);
    // l[1]'s ring {l[0], l[2], l[1]} and l[3]'s ring {l[3], l[4]} splice into one ring of five.
    l[1]->addPartner(l[3]);  // two rings merge
    EXPECT_EQ(ring(l[0]).size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(l[0]->hasPartner(l[i]));
    }

    // The remaining four close around the gap.
    l[2]->removePartner();
    EXPECT_EQ(l[2]->partner(), l[2]);
    EXPECT_EQ(ring(l[0]).size(), 4u);
    EXPECT_FALSE(l[0]->hasPartner(l[2]));
    l[2]->removePartner();  // a ring of one stays so
    EXPECT_EQ(l[2]->partner(), l[2]);
}

TEST(EdgeTest, RingWalksThrowOnBrokenRings) {
    LooseEdges l(3);
    l[0]->setPartner(l[1]);
    l[1]->setPartner(l[2]);
    // The walk from l[0] cycles l[1], l[2], l[1] and never returns, so each ring walk below
    // throws, including setColor when asked to colour the whole ring.
    l[2]->setPartner(l[1]);
    EXPECT_EQ(thrownBy([&] { l[0]->hasPartner(l[2]); }), eBadInput);
    EXPECT_EQ(thrownBy([&] { l[0]->isEulerEdge(); }), eBadInput);
    EXPECT_EQ(thrownBy([&] { l[0]->removePartner(); }), eBadInput);
    EXPECT_EQ(thrownBy([&] { l[0]->setColor(kColorDefault, true); }), eBadInput);
    // A null partner is a second way to break the ring.
    l[2]->setPartner(nullptr);
    EXPECT_EQ(thrownBy([&] { l[0]->remove(); }), eBadInput);
    EXPECT_EQ(l[0]->face()->edgeLoop(), l[0]);  // nothing changed
    l[2]->setPartner(l[0]);
}

TEST(EdgeTest, ExactlyOneEulerEdgePerRing) {
    // Rings of one to five members are built by adding each edge to l[0], and each size must
    // report exactly one Euler edge.
    for (int n = 1; n <= 5; ++n) {
        LooseEdges l(n);
        for (int i = 1; i < n; ++i) {
            l[0]->addPartner(l[i]);
        }
        int euler = 0;
        for (int i = 0; i < n; ++i) {
            euler += l[i]->isEulerEdge() ? 1 : 0;
        }
        EXPECT_EQ(euler, 1) << n << " members";
    }
}

TEST(EdgeTest, CurveAndColorOnOneEdgeOrTheRing) {
    LooseEdges l(3);
    l[0]->addPartner(l[1]);
    l[0]->addPartner(l[2]);
    UnspecifiedCurve c;
    l[0]->setCurve(&c, false);
    EXPECT_EQ(l[0]->curve(), &c);
    EXPECT_EQ(l[1]->curve(), nullptr);
    l[1]->setCurve(&c, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i]->curve(), &c);
        // Clearing each curve leaves no edge pointing at the local c after the test ends.
        l[i]->setCurve(nullptr, false);
    }
    l[2]->setColor(static_cast<Color>(5), false);
    EXPECT_EQ(l[2]->color(), 5);
    // The untouched edges keep the colour taken from gDefaultColor when they were built.
    EXPECT_EQ(l[0]->color(), gDefaultColor);
    l[0]->setColor(static_cast<Color>(-1), true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i]->color(), -1);
    }
}

// A loop a -> b1 -> c -> d, with b1 a bridge whose partner b2 sits elsewhere.
TEST(EdgeTest, SkipBridgeCrossesToThePartnerSide) {
    Body b;
    Face* f = new Face(&b);
    Edge* a = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    Edge* b1 = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    Edge* c = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    Edge* d = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    Face* g = new Face(&b);
    Edge* p = new Edge(nullptr, g, nullptr, nullptr, nullptr);
    // g's loop runs p, b2, q in creation order, so b2's next is q and its prev is p, which the two
    // walks below land on.
    Edge* b2 = new Edge(nullptr, g, nullptr, b1, nullptr);
    Edge* q = new Edge(nullptr, g, nullptr, nullptr, nullptr);
    b1->setFlagOn(kEdgeBridgeFlag);
    b2->setFlagOn(kEdgeBridgeFlag);
    EXPECT_EQ(a->nextSkipBridge(), q);  // b1 -> partner b2 -> its next
    EXPECT_EQ(c->prevSkipBridge(), p);  // b1 -> partner b2 -> its prev
    EXPECT_EQ(c->nextSkipBridge(), d);
    EXPECT_EQ(d->prevSkipBridge(), c);
    // Bridges all the way round lead back to the edge itself.
    q->setFlagOn(kEdgeBridgeFlag);
    q->addPartner(d);
    d->setFlagOn(kEdgeBridgeFlag);
    EXPECT_EQ(a->nextSkipBridge(), a);  // b1 -> b2 -> q -> d -> a
}

TEST(EdgeTest, SkipBridgeOnALoopOfBridgesReturnsTheEdge) {
    Body b;
    Face* f = new Face(&b);
    Edge* e = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    Edge* b1 = new Edge(nullptr, f, nullptr, nullptr, nullptr);
    // e's next is b1, whose partner b2 leads on to e, and the backward walk goes b2, b1 and back
    // to e the same way.
    Edge* b2 = new Edge(nullptr, f, nullptr, b1, nullptr);
    b1->setFlagOn(kEdgeBridgeFlag);
    b2->setFlagOn(kEdgeBridgeFlag);
    EXPECT_EQ(e->nextSkipBridge(), e);
    EXPECT_EQ(e->prevSkipBridge(), e);
}

TEST(EdgeTest, SkipBridgeThrowsOnBridgesThatCircleForever) {
    // e -> x (bridge) -> partner y -> next z (bridge) -> partner w -> next z ...: the walk
    // circles among bridges and never comes back to e.
    Edge e, x, y, z, w;
    // These stack edges have no face or body; only the links the walk follows are set.
    e.setNext(&x);
    x.setFlagOn(kEdgeBridgeFlag);
    x.setPartner(&y);
    y.setNext(&z);
    z.setFlagOn(kEdgeBridgeFlag);
    z.setPartner(&w);
    w.setNext(&z);
    EXPECT_EQ(thrownBy([&] { e.nextSkipBridge(); }), eBadInput);
    // With x's partner null the first jump has nowhere to go, which also throws.
    x.setPartner(nullptr);
    EXPECT_EQ(thrownBy([&] { e.nextSkipBridge(); }), eBadInput);
    EXPECT_EQ(thrownBy([&] { w.prevSkipBridge(); }), eBadInput);  // null prev
}

TEST(EdgeTest, RemoveUnlinksFromLoopAndRing) {
    Body b = unitCube();
    Face* f = b.faceList();
    Edge* head = f->edgeLoop();
    Edge* next = head->next();
    Edge* partner = head->partner();
    // The cube's first face has four edges; removing the head moves the head to its next edge and
    // leaves the former partner as a ring of one.
    head->remove();
    EXPECT_EQ(f->edgeLoop(), next);
    EXPECT_EQ(f->edgeCount(), 3);
    EXPECT_EQ(partner->partner(), partner);
    EXPECT_EQ(head->partner(), head);
    EXPECT_EQ(head->next(), nullptr);
    EXPECT_EQ(head->face(), nullptr);
    // remove only unlinks, so the test frees each removed edge itself.
    delete head;

    Edge* mid = next->next();
    // Removing an edge that is not the head leaves the head where it was.
    mid->remove();
    EXPECT_EQ(f->edgeLoop(), next);
    EXPECT_EQ(f->edgeCount(), 2);
    delete mid;
    Edge* third = next->next();
    third->remove();
    delete third;
    EXPECT_EQ(f->edgeCount(), 1);
    Edge* last = f->edgeLoop();
    // Removing the last edge leaves the face with a null loop head.
    last->remove();
    EXPECT_EQ(f->edgeLoop(), nullptr);
    delete last;
}

}  // namespace
}  // namespace Facetron
