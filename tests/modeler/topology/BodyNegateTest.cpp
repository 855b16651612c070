/*
 * Checks face and body negation by recording each face's loop in a LoopState before the change and
 * comparing edge, vertex and partner pointers and flags afterwards. A single face must reverse its
 * loop in place, keeping its edge objects and their data, while its plane turns and derived face
 * data is dropped. A loop whose links disagree must make negation throw before anything changes.
 * Two negations of a body must give back the same loops.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/IntInterval3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/TriangleCache.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/EditingTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using editing::cube;
using editing::volume;

// Everything about a loop that negation may touch, in loop order from the head.
struct LoopState {
    Edge* head;
    std::vector<Edge*> edges;
    std::vector<Vertex*> starts;
    std::vector<Edge*> partners;
    std::vector<unsigned> flags;

    // Takes edgeCount() steps along next() from the head instead of walking until the head comes
    // back, so the record has a fixed length even where the links are wrong.
    explicit LoopState(const Face* f) : head(f->edgeLoop()) {
        Edge* e = head;
        for (int i = 0, n = f->edgeCount(); i < n; ++i, e = e->next()) {
            edges.push_back(e);
            starts.push_back(e->vertex());
            partners.push_back(e->partner());
            flags.push_back(e->flags());
        }
    }
    // Compares pointers, so equal states mean the same edge and vertex objects in the same order,
    // not merely equal geometry.
    bool operator==(const LoopState& o) const {
        return head == o.head && edges == o.edges && starts == o.starts && partners == o.partners &&
               flags == o.flags;
    }
};

std::vector<LoopState> loops(const Body& b) {
    std::vector<LoopState> out;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        out.emplace_back(f);
    }
    return out;
}

TEST(FaceNegate, EdgesRunTheOtherWayAndKeepTheirData) {
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    Face* f = b.faceList();
    const LoopState before(f);
    const Plane plane = f->plane();
    // A projection interval and the front-facing flag are set so the later checks can show that
    // negation leaves neither, while the convex flag survives.
    f->setProjInterval(IntInterval3d());
    f->setFlagOn(kFaceFrontFacingFlag | kFaceConvexFlag);
    before.edges[1]->setColor(static_cast<Color>(4), false);
    before.edges[1]->setFlagOn(kEdgeDrawnFlag);

    f->negate();
    EXPECT_EQ(f->edgeLoop(), before.head);
    for (int i = 0; i < 4; ++i) {
        Edge* e = before.edges[i];
        // Edge i now starts where edge i+1 started, and its next and prev swap: for i = 0 the new
        // next is edge 3 and the new prev is edge 1.
        EXPECT_EQ(e->vertex(), before.starts[(i + 1) % 4]);
        EXPECT_EQ(e->next(), before.edges[(i + 3) % 4]);
        EXPECT_EQ(e->prev(), before.edges[(i + 1) % 4]);
        EXPECT_EQ(e->face(), f);
    }
    EXPECT_EQ(before.edges[1]->color(), static_cast<Color>(4));
    EXPECT_TRUE(before.edges[1]->isFlagOn(kEdgeDrawnFlag));
    EXPECT_TRUE(f->plane().normal.isEqual(-plane.normal));
    EXPECT_EQ(f->plane().d, -plane.d);
    // The plane of the reversed loop agrees with the turned cache.
    f->deletePlane();
    EXPECT_TRUE(f->plane().normal.isEqual(-plane.normal));
    EXPECT_EQ(f->projInterval(), nullptr);
    EXPECT_TRUE(f->isFlagOff(kFaceFrontFacingFlag));
    EXPECT_TRUE(f->isFlagOn(kFaceConvexFlag));
}

TEST(FaceNegate, FacesWithoutEdgesAndBrokenLoops) {
    Face empty;
    empty.negate();
    EXPECT_EQ(empty.edgeLoop(), nullptr);

    Body b = cube();
    Face* f = b.faceList();
    const LoopState before(f);
    Edge* e = f->edgeLoop();
    Edge* wrong = e->next()->next();
    // Pointing the second edge's prev two edges on makes next and prev disagree around the loop.
    e->next()->setPrev(wrong);
    // Edited directly: the body is no longer known to be sound.
    b.modified();
    EXPECT_THROW(f->negate(), ErrorCode);
    EXPECT_THROW(b.negate(), ErrorCode);
    // Once the link is mended, every recorded field is unchanged and the body is not negated, so
    // the failed calls altered nothing before throwing.
    e->next()->setPrev(e);
    EXPECT_TRUE(LoopState(f) == before);
    EXPECT_FALSE(b.isNegated());
}

TEST(BodyNegate, TurnsTheBodyInsideOutAndTwiceRestoresIt) {
    Body b = cube();
    // A cache is set so the check below can show that negation drops it.
    b.setTriangleCache(new TriangleCache());
    const std::vector<LoopState> before = loops(b);
    const unsigned flags = b.flags();
    b.negate();
    EXPECT_TRUE(b.isNegated());
    EXPECT_NEAR(volume(b), -1.0, 1e-12);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(b.triangleCache(), nullptr);
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        // A distance of +0.5 from the centre on every face means the normals now point inward.
        EXPECT_NEAR(f->plane().dist(Point3d(0.5, 0.5, 0.5)), 0.5, 1e-12);
    }
    b.negate();
    // Turned planes are no longer known to be fits of their loops; the rest is as before.
    EXPECT_EQ(b.flags(), flags & ~kBodyFittedPlanesMark);
    EXPECT_NEAR(volume(b), 1.0, 1e-12);
    EXPECT_TRUE(loops(b) == before);
}

TEST(BodyNegate, UnaryMinusMovesTheNegatedBody) {
    Body b = cube();
    // Unary minus takes the cube out of b, leaving b null.
    Body n = -b;
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(n.isNegated());
    EXPECT_NEAR(volume(n), -1.0, 1e-12);
    EXPECT_EQ(checkBody(n), "");
}

}  // namespace
}  // namespace Facetron
