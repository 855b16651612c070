// Extrusions, pyramids and end-point revolutions of profiles with arcs, checked against volumes
// computed independently (area x height, a third of it, Pappus) and the structural checker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/PolygonVertexData.h"
#include "modeler/construction/SphereSurface.h"
#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

using namespace Facetron;
using FacetronTest::fanVolume;
using FacetronTest::thrownBy;

namespace {

using Record = PolygonVertexData;

int faceCount(const Body& b) {
    int n = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        ++n;
    }
    return n;
}

std::set<const Surface*> surfacesOf(const Body& b) {
    std::set<const Surface*> s;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        if (f->surface() != nullptr) {
            s.insert(f->surface());
        }
    }
    return s;
}

// Every face points out: each face's plane has the body's centroid-free volume test, checked
// through the structure and a positive volume equal to the fan sum.
void expectSound(const Body& b, double volume, double tolerance, int euler = 2) {
    EXPECT_EQ(checkBody(b, euler), "");
    EXPECT_TRUE(b.isValid());
    EXPECT_NEAR(b.volume(), volume, tolerance);
    EXPECT_NEAR(fanVolume(b), volume, tolerance);
}

// The slot of length 4 between two half circles of radius 1 centred at (0,0) and (4,0), lying
// in the XY plane and running counter-clockwise about +Z.
struct Slot {
    Record right{Record::kArcByBulge, 1.0, 16};
    Record left{Record::kArcByBulge, 1.0, 16};
    Point3d points[4] = {{0, -1, 0}, {4, -1, 0}, {4, 1, 0}, {0, 1, 0}};
    PolygonVertexData* data[4] = {nullptr, &right, nullptr, &left};
    // A rectangle and a full 16-gon.
    static double area() { return 8 + 8 * std::sin(kTwoPi / 16); }
};

}  // namespace

