// Revolutions of profiles about a given axis, checked against Pappus' rule, the surfaces the
// profile's segments and arcs sweep, and the checks in order.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/PolygonVertexData.h"
#include "modeler/construction/TorusSurface.h"
#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

using namespace Facetron;
using FacetronTest::thrownBy;

namespace {

using Record = PolygonVertexData;

const Line3d kYAxis(Point3d::kNull, Vector3d::kYDir);

std::set<const Surface*> surfacesOf(const Body& b) {
    std::set<const Surface*> s;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        if (f->surface() != nullptr) {
            s.insert(f->surface());
        }
    }
    return s;
}

std::multiset<int> surfaceTypes(const Body& b) {
    std::multiset<int> t;
    for (const Surface* s : surfacesOf(b)) {
        t.insert(s->type());
    }
    return t;
}

// A disk of radius 0.5 centred at (2, 0, 0) in the XY plane, two half circles.
struct Disk {
    Record lower{Record::kArcByBulge, 1.0, 16};
    Record upper{Record::kArcByBulge, 1.0, 16};
    Point3d points[2] = {{1.5, 0, 0}, {2.5, 0, 0}};
    PolygonVertexData* data[2] = {&lower, &upper};
};

}  // namespace

// A square ring section: the facetted volume lies below Pappus' figure and the error falls by
// about four as the steps double; the two straight sides parallel to the axis sweep one
// cylinder each, the two across it plane rings.
TEST(AxisRevolution, PappusFromBelowWithCylinders) {
    const Point3d square[] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    const double exact = kTwoPi * 1.5 * 1.0;
    double previous = 0;
    for (int approx : {8, 16, 32, 64}) {
        const Body b =
            Body::axisRevolution(square, nullptr, 4, Vector3d::kZDir, kYAxis, kTwoPi, approx);
        EXPECT_EQ(checkBody(b, 0), "") << approx;
        EXPECT_TRUE(b.isValid());
        const double error = exact - b.volume();
        EXPECT_GT(error, 0.0) << approx;
        EXPECT_NEAR(FacetronTest::fanVolume(b), b.volume(), 1e-9);
        if (previous > 0) {
            EXPECT_LT(error, 0.3 * previous) << approx;
        }
        previous = error;
        std::set<double> radii;
        for (const Surface* s : surfacesOf(b)) {
            ASSERT_EQ(s->type(), Surface::kCylinder);
            const auto* c = static_cast<const CylinderSurface*>(s);
            EXPECT_LT(c->axis().dist(Point3d(0, 5, 0)), 1e-9);
            radii.insert(std::round(c->radius() * 1e6) / 1e6);
        }
        EXPECT_EQ(radii, (std::set<double>{1.0, 2.0})) << approx;
    }
    // Either winding, the short and the long form with scale 1 agree.
    const Point3d reversed[] = {square[3], square[2], square[1], square[0]};
    const Body a = Body::axisRevolution(reversed, nullptr, 4, Vector3d::kNull, kYAxis, kTwoPi, 16);
    const Body b = Body::axisRevolution(square, nullptr, 4, Vector3d::kZDir, kYAxis, kTwoPi, 16,
                                        Point3d::kNull, 1.0, 0.0);
    EXPECT_EQ(checkBody(a, 0), "");
    EXPECT_NEAR(a.volume(), b.volume(), 1e-9);
}

// The sense of the turn follows the angle's sign; half a turn is half the ring with two end
// faces.
TEST(AxisRevolution, PartialTurnsBothWays) {
    const Point3d square[] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    const Body full = Body::axisRevolution(square, nullptr, 4, Vector3d::kZDir, kYAxis, kTwoPi, 32);
    for (double angle : {kPi, -kPi}) {
        const Body half =
            Body::axisRevolution(square, nullptr, 4, Vector3d::kZDir, kYAxis, angle, 32);
        EXPECT_EQ(checkBody(half), "") << angle;
        EXPECT_TRUE(half.isValid());
        EXPECT_NEAR(half.volume(), full.volume() / 2, 1e-9);
        // The right-hand turn about +Y takes +X towards -Z.
        const Interval3d box = half.interval();
        if (angle > 0) {
            EXPECT_NEAR(box.lower.z, -2.0, 1e-6);
            EXPECT_NEAR(box.upper.z, 0.0, 1e-6);
        } else {
            EXPECT_NEAR(box.lower.z, 0.0, 1e-6);
            EXPECT_NEAR(box.upper.z, 2.0, 1e-6);
        }
    }
    // Scaled and twisted on a quarter turn: still a sound solid, end face twice as large.
    const Body grown = Body::axisRevolution(square, nullptr, 4, Vector3d::kZDir, kYAxis, kHalfPi,
                                            16, Point3d(1.5, 0.5, 0), 2.0, 0.3);
    EXPECT_EQ(checkBody(grown), "");
    EXPECT_TRUE(grown.isValid());
    EXPECT_GT(grown.volume(), full.volume() / 4);
}

