#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using FacetronTest::countEdges;
using FacetronTest::doubleVectorArea;
using FacetronTest::facesOf;
using FacetronTest::fanVolume;
using FacetronTest::loopOf;
using FacetronTest::nonPlanarity;
using FacetronTest::thrownBy;

struct ElbowCase {
    Point3d elbow, start, end;
    double r1, r2;
    int majorApprox, minorApprox;
    int steps;
};

// The volume swept by a disc whose radius changes linearly with the angle while its centre
// runs round a circle of radius bend: each slice contributes its area times bend d(angle).
double exactVolume(double bend, double angle, double r1, double r2) {
    return kPi * bend * angle * (r1 * r1 + r1 * r2 + r2 * r2) / 3.0;
}

class ElbowShape : public ::testing::TestWithParam<ElbowCase> {};

TEST_P(ElbowShape, BendsFromStartToEnd) {
    const ElbowCase c = GetParam();
    const Body b =
        Body::reducingElbow(c.elbow, c.start, c.end, c.r1, c.r2, c.majorApprox, c.minorApprox);
    EXPECT_EQ(checkBody(b), "");
    const Vector3d d1 = c.start - c.elbow, d2 = c.end - c.elbow;
    const double bend = d1.length();

    // The two caps carry no surface; every other face shares one unspecified surface.
    ASSERT_EQ(b.surfaceCount(), 1);
    EXPECT_EQ(b.surfaceList()->type(), Surface::kUnspecified);
    std::vector<const Face*> caps;
    for (const Face* f : facesOf(b)) {
        EXPECT_LT(nonPlanarity(f), 1e-9);
        if (f->surface() == nullptr) {
            caps.push_back(f);
        } else {
            EXPECT_EQ(f->surface(), b.surfaceList());
        }
    }
    ASSERT_EQ(caps.size(), 2u);
    // Side faces: one ring of minorApprox per step, a quadrilateral or two triangles each.
    const int sides = b.faceCount() - 2;
    EXPECT_GE(sides, c.steps * c.minorApprox);
    EXPECT_LE(sides, 2 * c.steps * c.minorApprox);
    EXPECT_EQ(b.vertexCount(), (c.steps + 1) * c.minorApprox);

    // The tube leaves the start along the bend and arrives at the end along it.
    const Vector3d u1 = d1.normalize(), u2 = d2.normalize();
    const Vector3d startOut = -(u2 - u1 * (u1 % u2)).normalize();
    const Vector3d endOut = -(u1 - u2 * (u2 % u1)).normalize();
    ASSERT_EQ(b.curveCount(), 2);
    for (const Face* cap : caps) {
        const bool atStart = (loopOf(cap)[0]->vertex()->point() - c.start).length() < c.r1 * 1.01;
        const Point3d centre = atStart ? c.start : c.end;
        const double radius = atStart ? c.r1 : c.r2;
        EXPECT_TRUE(doubleVectorArea(cap).normalize().isEqual(atStart ? startOut : endOut, 1e-18));
        for (const Edge* e : loopOf(cap)) {
            EXPECT_NEAR(e->vertex()->point().dist(centre), radius, 1e-9);
            EXPECT_FALSE(e->isApprox());
            ASSERT_NE(e->curve(), nullptr);
            ASSERT_EQ(e->curve()->type(), Curve::kCircle);
            const auto* circle = static_cast<const CircleCurve*>(e->curve());
            EXPECT_TRUE(circle->origin().isEqual(centre, 1e-16));
            EXPECT_NEAR(circle->radius(), radius, 1e-12);
            EXPECT_EQ(circle->approx(), c.minorApprox);
        }
    }
    // Every edge between two side faces is approximating.
    EXPECT_EQ(countEdges(b,
                         [](const Edge* e) {
                             return (e->face()->surface() != nullptr &&
                                     e->partner()->face()->surface() != nullptr) != e->isApprox();
                         }),
              0);

    const double angle = d1.angle(d2);
    const double exact = exactVolume(bend, angle, c.r1, c.r2);
    // Coarse facets lose up to about a third of the volume; never more than is there.
    EXPECT_LT(b.volume(), exact);
    EXPECT_GT(b.volume(), 0.6 * exact);
    EXPECT_NEAR(fanVolume(b), b.volume(), 1e-9 * exact);
}

