/*
 * Checks Body::cone and Body::cylinder against the geometry they should build. A parameterised
 * suite compares face, vertex, curve and surface counts, the volume of the inscribed frustum, edge
 * flags and the exact placement of the cap vertices against each case's axis, base normal, radii
 * and approximation. Further tests pin down the cylinder as a square prism, the cone surface
 * record, apex cones, opposite base normals, shared seams between stacked cylinders and the order
 * in which bad arguments are refused. The cap faces are found through the kBaseMark and kTopMark
 * face flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ConeSurface.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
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

// Face flag bits that the built body sets on its base and top caps. markedFace looks them up.
constexpr unsigned kBaseMark = 0x80000000;
constexpr unsigned kTopMark = 0x40000000;

const Face* markedFace(const Body& b, unsigned mark) {
    // Returns the one face carrying the mark, or null if none does. A second marked face fails the
    // test, and the later face is returned.
    const Face* found = nullptr;
    for (const Face* f : facesOf(b)) {
        if (f->isFlagOn(mark)) {
            EXPECT_EQ(found, nullptr) << "mark on two faces";
            found = f;
        }
    }
    return found;
}

const Vertex* apexAt(const Body& b, const Point3d& p) {
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        // Returns the first vertex within the 1e-20 tolerance of p, or null if no vertex is that
        // close.
        if (v->point().isEqual(p, 1e-20)) {
            return v;
        }
    }
    return nullptr;
}

// Area of the regular n-gon inscribed in a circle of radius r.
double polygonArea(int n, double r) {
    // The polygon is n triangles of area 0.5 r² sin(2π / n). With n = 4 and r = 1 this gives 2.
    return 0.5 * n * r * r * std::sin(kTwoPi / n);
}

struct ConeCase {
    // The axis runs from the base centre to the top centre, since axis.point + direction is the
    // top. r1 is the base radius and r2 the top radius.
    Line3d axis;
    Vector3d baseNormal;
    double r1;
    double r2;
    int approx;
};

class ConeShape : public ::testing::TestWithParam<ConeCase> {};

TEST_P(ConeShape, MatchesItsConstruction) {
    // A copy, because the radii are snapped to zero below to match what the body builder does.
    ConeCase c = GetParam();
    const Body b = Body::cone(c.axis, c.baseNormal, c.r1, c.r2, c.approx);
    // Radii within gEpsAbs of 0 are taken as 0.
    c.r1 = std::fabs(c.r1) <= gEpsAbs ? 0.0 : c.r1;
    c.r2 = std::fabs(c.r2) <= gEpsAbs ? 0.0 : c.r2;
    EXPECT_EQ(checkBody(b), "");

    // A base normal this short counts as absent, as in the 0.5e-10 case, and the axis direction is
    // used instead.
    Vector3d n = c.baseNormal.lengthSqrd() <= gEpsNorSqrd ? c.axis.direction : c.baseNormal;
    // Flipped to point along the axis, so (-3, 4, -12) on kTilted gives the same n as the null
    // normal and is not slanted.
    n = (n % c.axis.direction < 0 ? -n : n).normalize();
    const bool slanted = !n.isParallel(c.axis.direction);
    const Point3d top = c.axis.point + c.axis.direction;
    // A zero radius gives an apex vertex instead of a cap, so there are 0 to 2 caps.
    const int caps = (c.r1 > 0 ? 1 : 0) + (c.r2 > 0 ? 1 : 0);
    EXPECT_EQ(b.faceCount(), c.approx + caps);
    EXPECT_EQ(b.curveCount(), caps);
    // For example, r1 = 1, r2 = 0 and approx 8 gives 8 base vertices plus one apex, 9 in all.
    EXPECT_EQ(b.vertexCount(), (c.r1 > 0 ? c.approx : 1) + (c.r2 > 0 ? c.approx : 1));
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->isFlagOff(kFaceConvexFlag); }), 0);

    // Volume of the frustum of a pyramid over the inscribed polygons, height across the caps.
    const double a1 = polygonArea(c.approx, c.r1), a2 = polygonArea(c.approx, c.r2);
    // h is the height measured along the cap normal. For kUp, (0,0,2)·(0,0,1) = 2, so r1 = r2 = 1
    // with approx 4 gives a1 = a2 = 2 and a volume of 2/3 · 6 = 4.
    const double h = c.axis.direction % n;
    EXPECT_NEAR(fanVolume(b), h / 3 * (a1 + a2 + std::sqrt(a1 * a2)), 1e-9 * (1 + a1 + a2) * h);

    // Surface record on the sides only, none for a slanted cut.
    if (slanted) {
        EXPECT_EQ(b.surfaceCount(), 0);
    } else {
        ASSERT_EQ(b.surfaceCount(), 1);
        // Radii within gEpsAbs of each other are recorded as a cylinder.
        const bool cyl = std::fabs(c.r1 - c.r2) <= gEpsAbs;
        EXPECT_EQ(b.surfaceList()->type(), cyl ? Surface::kCylinder : Surface::kCone);
    }
    for (const Face* f : facesOf(b)) {
        const bool cap = f->isFlagOn(kBaseMark | kTopMark);
        // Caps have no surface. For slanted cases the surface list is null, so the side faces are
        // expected to have none too.
        EXPECT_EQ(f->surface(), cap ? nullptr : b.surfaceList());
    }

    // Generators are approximating, cap loops (and their partners) are not and carry curves.
    const int generators = 2 * c.approx;
    // Each of the approx generator lines is two half-edges, and both are approximating.
    EXPECT_EQ(countEdges(b, [](const Edge* e) { return e->isApprox(); }), generators);
    // caps * approx equals the half-edges of the cap loops alone, so their partners on the side
    // faces carry no curve.
    EXPECT_EQ(countEdges(b, [](const Edge* e) { return e->curve() != nullptr; }), caps * c.approx);

    const Face* base = markedFace(b, kBaseMark);
    const Face* topFace = markedFace(b, kTopMark);
    // A cap exists exactly when its radius, after snapping, is positive.
    ASSERT_EQ(base != nullptr, c.r1 > 0);
    ASSERT_EQ(topFace != nullptr, c.r2 > 0);
    if (base == nullptr) {
        EXPECT_NE(apexAt(b, c.axis.point), nullptr);
    }
    if (topFace == nullptr) {
        EXPECT_NE(apexAt(b, top), nullptr);
    }
    // Base vertex i and top vertex i lie at the same angle of the frame about -n; vertex 0 on
    // its x axis.
    const Transf3d frame(Line3d(Point3d::kNull, -n));
    // The frame about -n supplies the in-plane x and y axes that fix where vertex 0 and the
    // following angles fall.
    Point3d o;
    Vector3d x, y, z;
    frame.getCoordSystem(o, x, y, z);
    for (int i = 0; i < c.approx; ++i) {
        const double t = i * kTwoPi / c.approx;
        const Vector3d dir = x * std::cos(t) + y * std::sin(t);
        if (base != nullptr) {
            const Edge* e = loopOf(base)[i];
            // Base loop edge i starts at the vertex at angle t, so the base loop runs
            // counter-clockwise about -n.
            EXPECT_TRUE(e->vertex()->point().isEqual(c.axis.point + dir * c.r1, 1e-20));
            EXPECT_FALSE(e->isApprox());
            EXPECT_NE(e->curve(), nullptr);
        }
        if (topFace != nullptr) {
            // The top loop runs the other way: vertex i is reached along prev.
            const std::vector<Edge*> loop = loopOf(topFace);
            // i = 0 maps to loop[0], and i = 1 to loop[approx - 1]. With approx 8 that is loop[7].
            const Edge* e = loop[(c.approx - i) % c.approx];
            EXPECT_TRUE(e->vertex()->point().isEqual(top + dir * c.r2, 1e-20));
        }
    }
    if (base != nullptr) {
        // The base's area vector points along -n, away from the top, and the top's along n.
        EXPECT_TRUE(doubleVectorArea(base).normalize().isEqual(-n, 1e-20));
        // The cast relies on the cap edge's curve being a CircleCurve, whose centre, radius and
        // count must match the base.
        const auto* curve = static_cast<const CircleCurve*>(loopOf(base)[0]->curve());
        EXPECT_TRUE(curve->origin().isEqual(c.axis.point, 1e-20));
        EXPECT_NEAR(curve->radius(), c.r1, 1e-15);
        EXPECT_EQ(curve->approx(), c.approx);
    }
    if (topFace != nullptr) {
        EXPECT_TRUE(doubleVectorArea(topFace).normalize().isEqual(n, 1e-20));
    }
}

// kUp has length 2. kTilted has length 13, which keeps its normalized direction exact.
const Line3d kUp(Point3d(0, 0, 0), Vector3d(0, 0, 2));
const Line3d kTilted(Point3d(1, 2, 3), Vector3d(3, -4, 12));

INSTANTIATE_TEST_SUITE_P(Cones, ConeShape,
                         ::testing::Values(ConeCase{kUp, Vector3d::kNull, 1.0, 1.0, 4},
                                           ConeCase{kUp, Vector3d::kNull, 1.0, 0.5, 7},
                                           ConeCase{kUp, Vector3d::kNull, 0.5, 2.0, 16},
                                           ConeCase{kUp, Vector3d::kNull, 1.0, 0.0, 8},
                                           ConeCase{kUp, Vector3d::kNull, 0.0, 1.0, 8},
                                           ConeCase{kTilted, Vector3d::kNull, 2.0, 2.0, 12},
                                           ConeCase{kTilted, Vector3d(0, 0, 0.5e-10), 2.0, 3.0, 5},
                                           ConeCase{kTilted, Vector3d(-3, 4, -12), 2.0, 0.0, 6},
                                           // Slanted cuts: the base normal is oblique to the axis.
                                           ConeCase{kUp, Vector3d(1, 0, 1), 1.0, 1.0, 8},
                                           ConeCase{kUp, Vector3d(0, -1, 2), 1.0, 0.4, 9},
                                           ConeCase{kTilted, Vector3d(0, 0, -1), 1.0, 0.0, 10},
                                           // A radius within gEpsAbs of 0 makes an apex.
                                           ConeCase{kUp, Vector3d::kNull, 1.0, 0.5e-8, 6}));

TEST(ConePrimitive, CylinderIsASquarePrismForFour) {
    // Four sides give a square inscribed in the unit circle, area 2, so with height 3 the volume
    // is 6.
    const Body b = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 3)), 1.0, 4);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(b.faceCount(), 6);
    EXPECT_EQ(b.vertexCount(), 8);
    // 4 approximating generators (8 half-edges); the 8 cap edges (16 half-edges) are sharp.
    EXPECT_EQ(countEdges(b, [](const Edge* e) { return e->isApprox(); }), 8);
    EXPECT_EQ(countEdges(b, [](const Edge* e) { return !e->isApprox(); }), 16);
    // The first base vertex lies on the x axis of the base circle's frame about -z, which is
    // -x.
    EXPECT_TRUE(
        loopOf(markedFace(b, kBaseMark))[0]->vertex()->point().isEqual(Point3d(-1, 0, 0), 1e-24));
    ASSERT_EQ(b.surfaceList()->type(), Surface::kCylinder);
    const auto* s = static_cast<const CylinderSurface*>(b.surfaceList());
    EXPECT_EQ(s->radius(), 1.0);
    EXPECT_EQ(s->approx(), 4);
    EXPECT_NEAR(b.volume(), 2.0 * 3.0, 1e-12);
}

TEST(ConePrimitive, ConeSurfaceRecordsBothRadii) {
    // The radius falls from 2 to 1 over a length of 4, so tanAngle is (1 - 2) / 4 = -0.25. The
    // radius would reach 0 after 2 · 4 more along the axis, putting the apex at (0, 0, 1 + 8) =
    // (0, 0, 9).
    const Body b = Body::cone(Line3d(Point3d(0, 0, 1), Vector3d(0, 0, 4)), 2.0, 1.0, 12);
    ASSERT_EQ(b.surfaceList()->type(), Surface::kCone);
    const auto* s = static_cast<const ConeSurface*>(b.surfaceList());
    EXPECT_EQ(s->radius(), 2.0);
    EXPECT_DOUBLE_EQ(s->tanAngle(), -0.25);
    EXPECT_TRUE(s->apex().isEqual(Point3d(0, 0, 9), 1e-20));
}

TEST(ConePrimitive, ApexConeHasTriangleSides) {
    const Line3d axis(Point3d(1, 1, 1), Vector3d(0, 5, 0));
    // The apex is at (1, 1, 1) + (0, 5, 0) = (1, 6, 1). Ten triangle sides and one base give 11
    // faces, and exactly one half-edge of each triangle starts at the apex.
    const Body b = Body::cone(axis, 2.0, 0.0, 10);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(b.faceCount(), 11);
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->edgeCount() == 3; }), 10);
    const Vertex* apex = apexAt(b, Point3d(1, 6, 1));
    ASSERT_NE(apex, nullptr);
    EXPECT_EQ(countEdges(b, [&](const Edge* e) { return e->vertex() == apex; }), 10);
}

TEST(ConePrimitive, OppositeBaseNormalGivesTheSameBody) {
    const Line3d axis(Point3d(1, 0, -1), Vector3d(1, 2, 3));
    // Each normal and its negative must give the same vertices in the same list order, because the
    // normal is flipped towards the axis before use. (0, 0, 1) is an oblique normal.
    for (const Vector3d& bn : {Vector3d(1, 2, 3), Vector3d(-1, -2, -3), Vector3d(0, 0, 1)}) {
        const Body a = Body::cone(axis, bn, 2.0, 1.0, 9);
        const Body b = Body::cone(axis, -bn, 2.0, 1.0, 9);
        ASSERT_EQ(a.vertexCount(), b.vertexCount());
        for (const Vertex *v = a.vertexList(), *w = b.vertexList(); v != nullptr;
             v = v->next(), w = w->next()) {
            EXPECT_TRUE(v->point().isEqual(w->point(), 1e-24));
        }
        EXPECT_EQ(a.surfaceCount(), b.surfaceCount());
    }
    // The forms without a base normal use the axis direction.
    const Body c = Body::cylinder(axis, 1.5, 6);
    // The form without a normal uses the axis direction, so an explicit -direction must match it
    // after the flip.
    const Body d = Body::cylinder(axis, -axis.direction, 1.5, 6);
    EXPECT_TRUE(c.vertexList()->point().isEqual(d.vertexList()->point(), 1e-24));
}

TEST(ConePrimitive, CylindersOnOneCircleShareTheirSeams) {
    // Two cylinders stacked on the same circle put their vertices at the same places.
    const Body lower = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(1, 1, 1)), 2.0, 12);
    // The lower cylinder's top centre (1, 1, 1) is the upper one's base point, with the same
    // radius and count. Every lower top vertex must then appear in the upper base loop.
    const Body upper = Body::cylinder(Line3d(Point3d(1, 1, 1), Vector3d(1, 1, 1)), 2.0, 12);
    const Face* lowerTop = markedFace(lower, kTopMark);
    const Face* upperBase = markedFace(upper, kBaseMark);
    for (const Edge* e : loopOf(lowerTop)) {
        bool found = false;
        for (const Edge* g : loopOf(upperBase)) {
            found = found || e->vertex()->point().isEqual(g->vertex()->point(), 1e-24);
        }
        EXPECT_TRUE(found);
    }
}

TEST(ConePrimitive, RefusesBadArgumentsInOrder) {
    const Line3d up(Point3d(0, 0, 0), Vector3d(0, 0, 1));
    const Line3d none(Point3d(0, 0, 0), Vector3d(0, 0, 1e-11));
    const Vector3d across(1, 0, 0);
    struct Case {
        Line3d axis;
        Vector3d normal;
        double r1, r2;
        int approx;
        ErrorCode code;
    };
    // Radii are checked before the axis: the too-short axis with r1 = -1 reports the radius, not
    // eBadAxis. Both radii snapping to zero is refused, -1e-7 is not snapped, and -0.5e-8 with
    // approx 4 snaps to an apex and succeeds. A normal of (1, 0, 1e-11) still counts as
    // perpendicular.
    const Case cases[] = {
        {up, Vector3d::kNull, 0.5 * gEpsAbs, 0.5 * gEpsAbs, 8, eRadiusMustBeNonNegative},
        {up, Vector3d::kNull, 0.0, 0.0, 8, eRadiusMustBeNonNegative},
        {none, across, -1.0, 1.0, 3, eRadiusMustBeNonNegative},
        {up, Vector3d::kNull, 1.0, -1e-7, 8, eRadiusMustBeNonNegative},
        {none, across, 1.0, 1.0, 3, eBadAxis},
        {up, across, 1.0, 1.0, 3, eBaseNormalPerpendicularToAxisVector},
        {up, Vector3d(1, 0, 1e-11), 1.0, 1.0, 8, eBaseNormalPerpendicularToAxisVector},
        {up, Vector3d::kNull, 1.0, 1.0, 3, eApproximationMustBeAtLeastFour},
        {up, Vector3d::kNull, -0.5e-8, 1.0, 4, eOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy([&] { Body::cone(c.axis, c.normal, c.r1, c.r2, c.approx); }), c.code)
            << c.r1 << " " << c.r2 << " " << c.approx;
    }
    // The shorter forms of cone and cylinder apply the same checks.
    EXPECT_EQ(thrownBy([&] { Body::cone(up, 0.0, 0.0, 8); }), eRadiusMustBeNonNegative);
    EXPECT_EQ(thrownBy([&] { Body::cylinder(up, 0.0, 8); }), eRadiusMustBeNonNegative);
    EXPECT_EQ(thrownBy([&] { Body::cylinder(none, 1.0, 8); }), eBadAxis);
    EXPECT_EQ(thrownBy([&] { Body::cylinder(up, across, 1.0, 8); }),
              eBaseNormalPerpendicularToAxisVector);
    EXPECT_EQ(thrownBy([&] { Body::cylinder(up, 1.0, 2); }), eApproximationMustBeAtLeastFour);
}

}  // namespace
}  // namespace Facetron