// A disk revolved about an axis it does not touch gives a torus: Pappus from below, every side
// facet on a TorusSurface of major radius 2 and minor 0.5, kept through a transform, a Boolean
// and a save and restore.
TEST(AxisRevolution, DiskMakesATorusThatSurvives) {
    Disk disk;
    Body ring =
        Body::axisRevolution(disk.points, disk.data, 2, Vector3d::kZDir, kYAxis, kTwoPi, 32);
    EXPECT_EQ(checkBody(ring, 0), "");
    EXPECT_TRUE(ring.isValid());
    const double area16 = 0.25 * 8 * std::sin(kTwoPi / 16);
    EXPECT_LT(ring.volume(), kTwoPi * 2 * area16);
    EXPECT_GT(ring.volume(), 0.98 * kTwoPi * 2 * area16);
    for (const Face* f = ring.faceList(); f != nullptr; f = f->next()) {
        ASSERT_NE(f->surface(), nullptr);
        ASSERT_EQ(f->surface()->type(), Surface::kTorus);
        const auto* t = static_cast<const TorusSurface*>(f->surface());
        EXPECT_NEAR(t->majorRadius(), 2.0, 1e-9);
        EXPECT_NEAR(t->minorRadius(), 0.5, 1e-9);
    }
    const int tori = static_cast<int>(surfacesOf(ring).size());
    EXPECT_LE(tori, 3);

    ring.transform(Transf3d::translation(Vector3d(0, 0, 1)));
    EXPECT_EQ(surfaceTypes(ring).count(Surface::kTorus), static_cast<size_t>(tori));
    const double whole = ring.volume();
    Body kept = ring.copy();
    Body half = kept - Body::box(Point3d(-3, -1, -3), Vector3d(3, 2, 6));
    Body other = ring * Body::box(Point3d(-3, -1, -3), Vector3d(3, 2, 6));
    EXPECT_EQ(checkBodyOfAnyShape(half), "");
    EXPECT_EQ(checkBodyOfAnyShape(other), "");
    EXPECT_NEAR(half.volume() + other.volume(), whole, 1e-9);
    EXPECT_GE(surfaceTypes(half).count(Surface::kTorus), 1u);

    ByteStream stream;
    half.save(&stream);
    const Body restored = Body::restore(&stream);
    EXPECT_EQ(surfaceTypes(restored), surfaceTypes(half));
    EXPECT_NEAR(restored.volume(), half.volume(), 1e-12);
}

TEST(AxisRevolution, ErrorsInOrder) {
    const Point3d square[] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    const Point3d touching[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    const Point3d across[] = {{-1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {-1, 1, 0}};
    const Line3d noAxis(Point3d::kNull, Vector3d::kNull);
    const Line3d normalAxis(Point3d::kNull, Vector3d::kZDir);
    auto run = [](const Point3d* p, int n, const Line3d& axis, double angle, int approx,
                  const Point3d& fixed = Point3d::kNull, double scale = 1.0) {
        return thrownBy([&] {
            Body::axisRevolution(p, nullptr, n, Vector3d::kZDir, axis, angle, approx, fixed, scale,
                                 0.0);
        });
    };
    EXPECT_EQ(run(nullptr, 4, noAxis, 0, 0), eProfilePolygonPointerIsNull);
    EXPECT_EQ(run(square, 0, noAxis, 0, 0), eProfilePolygomNustContainAtLeastOnePoint);
    EXPECT_EQ(run(square, 4, noAxis, 0, 0), eBadAxis);
    EXPECT_EQ(run(square, 4, kYAxis, 0, 3), eApproximationMustBeAtLeastFour);
    EXPECT_EQ(run(square, 4, kYAxis, 1e-11, 8), eAngleMustNotBeZero);
    EXPECT_EQ(run(square, 4, normalAxis, 1, 8), eAxisOfRevolutionMustLieInPolygonPlane);
    EXPECT_EQ(run(square, 4, kYAxis, 1, 8, Point3d(1, 0, 1), 2.0),
              eFixedPointMustLieInPolygonPlane);
    EXPECT_EQ(run(touching, 4, kYAxis, 1, 8), eAxisOfRevolutionIntersectsPolygon);
    EXPECT_EQ(run(across, 4, kYAxis, 1, 8), eAxisOfRevolutionIntersectsPolygon);
    // A closed turn refuses a scale; the origin as fixed point is fine without one.
    EXPECT_EQ(run(square, 4, kYAxis, kTwoPi, 8, Point3d(1.5, 0, 0), 2.0),
              eScaleFactorNotAllowedWhenPathIsClosed);
    EXPECT_EQ(run(square, 4, Line3d(Point3d(0, 0, 5), Vector3d::kYDir), 1, 8), eOk);
}

// A sector of the ring between radii 1 and 2 round the origin, from 30 to 60 degrees, turned
// about the y axis: its arcs, centred on the axis, sweep spheres, its radial sides cones.
TEST(AxisRevolution, ArcsCentredOnTheAxisMakeSpheres) {
    const double a0 = kPi / 6, a1 = kPi / 3;
    Record outer(Record::kArcByBulge, std::tan((a1 - a0) / 4), 64);
    Record inner(Record::kArcByBulge, -std::tan((a1 - a0) / 4), 64);
    const Point3d pts[] = {{std::cos(a0), std::sin(a0), 0},
                           {2 * std::cos(a0), 2 * std::sin(a0), 0},
                           {2 * std::cos(a1), 2 * std::sin(a1), 0},
                           {std::cos(a1), std::sin(a1), 0}};
    PolygonVertexData* data[] = {nullptr, &outer, nullptr, &inner};
    const Body b = Body::axisRevolution(pts, data, 4, Vector3d::kZDir, kYAxis, kTwoPi, 64);
    EXPECT_EQ(checkBody(b, 0), "");
    EXPECT_TRUE(b.isValid());
    // Pappus: the area pi / 4 times the path of its centroid.
    const double half = (a1 - a0) / 2;
    const double centroid = 2.0 / 3 * (8 - 1) / (4 - 1) * std::sin(half) / half;
    const double exact = kTwoPi * centroid * std::cos(kPi / 4) * kPi / 4;
    EXPECT_LT(b.volume(), exact);
    EXPECT_GT(b.volume(), 0.99 * exact);
    std::multiset<int> types = surfaceTypes(b);
    EXPECT_EQ(types.count(Surface::kSphere), 2u);
    EXPECT_EQ(types.count(Surface::kCone), 2u);
    EXPECT_EQ(types.size(), 4u);
}
