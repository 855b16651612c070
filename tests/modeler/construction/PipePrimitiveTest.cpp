/*
 * Builds pipes with pipeConic from parameter sets and checks their shape. Each pipe should have n
 * outer and n inner four-sided side faces, plus two annular end faces. Each end face is one loop
 * around both circles, joined by a pair of radial bridge edges. The volume is checked against the
 * outer frustum minus the bore, both measured over inscribed n-gons. Two more tests cover the pipe
 * overloads with equal end radii, and the order in which bad arguments are refused.
 */
#include <gtest/gtest.h>

#include <cmath>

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
using FacetronTest::countFaces;
using FacetronTest::doubleVectorArea;
using FacetronTest::facesOf;
using FacetronTest::fanVolume;
using FacetronTest::loopOf;
using FacetronTest::thrownBy;

// Outer and inner radius at each end of the axis, and approx, the number of sides. A null
// baseNormal falls back to the axis direction. The axis direction's length times its component
// along the end normal gives the height.
struct PipeCase {
    Line3d axis;
    Vector3d baseNormal;
    double outer1, inner1, outer2, inner2;
    int approx;
};

class PipeShape : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipeShape, IsATubeWithBridgedAnnularEnds) {
    const PipeCase c = GetParam();
    const Body b =
        Body::pipeConic(c.axis, c.baseNormal, c.outer1, c.inner1, c.outer2, c.inner2, c.approx);
    EXPECT_EQ(checkBody(b, 0), "");
    const int n = c.approx;
    // The n outer and n inner side facets, plus the two ends.
    EXPECT_EQ(b.faceCount(), 2 * n + 2);
    // The n vertices on each of the four circles.
    EXPECT_EQ(b.vertexCount(), 4 * n);
    EXPECT_EQ(b.curveCount(), 4);
    EXPECT_FALSE(b.isNegated());
    // Nothing of the inner cone's caps is left.
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->isFlagOn(0x20000000); }), 0);

    Vector3d nrm = c.baseNormal.lengthSqrd() <= gEpsNorSqrd ? c.axis.direction : c.baseNormal;
    // The normal is flipped to point along the axis, so a base normal given backwards gives the
    // same ends.
    nrm = (nrm % c.axis.direction < 0 ? -nrm : nrm).normalize();
    // Ends tilted against the axis are expected to have no surfaces; square ends should have two.
    const bool slanted = !nrm.isParallel(c.axis.direction);
    EXPECT_EQ(b.surfaceCount(), slanted ? 0 : 2);

    // The two ends: one loop each around both circles, crossing one pair of bridge edges that
    // runs radially between the first vertices of the two circles.
    int ends = 0;
    for (const Face* f : facesOf(b)) {
        const auto loop = loopOf(f);
        int bridges = 0;
        for (const Edge* e : loop) {
            if (e->isBridge()) {
                ++bridges;
                EXPECT_EQ(e->partner()->face(), f);
                const Point3d p = e->vertex()->point();
                const Point3d q = e->next()->vertex()->point();
                // The bridge on the flagged end is checked about the base point, and the other
                // about the axis tip.
                const Point3d centre =
                    (f->isFlagOn(0x80000000)) ? c.axis.point : c.axis.point + c.axis.direction;
                // A zero cross product means p, q and the centre are collinear, so the bridge runs
                // radially.
                EXPECT_LT(((p - centre) * (q - centre)).length(), 1e-9);
            }
        }
        // Side facets have no bridges and are plain quads.
        if (bridges == 0) {
            EXPECT_TRUE(f->isFlagOn(kFaceConvexFlag));
            EXPECT_EQ(static_cast<int>(loop.size()), 4);
            continue;
        }
        ++ends;
        EXPECT_EQ(bridges, 2);
        // The n vertices of each circle plus the two bridge edges.
        EXPECT_EQ(static_cast<int>(loop.size()), 2 * n + 2);
        EXPECT_EQ(f->surface(), nullptr);
        // A fan across an annulus would cover its hole.
        EXPECT_TRUE(f->isFlagOff(kFaceConvexFlag));
        const Vector3d out = doubleVectorArea(f).normalize();
        EXPECT_TRUE(out.isEqual(f->isFlagOn(0x80000000) ? -nrm : nrm, 1e-18));
    }
    EXPECT_EQ(ends, 2);
    // Two bridges per end, and each is paired within its own face.
    EXPECT_EQ(countEdges(b, [](const Edge* e) { return e->isBridge(); }), 4);
    EXPECT_EQ(countEdges(b, [](const Edge* e) { return e->isApprox(); }), 4 * n);

    // Outer frustum less the bore, both over inscribed polygons.
    const double k = 0.5 * n * std::sin(kTwoPi / n);
    // For kUp with a null normal, h = (0,0,5) % (0,0,1) = 5.
    const double h = c.axis.direction % nrm;
    auto frustum = [&](double r1, double r2) { return k * h / 3 * (r1 * r1 + r1 * r2 + r2 * r2); };
    // For the first case (radii 2 and 1, n = 8, h = 5), this is 20k - 5k = 15k, about 42.43.
    const double expected = frustum(c.outer1, c.outer2) - frustum(c.inner1, c.inner2);
    // fanVolume works from the loops alone, so it does not depend on the face planes that volume()
    // relies on.
    EXPECT_NEAR(fanVolume(b), expected, 1e-9 * expected);
    EXPECT_NEAR(b.volume(), expected, 1e-9 * expected);
}