INSTANTIATE_TEST_SUITE_P(
    Elbows, ElbowShape,
    ::testing::Values(
        ElbowCase{Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(0, 10, 0), 2, 2, 16, 8, 4},
        ElbowCase{Point3d(1, 2, 3), Point3d(1, 2, 8), Point3d(6, 2, 3), 1, 0.5, 16, 12, 4},
        ElbowCase{Point3d(0, 0, 0), Point3d(3, 4, 0), Point3d(-3, 4, 0), 1, 2, 24, 6, 5},
        // Nearly straight back: 170 degrees.
        ElbowCase{Point3d(0, 0, 0), Point3d(5, 0, 0),
                  Point3d(5 * std::cos(170 * kDeg2Rad), 5 * std::sin(170 * kDeg2Rad), 0), 1, 1.5, 8,
                  5, 4},
        // A slight bend makes a single step.
        ElbowCase{Point3d(0, 0, 0), Point3d(0, 0, 4),
                  Point3d(0, 4 * std::sin(0.2), 4 * std::cos(0.2)), 0.5, 0.5, 8, 8, 1}));

TEST(ReducingElbow, RightAngleWithSixteenMakesFourSteps) {
    const Body b =
        Body::reducingElbow(Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(0, 10, 0), 2, 2, 16, 8);
    // Equal radii keep the side faces planar quadrilaterals.
    EXPECT_EQ(b.faceCount(), 2 + 4 * 8);
    EXPECT_EQ(b.vertexCount(), 5 * 8);
}

TEST(ReducingElbow, RefusesBadArgumentsInOrder) {
    const Point3d o(0, 0, 0), s(10, 0, 0), e(0, 10, 0);
    struct Case {
        Point3d start, end;
        double r1, r2;
        int ma, mi;
        ErrorCode code;
    };
    const Case cases[] = {
        {s, s, 0.5 * gEpsAbs, 1, 3, 3, eRadiusMustBePositive},
        {s, s, 1, -1, 3, 3, eRadiusMustBePositive},
        {s, s, 1, 1, 3, 8, eApproximationMustBeAtLeastFour},
        {s, s, 1, 1, 8, 2, eApproximationMustBeAtLeastFour},
        {s, Point3d(0, 10.1, 0), 1, 1, 8, 8, eEndCentersMustHaveEqualDistance},
        {Point3d(10.1, 0, 0), e, 11, 1, 8, 8, eEndCentersMustHaveEqualDistance},
        {s, e, 10, 1, 8, 8, eMajorRadiusMustBeGreaterThanMinorRadius},
        {s, e, 1, 10 - 0.5 * gEpsAbs, 8, 8, eMajorRadiusMustBeGreaterThanMinorRadius},
        {Point3d(0, 0, 0), Point3d(0, 0, 0), 0.5, 0.5, 8, 8,
         eMajorRadiusMustBeGreaterThanMinorRadius},
        // No bend plane: ends in one direction or in opposite directions.
        {s, s, 1, 1, 8, 8, ePointsAreColinearOrCoincident},
        {s, Point3d(-10, 0, 0), 1, 1, 8, 8, ePointsAreColinearOrCoincident},
        {s, e, 1, 2, 4, 4, eOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy([&] { Body::reducingElbow(o, c.start, c.end, c.r1, c.r2, c.ma, c.mi); }),
                  c.code)
            << c.r1 << " " << c.r2 << " " << c.ma << " " << c.mi;
    }
}

}  // namespace
}  // namespace Facetron