TEST(Extrusion, SquareEitherWindingGivesAnOutwardCube) {
    const Point3d ccw[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Point3d cw[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    for (const Point3d* square : {ccw, cw}) {
        for (const Vector3d& up : {Vector3d(0, 0, 1), Vector3d(0, 0, -1)}) {
            const Body b = Body::extrusion(square, nullptr, 4, Vector3d::kNull, up);
            EXPECT_EQ(faceCount(b), 6);
            expectSound(b, 1.0, 1e-12);
            EXPECT_TRUE(surfacesOf(b).empty());
        }
    }
}

TEST(Extrusion, ArcsGetCylindersUprightAndUnspecifiedObliquely) {
    struct Case {
        Vector3d extrusion;
        Surface::Type type;
    } cases[] = {{Vector3d(0, 0, 3), Surface::kCylinder},
                 {Vector3d(0, 0, -2.5), Surface::kCylinder},
                 {Vector3d(1, -2, 3), Surface::kUnspecified}};
    for (const Case& c : cases) {
        Slot slot;
        const Body b = Body::extrusion(slot.points, slot.data, 4, Vector3d::kZDir, c.extrusion);
        // Oblique or not: area times height.
        expectSound(b, Slot::area() * std::fabs(c.extrusion.z), 1e-10);
        const std::set<const Surface*> s = surfacesOf(b);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_TRUE(s.count(slot.right.surface) == 1 && s.count(slot.left.surface) == 1);
        for (const Surface* surface : s) {
            EXPECT_EQ(surface->type(), c.type);
        }
        // 2 caps, 2 flat sides and 8 facets per half circle.
        EXPECT_EQ(faceCount(b), 20);
        ASSERT_NE(slot.right.curve, nullptr);
        EXPECT_NEAR(slot.right.curve->radius(), 1.0, 1e-12);
    }
}

TEST(Extrusion, FilletedPlateKeepsAreaTimesHeight) {
    Record f1(Record::kFilletByRadius, 0.5, 12);
    Record f2(Record::kFilletByRadius, 1.0, 24);
    const Point3d pts[] = {{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {0, 3, 0}};
    PolygonVertexData* data[4] = {&f1, nullptr, &f2, nullptr};
    // The area the chords cut off each fillet: r^2/2 (theta - n sin(theta / n)) for n facets.
    auto loss = [](double r, int approx) {
        const int n = approx / 4;
        return r * r * (1 - kPi / 4) + r * r / 2 * (kHalfPi - n * std::sin(kHalfPi / n));
    };
    const double area = 15 - loss(0.5, 12) - loss(1.0, 24);
    const Body b = Body::extrusion(pts, data, 4, Vector3d::kZDir, Vector3d(0, 0, 2));
    expectSound(b, 2 * area, 1e-10);
}

TEST(Pyramid, ThirdOfAreaTimesHeightAndConeOverTheCentre) {
    Record upper(Record::kArcByBulge, 1.0, 16);
    Record lower(Record::kArcByBulge, 1.0, 16);
    // A circle of radius 2 about the origin as two half circles.
    const Point3d pts[] = {{2, 0, 0}, {-2, 0, 0}};
    PolygonVertexData* data[2] = {&upper, &lower};
    const double area = 0.5 * 16 * 4 * std::sin(kTwoPi / 16);
    const Body b = Body::pyramid(pts, data, 2, Vector3d::kZDir, Point3d(0, 0, 3));
    expectSound(b, area * 3 / 3, 1e-10);
    ASSERT_EQ(surfacesOf(b).size(), 2u);
    EXPECT_EQ(upper.surface->type(), Surface::kCone);

    Slot slot;
    const Body leaning =
        Body::pyramid(slot.points, slot.data, 4, Vector3d::kNull, Point3d(7, 1, -4));
    expectSound(leaning, Slot::area() * 4 / 3, 1e-10);
    EXPECT_EQ(slot.right.surface->type(), Surface::kUnspecified);
}

TEST(Sweep, ErrorsInOrder) {
    const Point3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Point3d line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Point3d bowTie[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector3d z = Vector3d::kZDir;
    struct Case {
        ErrorCode expected;
        std::function<void()> run;
    } cases[] = {
        {eProfilePolygonPointerIsNull, [&] { Body::extrusion(nullptr, nullptr, 4, z, z); }},
        {eProfilePolygomNustContainAtLeastOnePoint,
         [&] { Body::extrusion(square, nullptr, 0, z, Vector3d::kNull); }},
        {eNullVector, [&] { Body::extrusion(square, nullptr, 4, z, Vector3d(0, 0, 1e-11)); }},
        {eBadNormal, [&] { Body::extrusion(line, nullptr, 3, Vector3d::kNull, z); }},
        {eExtrusionVectorMustNotBeParallelToPolygon,
         [&] { Body::extrusion(square, nullptr, 4, z, Vector3d::kXDir); }},
        {ePolygonIsSelfIntersectingOrTouching, [&] { Body::extrusion(bowTie, nullptr, 4, z, z); }},
        {eProfilePolygonPointerIsNull,
         [&] { Body::pyramid(nullptr, nullptr, 4, z, Point3d(0, 0, 0)); }},
        {eApexMustNotLieInPolygon, [&] { Body::pyramid(square, nullptr, 4, z, Point3d(5, 5, 0)); }},
        {eApproximationMustBeAtLeastFour,
         [&] { Body::endpointRevolution(nullptr, nullptr, 4, z, 1.0, 3); }},
        {eAngleMustNotBeZero, [&] { Body::endpointRevolution(square, nullptr, 4, z, 1e-11, 8); }},
        {eProfilePolygonPointerIsNull,
         [&] { Body::endpointRevolution(nullptr, nullptr, 4, z, 1.0, 8); }},
        {eBadAxis, [&] { Body::endpointRevolution(bowTie, nullptr, 1, z, 1.0, 8); }},
        // The closing segment on the axis keeps a profile from crossing it: the expansion
        // finds the polygon touching itself first.
        {ePolygonIsSelfIntersectingOrTouching,
         [&] { Body::endpointRevolution(bowTie, nullptr, 4, z, 1.0, 8); }},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy(c.run), c.expected) << "row " << row;
        ++row;
    }
    Record fillet(Record::kFilletByRadius, 0.1, 8);
    Record arc(Record::kArcByBulge, 0.5, 8);
    const Point3d profile[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    PolygonVertexData* filletFirst[3] = {&fillet, nullptr, nullptr};
    PolygonVertexData* filletLast[3] = {nullptr, nullptr, &fillet};
    PolygonVertexData* arcLast[3] = {nullptr, nullptr, &arc};
    EXPECT_EQ(thrownBy([&] { Body::endpointRevolution(profile, filletFirst, 3, z, 1.0, 8); }),
              eFirstAndLastVertexInEndpointRevolutionMustNotBeFilleted);
    EXPECT_EQ(thrownBy([&] { Body::endpointRevolution(profile, filletLast, 3, z, 1.0, 8); }),
              eFirstAndLastVertexInEndpointRevolutionMustNotBeFilleted);
    EXPECT_EQ(thrownBy([&] { Body::endpointRevolution(profile, arcLast, 3, z, 1.0, 8); }),
              eArcBetweenLastAndFirstVertexNotAllowedForEndpointRevolution);
}

TEST(EndpointRevolution, HalfCircleMakesASphere) {
    for (int approx : {8, 16, 32}) {
        Record arc(Record::kArcByBulge, 1.0, approx);
        // From (-1,0,0) to (1,0,0) counter-clockwise about +Z: the lower half circle.
        const Point3d pts[] = {{-1, 0, 0}, {1, 0, 0}};
        PolygonVertexData* data[2] = {&arc, nullptr};
        const Body sphere = Body::endpointRevolution(pts, data, 2, Vector3d::kZDir, kTwoPi, approx);
        EXPECT_EQ(checkBody(sphere), "");
        EXPECT_TRUE(sphere.isValid());
        ASSERT_NE(arc.surface, nullptr);
        ASSERT_EQ(arc.surface->type(), Surface::kSphere);
        const auto* s = static_cast<const SphereSurface*>(arc.surface);
        EXPECT_NEAR(s->radius(), 1.0, 1e-12);
        EXPECT_EQ(surfacesOf(sphere).size(), 1u);
        EXPECT_LT(sphere.volume(), 4 * kPi / 3);

        Record arc2(Record::kArcByBulge, 1.0, approx);
        PolygonVertexData* data2[2] = {&arc2, nullptr};
        const Body half = Body::endpointRevolution(pts, data2, 2, Vector3d::kZDir, kPi, approx);
        EXPECT_EQ(checkBody(half), "");
        EXPECT_TRUE(half.isValid());
        // approx / 2 steps of approx / 2 facets each, and two planar end faces.
        EXPECT_EQ(faceCount(half), (approx / 2) * (approx / 2) + 2);
        EXPECT_NEAR(half.volume(), sphere.volume() / 2, 1e-12);
    }
}

// Pappus: a profile of area A whose centroid lies at distance R from the axis sweeps 2 pi R A.
// The facetted solid lies inside the exact one and its shortfall shrinks as the facets halve.
TEST(EndpointRevolution, PappusFromBelowWithConvergence) {
    // A trapezoid standing on the x axis from (0,0) to (4,0) via (3,2) and (1,3): revolved
    // about the x axis (its first and last points).
    const Point3d pts[] = {{0, 0, 0}, {1, 3, 0}, {3, 2, 0}, {4, 0, 0}};
    // Area and first moment about the x axis (integral of y dA), by the shoelace formulas.
    double area = 0, moment = 0;
    for (int k = 0; k < 4; ++k) {
        const Point3d &p = pts[k], &q = pts[(k + 1) % 4];
        const double cross = p.x * q.y - q.x * p.y;
        area += cross / 2;
        moment += cross * (p.y + q.y) / 6;
    }
    const double exact = std::fabs(kTwoPi * moment);
    double previousError = 0;
    for (int approx : {8, 16, 32, 64, 128}) {
        const Body b = Body::endpointRevolution(pts, nullptr, 4, Vector3d::kNull, kTwoPi, approx);
        EXPECT_EQ(checkBody(b), "") << approx;
        EXPECT_TRUE(b.isValid());
        const double error = exact - b.volume();
        EXPECT_GT(error, 0.0) << approx;
        if (previousError > 0) {
            EXPECT_LT(error, 0.3 * previousError) << approx;
        }
        previousError = error;
        // Two straight segments give cones, the third a cylinder about the axis.
        std::set<int> types;
        for (const Surface* s : surfacesOf(b)) {
            types.insert(s->type());
        }
        EXPECT_EQ(types, (std::set<int>{Surface::kCone}));
    }
    // A quarter turn: two end faces and a quarter of the volume, near enough.
    const Body quarter = Body::endpointRevolution(pts, nullptr, 4, Vector3d::kNull, kHalfPi, 64);
    EXPECT_EQ(checkBody(quarter), "");
    EXPECT_NEAR(quarter.volume(), exact / 4, 0.01 * exact);
}

// The surfaces and curves of a swept profile stay with its facets through a transform, a
// Boolean and a save and restore.
TEST(Extrusion, SurfacesSurviveTransformBooleanAndRestore) {
    auto countTypes = [](const Body& b, int& cylinders, int& circles) {
        cylinders = 0;
        for (const Surface* s : surfacesOf(b)) {
            cylinders += s->type() == Surface::kCylinder;
        }
        circles = 0;
        for (const Curve* c = b.curveList(); c != nullptr; c = c->next()) {
            circles += c->type() == Curve::kCircle;
        }
    };
    Slot slot;
    Body cutter = Body::extrusion(slot.points, slot.data, 4, Vector3d::kZDir, Vector3d(0, 0, 3));
    cutter.transform(Transf3d::translation(Vector3d(1, 1, -1)));
    int cylinders = 0, circles = 0;
    countTypes(cutter, cylinders, circles);
    EXPECT_EQ(cylinders, 2);
    EXPECT_EQ(circles, 4);
    const auto* moved = static_cast<const CylinderSurface*>(slot.right.surface);
    EXPECT_TRUE(moved->axis().point.isEqual(Point3d(5, 1, -1)));

    Body plate = Body::box(Point3d(-1, -1, 0), Vector3d(8, 4, 1));
    Body cut = plate - cutter;
    EXPECT_EQ(checkBody(cut, 0), "");
    EXPECT_NEAR(cut.volume(), 32 - Slot::area(), 1e-9);
    countTypes(cut, cylinders, circles);
    EXPECT_EQ(cylinders, 2);

    ByteStream stream;
    cut.save(&stream);
    const Body restored = Body::restore(&stream);
    int restoredCylinders = 0, restoredCircles = 0;
    countTypes(restored, restoredCylinders, restoredCircles);
    EXPECT_EQ(restoredCylinders, 2);
    EXPECT_EQ(restoredCircles, circles);
    EXPECT_NEAR(restored.volume(), cut.volume(), 1e-12);
}
