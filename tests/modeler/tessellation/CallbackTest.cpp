#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "modeler/tessellation/Callback.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/tessellation/TriangulationTestSupport.h"

namespace Facetron {
namespace {

using namespace triangulation_test;

// Real sides come back as the face's own edges; each diagonal as a new loose edge from its
// corner, listed at that corner's vertex.
TEST(CallbackTest, CollectsRealSidesAndNewDiagonals) {
    Body body;
    const std::vector<Point2d> pentagon = {Point2d(0, 0), Point2d(2, 0), Point2d(3, 1),
                                           Point2d(1, 2), Point2d(-1, 1)};
    Face* f = makeFace(body, PolygonCase{"pentagon", pentagon, {}}, frames()[0]);
    const std::vector<Edge*> loop = loopEdges(f);
    for (Edge* e : loop) {
        e->vertex()->setLink(nullptr);
    }
    Callback collect(3);
    f->triangulate(&collect, eTriangles);
    const Darray& edges = collect.edges();
    ASSERT_EQ(edges.length(), 9);
    std::vector<Edge*> made;
    for (int i = 0; i < 9; ++i) {
        Edge* const e = static_cast<Edge*>(edges[i]);
        if (e->face() == f) {
            EXPECT_NE(std::find(loop.begin(), loop.end(), e), loop.end());
            continue;
        }
        made.push_back(e);
        EXPECT_EQ(e->face(), nullptr);
        EXPECT_EQ(e->partner(), e);
        EXPECT_EQ(e->next(), nullptr);
        // Listed at its vertex.
        bool listed = false;
        for (Edge* x = e->vertex()->link(); x != nullptr; x = static_cast<Edge*>(x->tagPointer())) {
            listed = listed || x == e;
        }
        EXPECT_TRUE(listed);
    }
    // Two diagonals, each seen from both triangles.
    EXPECT_EQ(made.size(), 4u);
    // A copy holds the same entries; the callback frees none of them.
    Callback copy(collect);
    EXPECT_EQ(copy.edges().length(), 9);
    Callback assigned(1);
    assigned = collect;
    EXPECT_EQ(assigned.edges().length(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(copy.edges()[i], edges[i]);
        EXPECT_EQ(assigned.edges()[i], edges[i]);
    }
    copy.outputTriStrip(loop.data(), 3, true);
    EXPECT_EQ(copy.edges().length(), 9);
    for (Edge* e : made) {
        delete e;
    }
    for (Edge* e : loop) {
        e->vertex()->setLink(nullptr);
    }
}

}  // namespace
}  // namespace Facetron
