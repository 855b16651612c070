#include <gtest/gtest.h>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/TopologyTestBodies.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/ThrownBy.h"

namespace Facetron {
namespace {

// The loops of all faces, to compare a body before and after an operation.
std::vector<std::vector<Vertex*>> allLoops(const Body& b) {
    std::vector<std::vector<Vertex*>> out;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        out.push_back(loopVertices(f));
    }
    return out;
}

// Takes a vertex that no edge uses any more out of the body's list and frees it.
void dropVertex(Body& b, Vertex* v) {
    if (b.vertexList() == v) {
        b.setVertexList(v->next());
    } else {
        Vertex* p = b.vertexList();
        while (p->next() != v) {
            p = p->next();
        }
        p->setNext(v->next());
    }
    delete v;
}

TEST(EdgeSplitTest, SplitsBothSidesOfACubeEdge) {
    std::vector<Vertex*> v;
    Body b = unitCube(&v);
    UnspecifiedCurve* c = new UnspecifiedCurve(&b);
    Edge* e = findEdge(b, v[0], v[1]);
    Edge* p = e->partner();
    e->setCurve(c, true);
    e->setFlagOn(kEdgeApproxFlag);
    p->setFlagOn(kEdgeApproxFlag);
    e->setColor(static_cast<Color>(9), true);
    Edge* headE = e->face()->edgeLoop();
    Edge* headP = p->face()->edgeLoop();

    Vertex* m = new Vertex(Point3d(0.5, 0, 0), &b);
    e->split(m);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(b.vertexCount(), 9);
    EXPECT_EQ(b.edgeCount(), 26);
    EXPECT_EQ(e->face()->edgeLoop(), headE);
    EXPECT_EQ(p->face()->edgeLoop(), headP);

    Edge* second = e->next();
    EXPECT_EQ(second->vertex(), m);
    EXPECT_EQ(second->next()->vertex(), v[1]);
    EXPECT_EQ(second->face(), e->face());
    EXPECT_TRUE(second->isApprox());
    EXPECT_EQ(second->color(), 9);
    EXPECT_EQ(second->curve(), nullptr);  // the new half gets no curve
    EXPECT_EQ(e->curve(), c);
    // Halves pair with the halves on the same piece of the segment.
    EXPECT_EQ(findEdge(b, v[0], m)->partner(), findEdge(b, m, v[0]));
    EXPECT_EQ(findEdge(b, m, v[1])->partner(), findEdge(b, v[1], m));
}

TEST(EdgeSplitTest, NonManifoldRingsSplitPieceByPiece) {
    // Three triangles on the segment 0-1: two run 0->1, one runs 1->0.
    std::vector<Vertex*> v;
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}},
                        {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}}, nullptr, &v);
    Edge* e = findEdge(b, v[0], v[1]);
    ASSERT_EQ(checkBody(b, BodyCheckOptions{false, 2, 1e-9}), "");
    Vertex* m = new Vertex(Point3d(0.25, 0, 0), &b);
    e->split(m);
    BodyCheckOptions open;
    open.closed = false;
    EXPECT_EQ(checkBody(b, open), "");  // every member on its piece of the segment
    for (Edge* half : {findEdge(b, v[0], m), findEdge(b, m, v[1])}) {
        int members = 1;
        for (Edge* x = half->partner(); x != half; x = x->partner()) {
            ++members;
        }
        EXPECT_EQ(members, 3);
    }
}

TEST(EdgeSplitTest, NullVertexThrowsAndChangesNothing) {
    Body b = unitCube();
    const auto before = allLoops(b);
    EXPECT_EQ(thrownBy([&] { b.faceList()->edgeLoop()->split(nullptr); }), eVertexPointerIsNull);
    EXPECT_EQ(allLoops(b), before);
}

TEST(EdgeSplitTest, BrokenRingThrowsBeforeSplitting) {
    Body b = unitCube();
    Edge* e = b.faceList()->edgeLoop();
    Edge* p = e->partner();
    p->setPartner(nullptr);
    Vertex* m = new Vertex(Point3d(0.5, 0.5, 0.5), &b);
    EXPECT_EQ(thrownBy([&] { e->split(m); }), eBadInput);
    p->setPartner(e);
    EXPECT_EQ(b.edgeCount(), 24);
}

TEST(EdgeMergeTest, MergeUndoesSplit) {
    std::vector<Vertex*> v;
    Body b = unitCube(&v);
    const auto before = allLoops(b);
    Edge* e = findEdge(b, v[5], v[6]);
    Vertex* m = new Vertex(Point3d(1, 0.5, 1), &b);
    e->split(m);
    ASSERT_EQ(b.edgeCount(), 26);

    Edge* second = findEdge(b, m, v[6]);
    second->merge();
    EXPECT_EQ(b.edgeCount(), 24);
    dropVertex(b, m);  // merge leaves the vertex to the caller
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(second->vertex(), v[5]);
    EXPECT_EQ(second->next()->vertex(), v[6]);
    // Same polygons, possibly with other loop heads.
    const auto after = allLoops(b);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].size(), before[i].size());
    }
}