const Line3d kUp(Point3d(0, 0, 0), Vector3d(0, 0, 5));
const Line3d kTilted(Point3d(-1, 2, 0.5), Vector3d(2, 2, 1));

// Cases cover a null normal, a thin wall with the minimum four sides, a tapered tilted axis, a
// normal given backwards, and ends slanted against the axis.
INSTANTIATE_TEST_SUITE_P(Pipes, PipeShape,
                         ::testing::Values(PipeCase{kUp, Vector3d::kNull, 2, 1, 2, 1, 8},
                                           PipeCase{kUp, Vector3d::kNull, 2, 1.9, 2, 1.9, 4},
                                           PipeCase{kTilted, Vector3d::kNull, 3, 1, 1.5, 0.5, 13},
                                           PipeCase{kTilted, Vector3d(-2, -2, -1), 1, 0.5, 2, 1.5,
                                                    6},
                                           PipeCase{kUp, Vector3d(1, 1, 2), 2, 1, 2, 1, 10},
                                           PipeCase{kTilted, Vector3d(0, 1, 0), 2, 1, 1, 0.25, 7}));

TEST(PipePrimitive, PipeOfEightHasSixteenSidesAndTwoAnnuli) {
    const Body b = Body::pipe(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 2.0, 1.0, 8);
    EXPECT_EQ(checkBody(b, 0), "");
    // 8 outer plus 8 bore facets, plus 2 annuli.
    EXPECT_EQ(b.faceCount(), 18);
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->surface() != nullptr; }), 16);
    // The bore's facets face the axis.
    for (const Face* f : facesOf(b)) {
        if (f->surface() == nullptr) {
            continue;
        }
        const Point3d p = loopOf(f)[0]->vertex()->point();
        const Vector3d radial(p.x, p.y, 0.0);
        // 1.5 lies between the bore radius 1 and the outer radius 2.
        const bool bore = radial.length() < 1.5;
        EXPECT_EQ(doubleVectorArea(f) % radial < 0.0, bore);
    }
    const Body c =
        Body::pipe(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), Vector3d(0, 0, -1), 2.0, 1.0, 8);
    EXPECT_NEAR(c.volume(), b.volume(), 1e-12);
}

TEST(PipePrimitive, RefusesBadArgumentsInOrder) {
    const Line3d up(Point3d(0, 0, 0), Vector3d(0, 0, 1));
    const Line3d none(Point3d(0, 0, 0), Vector3d::kNull);
    const Vector3d across(0, 1, 0);
    struct Case {
        Line3d axis;
        Vector3d normal;
        double o1, i1, o2, i2;
        int approx;
        ErrorCode code;
    };
    const double tiny = gEpsAbs;
    // Each case fails only the first check it breaks, so the order of the rows shows the order of
    // the checks. A radius of gEpsAbs counts as not positive. An inner radius within tolerance of
    // the outer is refused, while 1 - 2 * tiny against 1 is accepted.
    const Case cases[] = {
        {none, across, 2, tiny, 2, 1, 3, eRadiusMustBePositive},
        {none, across, 2, 1, 2, 0, 3, eRadiusMustBePositive},
        {none, across, -2, 1, 2, 1, 3, eRadiusMustBePositive},
        {none, across, 2, 1, tiny, 1, 3, eRadiusMustBePositive},
        {none, across, 1, 1, 2, 1, 3, eInnerRadiusMustBeSmallerThanOuterRadius},
        {none, across, 2, 1, 1, 1 - 0.5 * tiny, 3, eInnerRadiusMustBeSmallerThanOuterRadius},
        {none, across, 2, 3, 2, 1, 3, eInnerRadiusMustBeSmallerThanOuterRadius},
        {none, across, 2, 1, 2, 1, 3, eBadAxis},
        {up, across, 2, 1, 2, 1, 3, eBaseNormalPerpendicularToAxisVector},
        {up, Vector3d::kNull, 2, 1, 2, 1, 3, eApproximationMustBeAtLeastFour},
        {up, Vector3d::kNull, 2, 1, 1, 1 - 2 * tiny, 4, eOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            thrownBy([&] { Body::pipeConic(c.axis, c.normal, c.o1, c.i1, c.o2, c.i2, c.approx); }),
            c.code)
            << c.o1 << " " << c.i1 << " " << c.o2 << " " << c.i2;
    }
    // The pipe and pipeConic overloads apply the same checks.
    EXPECT_EQ(thrownBy([&] { Body::pipe(up, 1.0, 1.0, 8); }),
              eInnerRadiusMustBeSmallerThanOuterRadius);
    EXPECT_EQ(thrownBy([&] { Body::pipe(up, 1.0, 0.0, 8); }), eRadiusMustBePositive);
    EXPECT_EQ(thrownBy([&] { Body::pipe(up, across, 2.0, 1.0, 8); }),
              eBaseNormalPerpendicularToAxisVector);
    EXPECT_EQ(thrownBy([&] { Body::pipeConic(up, 2.0, 1.0, 3.0, 1.0, 3); }),
              eApproximationMustBeAtLeastFour);
}

}  // namespace
}  // namespace Facetron
