#include <gtest/gtest.h>

#include <cmath>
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
    // Enough vertices for the first search to take finer cells than the second.
    {"sphere n=100", [] { return Body::sphere(Point3d(-1, 0, 2), 3.0, 100); }, 4e-7},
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

// A corner of B poking through a face of A by h, without running along it, is near A when h is
// within the snapping distance and stays where it is; the report gives its distance (the
// Boolean copies the operands for a retry only when that distance is small enough for a retry
// to matter). A face of B lying along A's is near at no distance at all. Whichever way the
// operation goes, A - B loses exactly the part of the tetrahedron inside A.
TEST(OperandSnapping, NearCornersReportTheirDistance) {
    const double distance = 1000.0 * gEpsAbs;
    struct Case {
        double h;
        int near;
        double gap;
    };
    const Case cases[] = {{5e-7, 1, 5e-7}, {3e-6, 1, 3e-6}, {8e-6, 1, 8e-6}, {2e-5, 0, distance}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h);
        const Point3d corners[4] = {Point3d(0.2, 0.2, 0.3), Point3d(0.8, 0.25, 0.3),
                                    Point3d(0.4, 0.8, 0.3), Point3d(0.47, 0.43, 1 + c.h)};
        Body a = box(0, 0, 0, 1, 1, 1);
        Body b = Body::tetrahedron(corners[0], corners[1], corners[2], corners[3]);
        const SnapReport dry = snapOperand(b, a, distance, false);
        EXPECT_EQ(dry.movedVertices, 0);
        EXPECT_EQ(dry.nearVertices, c.near);
        EXPECT_NEAR(dry.nearestGap, c.gap, 1e-12);

        // The tetrahedron's volume, less the tip above the top face (similar, scaled by
        // h / height), is what A loses.
        const Vector3d u = corners[1] - corners[0];
        const Vector3d v = corners[2] - corners[0];
        const Vector3d w = corners[3] - corners[0];
        const double tetra = std::fabs((u * v) % w) / 6.0;
        const double share = c.h / (corners[3].z - corners[0].z);
        const double inside = tetra * (1.0 - share * share * share);
        Body r = a - b;
        EXPECT_EQ(check(r), "");
        EXPECT_NEAR(loopVolume(r), 1.0 - inside, 1e-9);
    }
    Body a = box(0, 0, 0, 2, 2, 1);
    Body b = box(1, 1, 0.5, 3, 3, 1 + 1e-7);
    const SnapReport along = snapOperand(b, a, distance, false);
    EXPECT_GT(along.nearVertices, 0);
    EXPECT_EQ(along.nearestGap, 0.0);
}

}  // namespace
}  // namespace booltest
}  // namespace Facetron
