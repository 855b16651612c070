/*
 * Checks how CircleCurve stores a circle: a 4x4 frame placing a local circle in the z = 0 plane,
 * plus a positive radius and an approximation count. The tests cover construction, registration
 * with a body, copying, how transform keeps or drops the circle for each class of transformation,
 * the saved byte record with its round trip, and the printed form. Each check rebuilds the curve
 * from kCircle so the cases stay independent.
 */
#include "modeler/construction/CircleCurve.h"
#include "modeler/geometry/ByteStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "modeler/topology/Body.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"

using namespace Facetron;
using FacetronTest::kIndent;
using FacetronTest::printed;
using FacetronTest::thrownBy;

namespace {

// The axis direction has length 3, so its normalized form is exactly (2, 1, -2) / 3. The negative
// radius tests that only its magnitude, 1.5, is kept.
const Circle3d kCircle(Line3d(Point3d(1, -2, 3), Vector3d(2, 1, -2)), -1.5);

// Points of kCircle, from its own frame of reference.
std::vector<Point3d> circlePoints() {
    const Vector3d n = kCircle.axis.direction.normalize();
    const Vector3d u = n.perpend(), w = n * u;
    std::vector<Point3d> pts;
    for (int i = 0; i < 6; ++i) {
        // Six points at angles 0 to 5 radians, each 1.5 from the centre, lying in the plane
        // spanned by u and w.
        pts.push_back(kCircle.axis.point + (u * std::cos(i) + w * std::sin(i)) * 1.5);
    }
    return pts;
}

::testing::AssertionResult onCurve(const CircleCurve& c, const Point3d& p) {
    const Line3d a = c.axis();
    const double off = (p - a.point) % a.direction;
    const double r = p.dist(a.point);
    // Both limits are absolute. A point built at radius 1.5 in the plane gives off 0 and r 1.5.
    if (std::fabs(off) > 1e-12 || std::fabs(r - c.radius()) > 1e-12) {
        return ::testing::AssertionFailure() << "off plane " << off << ", distance " << r;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(CircleCurve, HoldsTheCircleInALocalFrame) {
    const CircleCurve empty;
    // A default curve has an identity frame and zero radius and count, but still reports the
    // circle type.
    EXPECT_TRUE(empty.transf().isIdentity());
    EXPECT_EQ(empty.radius(), 0);
    EXPECT_EQ(empty.approx(), 0);
    EXPECT_EQ(empty.type(), Curve::kCircle);

    // With a null body the curve is not registered anywhere.
    const CircleCurve c(kCircle, 24, nullptr);
    EXPECT_EQ(c.radius(), 1.5);  // the absolute value
    EXPECT_EQ(c.approx(), 24);
    EXPECT_TRUE(c.origin().isEqual(kCircle.axis.point, 0));
    EXPECT_TRUE(c.axis().point.isEqual(kCircle.axis.point, 0));
    EXPECT_TRUE(c.axis().direction.isEqual(Vector3d(2, 1, -2) / 3, 1e-30));
    EXPECT_TRUE(
        c.circle().isEqual(Circle3d(Line3d(kCircle.axis.point, Vector3d(2, 1, -2) / 3), 1.5)));
    // The frame maps its local circle of that radius onto the circle.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(onCurve(c, c.transf() * Point3d(1.5 * std::cos(i), 1.5 * std::sin(i), 0)));
    }
}

TEST(CircleCurve, CopiesAndOwnership) {
    Body body;
    // Passing the body registers the curve, so it becomes the head of the body's curve list.
    Curve* c = new CircleCurve(kCircle, 12, &body);
    EXPECT_EQ(body.curveList(), c);
    const std::unique_ptr<Curve> copy(c->copy());
    EXPECT_EQ(copy->type(), Curve::kCircle);
    ByteStream a, b;
    c->save(&a);
    copy->save(&b);
    EXPECT_EQ(a.bytes, b.bytes);
    // The copy is not registered: the body still counts one curve.
    EXPECT_EQ(body.curveCount(), 1);
}

TEST(CircleCurve, TransformKeepsOrDropsTheCircle) {
    Transf3d shear;
    // Identity except one off-diagonal term, which gives a shear that transform must classify as
    // general.
    shear(1, 2) = 0.3;
    const Vector3d n = kCircle.axis.direction.normalize();
    // Stretches along and across the normal, built about the circle's own axis.
    const Transf3d frame(kCircle.axis);
    // Conjugating by the axis frame makes local z the circle's normal, so this stretches by 3
    // along the normal and the next one by 3 along the frame's x axis.
    const Transf3d alongNormal =
        frame * Transf3d::scaling(Point3d(0, 0, 0), Vector3d(1, 1, 3)) * frame.invert(true);
    const Transf3d acrossNormal =
        frame * Transf3d::scaling(Point3d(0, 0, 0), Vector3d(3, 1, 1)) * frame.invert(true);
    struct Move {
        const char* name;
        Transf3d t;
        Transf3d::Type type;
        Vector3d v;
        bool kept;
        double radius;
    } moves[] = {
        {"rigid", Transf3d::rotation(Line3d(Point3d(0, 1, 0), Vector3d(1, 1, 0)), 2.1),
         Transf3d::kRigid, Vector3d::kNull, true, 1.5},
        {"similarity", Transf3d::scaling(Point3d(3, 0, 0), 0.4), Transf3d::kEqualScaling,
         Vector3d::kNull, true, 0.6},
        {"mirror", Transf3d::mirroring(Plane(Point3d(0, 0, 1), Vector3d(0, 1, 1))),
         Transf3d::kEqualScaling, Vector3d::kNull, true, 1.5},
        {"stretch along the normal", alongNormal, Transf3d::kStretch, n * 3, true, 1.5},
        {"stretch across the normal", acrossNormal, Transf3d::kStretch, n.perpend() * 3, false, 0},
        {"stretch with no vector", alongNormal, Transf3d::kStretch, Vector3d::kNull, false, 0},
        {"general", shear, Transf3d::kGeneral, Vector3d::kNull, false, 0},
    };
    for (const Move& m : moves) {
        CircleCurve c(kCircle, 16, nullptr);
        // transform reports whether the result is still a circle. Once it returns false, nothing
        // else about the curve is checked.
        const bool kept = c.transform(m.t, m.type, m.v);
        EXPECT_EQ(kept, m.kept) << m.name;
        if (!kept) {
            continue;
        }
        EXPECT_NEAR(c.radius(), m.radius, 1e-14) << m.name;
        EXPECT_NEAR(c.axis().direction.length(), 1, 1e-15) << m.name;
        EXPECT_TRUE(c.origin().isEqual(m.t * kCircle.axis.point)) << m.name;
        for (const Point3d& p : circlePoints()) {
            EXPECT_TRUE(onCurve(c, m.t * p)) << m.name;
        }
        // The frame itself becomes t after the old frame.
        const Transf3d expected = m.t * Transf3d(kCircle.axis);
        for (int i = 0; i < 16; ++i) {
            // The comparison is exact for each of the 16 matrix entries.
            EXPECT_EQ(c.transf()(i / 4, i % 4), expected(i / 4, i % 4)) << m.name;
        }
    }
}

TEST(CircleCurve, RecordLayoutAndRoundTrip) {
    CircleCurve c(kCircle, 36, nullptr);
    c.transform(Transf3d::scaling(Point3d(1, 1, 1), 2), Transf3d::kEqualScaling, Vector3d::kNull);
    ByteStream stream;
    c.save(&stream);
    // 4 type bytes, then 16 frame doubles (128), the radius (8), the count (4) and a reserved
    // int32 (4).
    ASSERT_EQ(stream.bytes.size(), 4u + 144u);
    EXPECT_EQ(stream.int32At(0), Curve::kCircle);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(stream.doubleAt(4 + 8 * i), c.transf()(i / 4, i % 4)) << i;
    }
    EXPECT_EQ(stream.doubleAt(132), c.radius());
    // Scaling the 1.5 radius by 2 about (1, 1, 1) gives 3.
    EXPECT_DOUBLE_EQ(c.radius(), 3.0);
    EXPECT_EQ(stream.int32At(140), 36);
    EXPECT_EQ(stream.int32At(144), 0);

    // Reserved bytes are ignored on reading and written as zero again.
    for (int b = 144; b < 148; ++b) {
        stream.bytes[b] = 0x5A;
    }
    std::int32_t type;
    // The caller reads the type tag itself, and restore then reads only the 144-byte body.
    stream.restoreBytes(&type, 4);
    ASSERT_EQ(type, Curve::kCircle);
    CircleCurve back;
    back.restore(&stream);
    EXPECT_TRUE(stream.allRead());
    ByteStream again;
    back.save(&again);
    for (int b = 144; b < 148; ++b) {
        // Zeroes the reserved bytes in the old stream so it matches the zeros that save writes.
        stream.bytes[b] = 0;
    }
    EXPECT_EQ(again.bytes, stream.bytes);
    EXPECT_EQ(printed(back), printed(c));

    EXPECT_EQ(thrownBy([&] { c.save(nullptr); }), eCallbackObjectPointerIsNull);
    EXPECT_EQ(thrownBy([&] { back.restore(nullptr); }), eCallbackObjectPointerIsNull);
    ByteStream truncated;
    // Only 96 of the 144 body bytes are present, so the read runs short.
    truncated.bytes.assign(stream.bytes.begin() + 4, stream.bytes.begin() + 100);
    EXPECT_EQ(thrownBy([&] { back.restore(&truncated); }), eFileReadError);
}

TEST(CircleCurve, PrintFormat) {
    CircleCurve c(Circle3d(Line3d(Point3d(1, -2, 0.5), Vector3d(0, 0, -4)), 2.25), 16, nullptr);
    c.setIndex(7);
    // The normal is printed normalized, (0, 0, -4) becoming (0, 0, -1), and numbers are printed
    // with three decimals.
    EXPECT_EQ(printed(c), "CircleCurve[ 7]:\n" + kIndent + "Origin=    1.000   -2.000    0.500\n" +
                              kIndent + "Normal=    0.000    0.000   -1.000\n" + kIndent +
                              "Radius=    2.250\n" + kIndent + "Approx= 16\n");
}