TEST(EdgeMergeTest, MergeFromTheOppositeMember) {
    std::vector<Vertex*> v;
    Body b = unitCube(&v);
    Vertex* m = new Vertex(Point3d(0, 0, 0.5), &b);
    findEdge(b, v[0], v[4])->split(m);
    // This member starts at m on the other side: 4 -> m -> 0.
    findEdge(b, m, v[0])->merge();
    dropVertex(b, m);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(b.edgeCount(), 24);
    EXPECT_NE(findEdge(b, v[0], v[4]), nullptr);
    EXPECT_NE(findEdge(b, v[4], v[0]), nullptr);
}

TEST(EdgeMergeTest, DegenerateNeighboursThrow) {
    Body b;
    Face* f = new Face(&b);
    Vertex* a = new Vertex(Point3d(0, 0, 0), &b);
    Edge* e = new Edge(a, f, nullptr, nullptr, nullptr);
    EXPECT_EQ(thrownBy([&] { e->merge(); }), eBadInput);  // its own neighbour
    Vertex* c = new Vertex(Point3d(1, 0, 0), &b);
    Edge* x = new Edge(c, f, nullptr, e, nullptr);  // partner in the same two-edge loop
    EXPECT_EQ(thrownBy([&] { e->merge(); }), eBadInput);
    EXPECT_EQ(f->edgeCount(), 2);
    EXPECT_TRUE(x->isManifold());
}

// A cube whose top is two triangles 4-5-6 and 4-6-7.
Body cubeWithSplitTop(std::vector<Vertex*>* v) {
    return polyhedron(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 3, 2, 1},
         {4, 5, 6},
         {4, 6, 7},
         {0, 1, 5, 4},
         {2, 3, 7, 6},
         {0, 4, 7, 3},
         {1, 2, 6, 5}},
        nullptr, v);
}

// Takes a face out of the body's list and frees it (its edges are gone already).
void dropFace(Body& b, Face* f) {
    if (b.faceList() == f) {
        b.setFaceList(f->next());
    } else {
        Face* p = b.faceList();
        while (p->next() != f) {
            p = p->next();
        }
        p->setNext(f->next());
    }
    delete f;
}

TEST(EdgeMergeLoopsTest, SharedEdgeJoinsTwoFaces) {
    std::vector<Vertex*> v;
    Body b = cubeWithSplitTop(&v);
    Edge* diagonal = findEdge(b, v[4], v[6]);
    Face* kept = diagonal->face();
    Face* emptied = diagonal->partner()->face();
    kept->interval();
    kept->setProjInterval(IntInterval3d(IntPoint3d(0, 0, 0), IntPoint3d(1, 1, 1)));
    kept->setFlagOn(kFaceFrontFacingFlag);
    const Plane* plane = &kept->plane();

    diagonal->mergeLoopsSharingEdge();
    EXPECT_EQ(emptied->edgeLoop(), nullptr);
    dropFace(b, emptied);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(kept->edgeCount(), 4);
    EXPECT_EQ(b.edgeCount(), 24);
    EXPECT_EQ(kept->projInterval(), nullptr);
    EXPECT_TRUE(kept->isFlagOff(kFaceFrontFacingFlag));
    EXPECT_EQ(&kept->plane(), plane);  // the plane stays
    const auto loop = loopVertices(kept);
    EXPECT_EQ(std::count(loop.begin(), loop.end(), v[5]), 1);
    EXPECT_EQ(std::count(loop.begin(), loop.end(), v[7]), 1);
}

TEST(EdgeMergeLoopsTest, SharedEdgeMergeWhenTheEdgeIsTheLoopHead) {
    std::vector<Vertex*> v;
    Body b = cubeWithSplitTop(&v);
    Edge* diagonal = findEdge(b, v[6], v[4]);
    Face* kept = diagonal->face();
    Face* emptied = diagonal->partner()->face();
    Edge* before = diagonal->prev();
    kept->setEdgeLoop(diagonal);
    diagonal->mergeLoopsSharingEdge();
    EXPECT_EQ(kept->edgeLoop(), before);
    dropFace(b, emptied);
    EXPECT_EQ(checkBody(b), "");
}

TEST(EdgeMergeLoopsTest, SharedEdgeRejectsWhatItCannotMerge) {
    std::vector<Vertex*> v;
    Body b = cubeWithSplitTop(&v);
    Edge* e = findEdge(b, v[4], v[6]);
    Edge* p = e->partner();
    Face* g = p->face();

    p->setFace(e->face());  // same face
    EXPECT_EQ(thrownBy([&] { e->mergeLoopsSharingEdge(); }), eBadInput);
    p->setFace(g);

    Edge third;
    e->addPartner(&third);  // not manifold
    EXPECT_EQ(thrownBy([&] { e->mergeLoopsSharingEdge(); }), eBadInput);
    third.removePartner();

    Edge* saved = p->next();
    p->setNext(nullptr);  // the other loop does not close
    EXPECT_EQ(thrownBy([&] { e->mergeLoopsSharingEdge(); }), eBadInput);
    p->setNext(saved);
    EXPECT_EQ(checkBody(b), "");
}

