/*
 * Checks EdgePairing on faces built by hand in one body. Each face added is paired with earlier
 * edges that run the opposite way between the same vertices, and its own unmatched edges are
 * counted as waiting. While a pairing is alive it uses each vertex's link and each edge's tag as
 * scratch, and it clears them when destroyed. A face with an edge running the same way as an
 * earlier one is refused, and none of its edges are paired.
 */
#include <gtest/gtest.h>

#include "modeler/construction/EdgePairing.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using FacetronTest::loopOf;

class EdgePairingTest : public ::testing::Test {
protected:
    // The loop follows the corners in the order given, so swapping two corners reverses every edge
    // of the face.
    Face* face(std::initializer_list<Vertex*> corners) {
        std::vector<Vertex*> v(corners);
        return new Face(v.data(), nullptr, nullptr, static_cast<int>(v.size()), 0, false, &body,
                        nullptr);
    }
    // Declared before the vertices because their initialisers take &body, and members are built in
    // declaration order.
    Body body;
    Vertex* a = new Vertex(Point3d(0, 0, 0), &body);
    Vertex* b = new Vertex(Point3d(1, 0, 0), &body);
    Vertex* c = new Vertex(Point3d(0, 1, 0), &body);
    Vertex* d = new Vertex(Point3d(0, 0, 1), &body);
};

TEST_F(EdgePairingTest, PairsOppositeEdgesInAnyOrder) {
    EdgePairing pairing;
    // The faces of a tetrahedron, added in a scattered order.
    for (Face* f : {face({a, c, b}), face({b, c, d}), face({a, b, d}), face({a, d, c})}) {
        EXPECT_TRUE(pairing.addFace(f));
    }
    // The four triangles of a tetrahedron have 12 edges, and each one finds its opposite, so none
    // is left waiting.
    EXPECT_EQ(pairing.waitingCount(), 0u);
    EXPECT_EQ(checkBody(body), "");
    EXPECT_TRUE(pairing.hasEdge(a, c));
    EXPECT_TRUE(pairing.hasEdge(c, a));
    // No loop has an edge from a vertex back to itself.
    EXPECT_FALSE(pairing.hasEdge(b, b));
}

TEST_F(EdgePairingTest, LeavesUnmatchedEdgesWaiting) {
    EdgePairing pairing;
    EXPECT_TRUE(pairing.addFace(face({a, b, c})));
    // The second face pairs its edge from b to a with the first face's edge from a to b, so 2 + 2
    // edges stay waiting.
    EXPECT_EQ(pairing.waitingCount(), 3u);
    EXPECT_TRUE(pairing.addFace(face({b, a, d})));
    EXPECT_EQ(pairing.waitingCount(), 4u);
    // The new face's edge from b to a is paired with the first face's edge from a to b.
    EXPECT_EQ(loopOf(body.faceList())[0]->partner()->vertex(), a);
}

TEST_F(EdgePairingTest, ClearsTheScratchFieldsItUsed) {
    {
        EdgePairing pairing;
        pairing.addFace(face({a, b, c}));
        pairing.addFace(face({b, a, d}));
        // While the pairing is alive, a vertex with waiting edges has its link set.
        EXPECT_NE(a->link(), nullptr);
    }
    for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        EXPECT_EQ(v->link(), nullptr);
    }
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        for (const Edge* e : loopOf(f)) {
            EXPECT_EQ(e->tag(), 0u);
        }
    }
}

TEST_F(EdgePairingTest, RefusesAnEdgeRunningLikeAnEarlierOne) {
    EdgePairing pairing;
    EXPECT_TRUE(pairing.addFace(face({a, b, c})));
    Face* overlapping = face({a, b, d});
    // Refused because the first face already has an edge from a to b.
    EXPECT_FALSE(pairing.addFace(overlapping));
    // Nothing of the refused loop was paired.
    for (const Edge* e : loopOf(overlapping)) {
        // An edge whose partner is itself has not been paired.
        EXPECT_EQ(e->partner(), e);
    }
}

}  // namespace
}  // namespace Facetron
