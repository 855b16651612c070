#include <gtest/gtest.h>

#include <vector>

#include "modeler/boolean/OperandSnapping.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BooleanTestSupport.h"

namespace Facetron {
namespace booltest {
namespace {

std::vector<Point3d> pointsOf(const Body& body) {
    std::vector<Point3d> points;
    for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        points.push_back(v->point());
    }
    return points;
}

bool samePoint(const Point3d& p, const Point3d& q) {
    return p.x == q.x && p.y == q.y && p.z == q.z;
}

// Bodies of few and of many vertices (the search tries every pair for a handful of vertices and
// goes through cells for more), each against a copy of itself turned and shifted by far less
// than the snapping distance.
struct TwinCase {
    const char* name;
    Body (*make)();
    double nudge;
};

const TwinCase kTwinCases[] = {
    {"box", [] { return box(0, 0, 0, 2, 1, 1); }, 3e-7},
    {"sphere n=6", [] { return Body::sphere(Point3d(0, 0, 0), 1.0, 6); }, 1e-8},
    {"sphere n=40", [] { return Body::sphere(Point3d(1, 2, 3), 2.0, 40); }, 2e-7},
    {"cylinder n=200",
     [] { return Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 5)), 1.0, 200); }, 1e-6},
};

// Every vertex of a nudged copy goes exactly onto its twin, the nearest vertex of the original
// (found here by trying every pair); a dry run reports the same and leaves the copy as it was.
TEST(OperandSnapping, NudgedCopyGoesOntoItsTwinByEveryPath) {
    const double distance = 1000.0 * gEpsAbs;
    for (const TwinCase& c : kTwinCases) {
        SCOPED_TRACE(c.name);
        const Body a = c.make();
        Body b = c.make();
        const Vector3d axis = Vector3d(0.3, -0.5, 0.8).normalize();
        b.transform(Transf3d::translation(Vector3d(0.6, 0.7, -0.4) * c.nudge) *
                    Transf3d::rotation(Line3d(Point3d(0, 0, 0), axis), c.nudge));
        const std::vector<Point3d> original = pointsOf(a);
        const std::vector<Point3d> nudged = pointsOf(b);
        std::vector<Point3d> twins;
        int expectedMoves = 0;
        for (const Point3d& p : nudged) {
            const Point3d* twin = &original.front();
            for (const Point3d& q : original) {
                if (p.dist(q) < p.dist(*twin)) {
                    twin = &q;
                }
            }
            ASSERT_LT(p.dist(*twin), distance);
            twins.push_back(*twin);
            expectedMoves += samePoint(p, *twin) ? 0 : 1;
        }
        ASSERT_GT(expectedMoves, 0);

        const SnapReport dry = snapOperand(b, a, distance, false);
        const std::vector<Point3d> afterDry = pointsOf(b);
        for (std::size_t i = 0; i < nudged.size(); ++i) {
            ASSERT_TRUE(samePoint(afterDry[i], nudged[i])) << "vertex " << i;
        }
        const SnapReport applied = snapOperand(b, a, distance);
        EXPECT_EQ(dry.movedVertices, expectedMoves);
        EXPECT_EQ(applied.movedVertices, expectedMoves);
        EXPECT_EQ(dry.largestMove, applied.largestMove);
        EXPECT_EQ(dry.nearVertices, applied.nearVertices);
        EXPECT_GE(applied.nearVertices, expectedMoves);
        const std::vector<Point3d> snapped = pointsOf(b);
        for (std::size_t i = 0; i < snapped.size(); ++i) {
            ASSERT_TRUE(samePoint(snapped[i], twins[i])) << "vertex " << i;
        }
        // Nothing is left to move but rounding (faces of the copy laid onto the original's
        // planes, which pass a hair off the corners).
        EXPECT_LT(snapOperand(b, a, distance).largestMove, 1e-12);
    }
}

}  // namespace
}  // namespace booltest
}  // namespace Facetron