// A square annulus lamina: an outer square and a hole, each as two faces (up and down) whose
// edges are partnered, with the hole loops not yet attached.
struct Annulus {
    Body body;
    Face* up;
    Face* down;
    Edge* upOuter;
    Edge* upHole;
    Edge* downOuter;
    Edge* downHole;

    Annulus() {
        const Point3d outer[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
        const Point3d inner[4] = {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
        Vertex* o[4];
        Vertex* h[4];
        for (int i = 0; i < 4; ++i) {
            o[i] = new Vertex(outer[i], &body);
            h[i] = new Vertex(inner[i], &body);
        }
        up = new Face(&body);
        down = new Face(&body);
        Face* holeUp = new Face(&body);
        Face* holeDown = new Face(&body);
        Edge* ou[4];
        Edge* hu[4];
        for (int i = 0; i < 4; ++i) {
            ou[i] = new Edge(o[i], up, nullptr, nullptr, nullptr);          // counter-clockwise
            hu[i] = new Edge(h[3 - i], holeUp, nullptr, nullptr, nullptr);  // clockwise
        }
        for (int i = 0; i < 4; ++i) {
            new Edge(o[(4 - i) % 4], down, nullptr, ou[(7 - i) % 4], nullptr);
            new Edge(h[i], holeDown, nullptr, hu[(6 - i) % 4], nullptr);
        }
        upOuter = ou[0];
        upHole = hu[3];  // starts at h[0]
        downOuter = down->edgeLoop();
        downHole = holeDown->edgeLoop();
        holeUp->setEdgeLoop(nullptr);
        holeDown->setEdgeLoop(nullptr);
        holeLoops[0] = hu[0];
        holeLoops[1] = downHole;
        holeFaces[0] = holeUp;
        holeFaces[1] = holeDown;
    }
    Edge* holeLoops[2];
    Face* holeFaces[2];
};

TEST(EdgeMergeLoopsTest, BridgeJoinsAHoleIntoTheFace) {
    Annulus a;
    // Give the hole faces their heads back so that the merge has to clear them.
    a.holeFaces[0]->setEdgeLoop(a.holeLoops[0]);
    a.holeFaces[1]->setEdgeLoop(a.holeLoops[1]);
    a.upOuter->mergeLoopsAddBridgeEdge(a.upHole);
    a.downOuter->mergeLoopsAddBridgeEdge(a.downHole);
    EXPECT_EQ(a.holeFaces[0]->edgeLoop(), nullptr);
    EXPECT_EQ(a.holeFaces[1]->edgeLoop(), nullptr);
    dropFace(a.body, a.holeFaces[0]);
    dropFace(a.body, a.holeFaces[1]);

    EXPECT_EQ(a.up->edgeCount(), 10);
    EXPECT_EQ(a.down->edgeCount(), 10);
    // Two faces, eight vertices, ten segments: an annulus has Euler characteristic 0.
    EXPECT_EQ(checkBody(a.body, 0), "");

    Edge* into = a.upOuter->prev();  // the bridge from the hole into the outer edge
    Edge* out = a.upHole->prev();    // the bridge from the outer vertex into the hole
    EXPECT_TRUE(into->isBridge());
    EXPECT_TRUE(out->isBridge());
    EXPECT_EQ(into->partner(), out);
    EXPECT_EQ(out->partner(), into);
    EXPECT_EQ(into->vertex(), a.upHole->vertex());
    EXPECT_EQ(out->vertex(), a.upOuter->vertex());
    EXPECT_EQ(into->face(), a.up);
    // Walking the outer boundary while skipping bridges never enters the hole.
    EXPECT_EQ(out->prev()->nextSkipBridge(), a.upOuter);
    EXPECT_EQ(a.upOuter->prevSkipBridge(), out->prev());
}

TEST(EdgeMergeLoopsTest, BridgeRejectsNullAndTheSameLoop) {
    Annulus a;
    EXPECT_EQ(thrownBy([&] { a.upOuter->mergeLoopsAddBridgeEdge(nullptr); }), eEdgePointerIsNull);
    EXPECT_EQ(thrownBy([&] { a.upOuter->mergeLoopsAddBridgeEdge(a.upOuter->next()); }), eBadInput);
    EXPECT_EQ(a.up->edgeCount(), 4);
    // Reattach the holes so that the body frees them.
    a.holeFaces[0]->setEdgeLoop(a.holeLoops[0]);
    a.holeFaces[1]->setEdgeLoop(a.holeLoops[1]);
}

}  // namespace
}  // namespace Facetron
