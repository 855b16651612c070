#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/LoopSelfContact.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {
namespace {

// A loop through points of the plane z = 0 (or of a tilted plane), one vertex per index; an
// index given twice visits one vertex twice (a bridge, a pinch).
struct LoopCase {
    const char* name;
    std::vector<Point3d> points;
    std::vector<int> order;
    bool touches;
};

Face* makeLoop(Body& body, const LoopCase& c, const Vector3d& u, const Vector3d& v) {
    std::vector<Vertex*> vertices;
    for (const Point3d& p : c.points) {
        vertices.push_back(new Vertex(Point3d::kNull + u * p.x + v * p.y, &body));
    }
    std::vector<Vertex*> loop;
    if (c.order.empty()) {
        loop = vertices;
    } else {
        for (int i : c.order) {
            loop.push_back(vertices[i]);
        }
    }
    return new Face(loop.data(), nullptr, nullptr, static_cast<int>(loop.size()), 0, false, &body,
                    nullptr);
}

// Sound loops, slivers included, against loops running back along themselves; the faulty
// ones are the shapes found in Boolean results that the triangulation could not cover once
// (an edge of the loop lying 2e-8 off the inside of another).
TEST(LoopSelfContact, EdgesLyingOnOtherEdgesAreFound) {
    const double off = 2e-8;
    const std::vector<LoopCase> cases = {
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, false},
        {"square with a bridged hole",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}},
         {0, 4, 5, 6, 7, 4, 0, 1, 2, 3},
         false},
        {"two squares pinched at a corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 1, 0}},
         {0, 1, 2, 3, 4, 5, 2, 6},
         false},
        // A sliver 2e-8 wide narrowing to a corner: sound.
        {"sliver to a corner", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, off, 0}}, {}, false},
        // A thin rectangle: the long sides are apart by more than the tolerance.
        {"thin rectangle", {{0, 0, 0}, {1, 0, 0}, {1, 1e-6, 0}, {0, 1e-6, 0}}, {}, false},
        // A U whose arms are joined along the top by an edge lying 2e-8 above another.
        {"joined back along the top",
         {{0, 0, 0},
          {0.8, 0, 0},
          {0.8, -2, 0},
          {1.05, -2, 0},
          {1.05, off, 0},
          {-0.55, off, 0},
          {-0.55, -2, 0},
          {0.2, -2, 0}},
         {},
         true},
        // The loop goes down a slope, turns at its foot and comes back up it, 2e-8 off.
        {"back up a slope",
         {{1, 1 + off, 0}, {3, 0, 0}, {3, 3, 0}, {0, 0, 0}, {0.3, 0, 0}, {0.5, 0.5 + off, 0}},
         {},
         true},
        // An edge lying on another edge, the same way round.
        {"along the same way",
         {{0, 0, 0},
          {4, 0, 0},
          {4, 4, 0},
          {0, 4, 0},
          {0, 1, 0},
          {1, off, 0},
          {3, off, 0},
          {0, 2, 0}},
         {0, 1, 2, 3, 7, 5, 6, 4},
         true},
    };
    const Vector3d tiltedU = Vector3d(1, 2, 2) * (1.0 / 3.0);
    const Vector3d tiltedV = Vector3d(2, 1, -2) * (1.0 / 3.0);
    for (const LoopCase& c : cases) {
        for (bool tilted : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (tilted ? ", tilted" : ""));
            Body body;
            const Face* f = tilted ? makeLoop(body, c, tiltedU, tiltedV)
                                   : makeLoop(body, c, Vector3d::kXDir, Vector3d::kYDir);
            const Interval3d everywhere(Point3d(-10, -10, -10), Point3d(10, 10, 10));
            EXPECT_EQ(loopTouchesItself(f->edgeLoop(), checkedLoopLength(f->edgeLoop()),
                                        3 * gEpsAbs, everywhere),
                      c.touches);
            // Far below the offset nothing touches.
            EXPECT_FALSE(loopTouchesItself(f->edgeLoop(), checkedLoopLength(f->edgeLoop()),
                                           0.1 * gEpsAbs, everywhere));
            // Away from the region asked about nothing is looked at.
            const Interval3d away(Point3d(20, 20, 20), Point3d(30, 30, 30));
            EXPECT_FALSE(loopTouchesItself(f->edgeLoop(), checkedLoopLength(f->edgeLoop()),
                                           3 * gEpsAbs, away));
        }
    }
    EXPECT_FALSE(loopTouchesItself(nullptr, 0, gEpsAbs, Interval3d(Point3d::kNull, 1.0)));
}

}  // namespace
}  // namespace Facetron
