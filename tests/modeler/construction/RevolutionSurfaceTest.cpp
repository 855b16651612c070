/*
 * Tests the sphere, cylinder, cone and torus surfaces through their shared revolution part. That
 * part is an axis line plus a start direction across it, which construction normalises. A
 * transform either keeps the exact kind and reframes it, or reports the kind lost. save writes a
 * fixed record: a 4-byte type word, the axis point, direction and start direction at offsets 4, 28
 * and 52, then the kind's own fields from offset 76. The kKinds table feeds most tests. samples
 * draws points from a surface's parameters, and residual measures a point's distance from a
 * surface through its accessors. Together they check that transformed samples still lie on the
 * transformed surface.
 */
#include "modeler/construction/RevolutionSurface.h"
#include "modeler/geometry/ByteStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeler/construction/ConeSurface.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/SphereSurface.h"
#include "modeler/construction/TorusSurface.h"
#include "modeler/topology/Body.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"

using namespace Facetron;
using FacetronTest::kIndent;
using FacetronTest::printed;

namespace {

// A revolution surface with no shape of its own, to reach the common part directly.
class PlainRevolution : public RevolutionSurface {
public:
    using RevolutionSurface::RevolutionSurface;
    // The overrides return empty values, so only the inherited frame, transform, save and restore
    // are under test.
    Type type() const override { return kUnspecified; }
    Surface* copy() const override { return new PlainRevolution(*this); }
    Circle3d circle(const Plane&, const Line3d&) const override { return Circle3d(); }
    Vector3d normal(const Point3d&) const override { return Vector3d::kNull; }
    void print(FILE*) const override {}
};

// The surfaces every test below runs through.
struct Kind {
    const char* name;
    std::function<Surface*(Body*)> make;
    Surface::Type type;
    // Counts only the bytes after the type word. For a sphere that is 72 for the frame, an 8-byte
    // radius, a 4-byte approximation and a 4-byte word saved as zero: 88.
    int recordSize;  // after the type word
};

// The kept arrays in TransformKeepsOrDropsTheKind index this table by position, so the order
// matters. The x-axis cylinder is the only entry whose axis a stretch along x leaves intact.
const Kind kKinds[] = {
    {"sphere", [](Body* b) { return new SphereSurface(Point3d(1, 2, 3), 2, 16, b); },
     Surface::kSphere, 88},
    {"cylinder",
     [](Body* b) {
         return new CylinderSurface(Line3d(Point3d(0, 0, -1), Vector3d(0, 0, 4)), 1.5, 12, b);
     },
     Surface::kCylinder, 88},
    {"cone",
     [](Body* b) {
         // The radii 2 and 1 over an axis of length 5 give tanAngle (1 - 2) / 5 = -0.2.
         return new ConeSurface(Line3d(Point3d(1, 0, 0), Vector3d(0, 0, 5)), 2, 1, 20, b);
     },
     Surface::kCone, 96},
    {"torus",
     [](Body* b) {
         return new TorusSurface(Line3d(Point3d(0, 1, 0), Vector3d(0, 0, 2)), 5, 1.5, 24, 8, b);
     },
     Surface::kTorus, 96},
    {"cylinder along x",
     [](Body* b) {
         return new CylinderSurface(Line3d(Point3d(0, 2, 0), Vector3d(3, 0, 0)), 1, 8, b);
     },
     Surface::kCylinder, 88},
};

// How far p lies from the surface, computed from its accessors.
double residual(const Surface& s, const Point3d& p) {
    switch (s.type()) {
        case Surface::kSphere: {
            const auto& x = static_cast<const SphereSurface&>(s);
            return p.dist(x.center()) - x.radius();
        }
        case Surface::kCylinder: {
            const auto& x = static_cast<const CylinderSurface&>(s);
            return x.axis().dist(p) - x.radius();
        }
        case Surface::kCone: {
            const auto& x = static_cast<const ConeSurface&>(s);
            // h is the signed height along the unit axis. The expected radius grows from radius()
            // at the axis point by tanAngle per unit height.
            const double h = (p - x.axis().point) % x.axis().direction.normalize();
            return x.axis().dist(p) - (x.radius() + x.tanAngle() * h);
        }
        case Surface::kTorus: {
            const auto& x = static_cast<const TorusSurface&>(s);
            const double h = (p - x.center()) % x.axis().direction.normalize();
            // rho is the distance from the axis, so hypot gives the distance from the tube's
            // centre circle.
            const double rho = std::sqrt((p - x.center()).lengthSqrd() - h * h);
            return std::hypot(rho - x.majorRadius(), h) - x.minorRadius();
        }
        default:
            // An unexpected type gives a huge residual, so the EXPECT_NEAR on it fails.
            return 1e300;
    }
}

// Points on the surface from its own parameters, all around the axis.
std::vector<Point3d> samples(const Surface& s) {
    const auto& rev = static_cast<const RevolutionSurface&>(s);
    // Seven angles, 0 to 5.4 rad, spread the samples round the axis. Three values of h each give
    // 21 points per surface.
    const Vector3d a = rev.axis().direction, u = rev.startDir(), w = a * u;
    const Point3d c = rev.axis().point;
    std::vector<Point3d> pts;
    for (int i = 0; i < 7; ++i) {
        const double t = 0.9 * i;
        const Vector3d radial = u * std::cos(t) + w * std::sin(t);
        for (double h : {-1.0, 0.3, 2.0}) {
            switch (s.type()) {
                case Surface::kSphere: {
                    const double r = static_cast<const SphereSurface&>(s).radius();
                    // For a sphere h becomes a latitude, 0.6 rad per unit, so every point keeps
                    // distance r from the centre.
                    const double phi = 0.6 * h;
                    pts.push_back(c + radial * (r * std::cos(phi)) + a * (r * std::sin(phi)));
                    break;
                }
                case Surface::kCylinder:
                    // This uses h as a length along the axis, which holds because the axis
                    // direction is checked to be a unit vector.
                    pts.push_back(c + a * h +
                                  radial * static_cast<const CylinderSurface&>(s).radius());
                    break;
                case Surface::kCone: {
                    const auto& x = static_cast<const ConeSurface&>(s);
                    pts.push_back(c + a * h + radial * (x.radius() + x.tanAngle() * h));
                    break;
                }
                case Surface::kTorus: {
                    const auto& x = static_cast<const TorusSurface&>(s);
                    // For a torus h becomes the angle round the tube, 1.7 rad per unit.
                    const double phi = 1.7 * h;
                    pts.push_back(c + radial * (x.majorRadius() + x.minorRadius() * std::cos(phi)) +
                                  a * (x.minorRadius() * std::sin(phi)));
                    break;
                }
                default:
                    // Any other type adds no points.
                    break;
            }
        }
    }
    return pts;
}

// The axis has unit direction and startDir is a unit vector across it.
::testing::AssertionResult wellFramed(const Surface& s) {
    const auto& rev = static_cast<const RevolutionSurface&>(s);
    const Vector3d a = rev.axis().direction, d = rev.startDir();
    // 1e-14 bounds each length's distance from one and the dot product, and the failure message
    // carries all three values.
    if (std::fabs(a.length() - 1) > 1e-14 || std::fabs(d.length() - 1) > 1e-14 ||
        std::fabs(a % d) > 1e-14) {
        return ::testing::AssertionFailure() << "axis length " << a.length() << ", startDir length "
                                             << d.length() << ", dot " << (a % d);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(RevolutionSurface, ConstructionNormalisesAxisAndStartDirection) {
    const PlainRevolution empty;
    // A default-constructed surface keeps an exactly zero axis and start direction rather than
    // normalising them.
    EXPECT_TRUE(empty.axis().point.isExactNull());
    EXPECT_TRUE(empty.axis().direction.isExactNull());
    EXPECT_TRUE(empty.startDir().isExactNull());

    // The axis (0,0,7) becomes (0,0,1). Removing the axial part from the start (2,0,5) leaves
    // (2,0,0), which normalises to (1,0,0). All three checks use tolerance 0.
    const PlainRevolution r(Line3d(Point3d(1, 2, 3), Vector3d(0, 0, 7)), Vector3d(2, 0, 5),
                            nullptr);
    EXPECT_TRUE(r.axis().point.isEqual(Point3d(1, 2, 3), 0));
    EXPECT_TRUE(r.axis().direction.isEqual(Vector3d(0, 0, 1), 0));
    EXPECT_TRUE(r.startDir().isEqual(Vector3d(1, 0, 0), 0));
    EXPECT_TRUE(wellFramed(r));

    // The subclasses' reference directions.
    const SphereSurface sphere(Point3d(4, 5, 6), 1, 8, nullptr);
    EXPECT_TRUE(sphere.axis().direction.isEqual(Vector3d::kZDir, 0));
    EXPECT_TRUE(sphere.startDir().isEqual(Vector3d::kXDir, 0));
    EXPECT_TRUE(sphere.center().isEqual(Point3d(4, 5, 6), 0));
    const Vector3d dir(1, -2, 2);
    const CylinderSurface cyl(Line3d(Point3d(0, 0, 0), dir), 1, 8, nullptr);
    // dir has length 3, so the unit axis is dir/3, and the start direction is dir.perpend().
    EXPECT_TRUE(cyl.startDir().isEqual(dir.perpend(), 1e-30));
    EXPECT_TRUE(cyl.axis().direction.isEqual(dir / 3, 1e-30));
}

TEST(RevolutionSurface, CommonTransformRenormalisesUnlessRigid) {
    const Transf3d twice = Transf3d::scaling(Point3d(0, 0, 0), 2);
    PlainRevolution r(Line3d(Point3d(1, 0, 0), Vector3d(0, 0, 1)), Vector3d(1, 0, 0), nullptr);
    // Announcing the scaling as rigid moves the point to (2,0,0) but leaves the vectors
    // unnormalised at length 2.
    EXPECT_TRUE(r.transform(twice, Transf3d::kRigid, Vector3d::kNull));
    EXPECT_TRUE(r.axis().point.isEqual(Point3d(2, 0, 0), 0));
    EXPECT_DOUBLE_EQ(r.axis().direction.length(), 2);
    EXPECT_DOUBLE_EQ(r.startDir().length(), 2);
    // An identity announced as kEqualScaling brings both vectors back to unit length.
    EXPECT_TRUE(r.transform(Transf3d(), Transf3d::kEqualScaling, Vector3d::kNull));
    EXPECT_TRUE(wellFramed(r));
    // A shear tilts startDir off the perpendicular; the perpendicular part is kept.
    Transf3d shear;
    shear(0, 2) = 1;
    // The plain revolution accepts the general shear and still ends with a unit start direction
    // perpendicular to the new axis.
    EXPECT_TRUE(r.transform(shear, Transf3d::kGeneral, Vector3d::kNull));
    EXPECT_TRUE(wellFramed(r));
}

TEST(RevolutionSurface, TypesCopiesAndOwnership) {
    Body body;
    for (const Kind& k : kKinds) {
        Surface* s = k.make(&body);
        // A surface built with a body becomes the head of that body's surface list.
        EXPECT_EQ(body.surfaceList(), s) << k.name;
        EXPECT_EQ(s->type(), k.type) << k.name;
        EXPECT_TRUE(wellFramed(*s)) << k.name;
        const std::unique_ptr<Surface> copy(s->copy());
        EXPECT_EQ(copy->type(), k.type);
        ByteStream a, b;
        s->save(&a);
        copy->save(&b);
        // A copy is compared by its saved bytes, which cover the frame and the kind's fields.
        EXPECT_EQ(a.bytes, b.bytes) << k.name;
        std::unique_ptr<Surface> loose(k.make(nullptr));
        // A surface built without a body is linked to nothing.
        EXPECT_EQ(loose->next(), nullptr);
    }
    // Copies stay out of the body; the body frees what registered with it.
    EXPECT_EQ(body.surfaceCount(), 5);
}

TEST(RevolutionSurface, TransformKeepsOrDropsTheKind) {
    Transf3d shear;
    shear(0, 1) = 0.5;
    struct Move {
        const char* name;
        Transf3d t;
        // Whether sphere, cylinder, cone, torus, cylinder along x stay exact.
        bool kept[5];
    } moves[] = {
        {"rigid",
         Transf3d::translation(Vector3d(1, -2, 3)) *
             Transf3d::rotation(Line3d(Point3d(1, 1, 0), Vector3d(1, 2, 3)), 0.8),
         {true, true, true, true, true}},
        {"similarity",
         Transf3d::scaling(Point3d(2, 0, 1), 2.5) *
             Transf3d::rotation(Line3d(Point3d(0, 0, 0), Vector3d(0, 1, 0)), 1.2),
         {true, true, true, true, true}},
        {"mirror",
         Transf3d::mirroring(Plane(Point3d(1, 0, 0), Vector3d(1, 1, 0))),
         {true, true, true, true, true}},
        {"stretch along z",
         Transf3d::scaling(Point3d(0, 0, 2), Vector3d(1, 1, 3)),
         {false, true, true, false, false}},
        {"scaled stretch along z",
         Transf3d::scaling(Point3d(1, 1, 1), Vector3d(2, 2, 6)),
         {false, true, true, false, false}},
        {"stretch along x",
         Transf3d::scaling(Point3d(0, 0, 0), Vector3d(3, 1, 1)),
         {false, false, false, false, true}},
        {"shear", shear, {false, false, false, false, false}},
    };
    for (const Move& m : moves) {
        // The kind and vector that a body passes on.
        const bool similar = m.t.isEqualScalingOrthogonal();
        const Transf3d::Type type = similar ? Transf3d::kEqualScaling : Transf3d::kStretch;
        const Vector3d v = similar ? Vector3d::kNull : m.t.stretchVector();
        for (int i = 0; i < 5; ++i) {
            const std::unique_ptr<Surface> s(kKinds[i].make(nullptr));
            const std::vector<Point3d> pts = samples(*s);
            // The samples are taken before the transform. Their images must lie within 1e-12 of
            // the transformed surface.
            const bool kept = s->transform(m.t, type, v);
            EXPECT_EQ(kept, m.kept[i]) << m.name << " " << kKinds[i].name;
            // Once the kind is reported lost, nothing more is checked for that surface.
            if (!kept) {
                continue;
            }
            EXPECT_TRUE(wellFramed(*s)) << m.name << " " << kKinds[i].name;
            for (const Point3d& p : pts) {
                EXPECT_NEAR(residual(*s, m.t * p), 0, 1e-12) << m.name << " " << kKinds[i].name;
            }
        }
    }
    // A rigid motion announced as such keeps every kind; a general matrix none.
    const Transf3d rigid = moves[0].t;
    for (const Kind& k : kKinds) {
        std::unique_ptr<Surface> s(k.make(nullptr));
        const std::vector<Point3d> pts = samples(*s);
        ASSERT_TRUE(s->transform(rigid, Transf3d::kRigid, Vector3d::kNull)) << k.name;
        for (const Point3d& p : pts) {
            EXPECT_NEAR(residual(*s, rigid * p), 0, 1e-12) << k.name;
        }
        std::unique_ptr<Surface> g(k.make(nullptr));
        // kGeneral makes every kind report false, even for transforms that the same kind keeps
        // when they are announced as a stretch.
        EXPECT_FALSE(g->transform(shear, Transf3d::kGeneral, Vector3d::kNull)) << k.name;
        // A stretch along the axis, announced with the general kind, is not recognised.
        std::unique_ptr<Surface> z(k.make(nullptr));
        EXPECT_FALSE(z->transform(moves[3].t, Transf3d::kGeneral, Vector3d::kNull)) << k.name;
    }
}

TEST(RevolutionSurface, ConeStretchAdjustsTheSlope) {
    ConeSurface cone(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 4)), 1, 3, 8, nullptr);
    // Radii 1 and 3 over height 4 give (3 - 1) / 4.
    EXPECT_DOUBLE_EQ(cone.tanAngle(), 0.5);
    const Transf3d t = Transf3d::scaling(Point3d(0, 0, 0), Vector3d(2, 2, 8));
    // The radial factor 2 and axial factor 8 take the radius to 2, the end radius to 6 and the
    // height to 32.
    ASSERT_TRUE(cone.transform(t, Transf3d::kStretch, t.stretchVector()));
    EXPECT_DOUBLE_EQ(cone.radius(), 2);
    EXPECT_DOUBLE_EQ(cone.tanAngle(), 0.125);  // radius 2 to 6 over height 32
}

TEST(RevolutionSurface, RecordsRoundTripByteForByte) {
    for (const Kind& k : kKinds) {
        const std::unique_ptr<Surface> s(k.make(nullptr));
        ByteStream stream;
        s->save(&stream);
        ASSERT_EQ(stream.bytes.size(), 4u + k.recordSize) << k.name;
        EXPECT_EQ(stream.int32At(0), k.type);
        const auto& rev = static_cast<const RevolutionSurface&>(*s);
        const Vector3d fields[] = {rev.axis().point.toVector3d(), rev.axis().direction,
                                   rev.startDir()};
        for (int f = 0; f < 3; ++f) {
            for (int c = 0; c < 3; ++c) {
                // Field f starts at 4 + 24 f and coordinate c at 8 c within it, so the direction
                // starts at 28 and the start direction at 52.
                EXPECT_EQ(stream.doubleAt(4 + 24 * f + 8 * c), fields[f][c]) << k.name;
            }
        }
        // Read the type word as a body does, then let a fresh object read the rest.
        std::int32_t type;
        // Reading the type word moves the stream to offset 4, where the concrete restore expects
        // its record.
        stream.restoreBytes(&type, 4);
        std::unique_ptr<Surface> back;
        switch (type) {
            case Surface::kSphere:
                back.reset(new SphereSurface);
                break;
            case Surface::kCylinder:
                back.reset(new CylinderSurface);
                break;
            case Surface::kCone:
                back.reset(new ConeSurface);
                break;
            case Surface::kTorus:
                back.reset(new TorusSurface);
                break;
            default:
                FAIL() << type;
        }
        back->restore(&stream);
        // Restore must consume exactly the record, and saving again must reproduce it byte for
        // byte.
        EXPECT_TRUE(stream.allRead()) << k.name;
        ByteStream again;
        back->save(&again);
        EXPECT_EQ(again.bytes, stream.bytes) << k.name;
        EXPECT_EQ(printed(*back), printed(*s)) << k.name;
    }
}

TEST(RevolutionSurface, RecordFieldsAfterTheCommonPart) {
    ByteStream sphere, cone, torus;
    SphereSurface(Point3d(0, 0, 0), 2.5, 16, nullptr).save(&sphere);
    // The sphere's own fields follow the frame at 76: radius, then approximation at 84, then a
    // word written as zero at 88.
    EXPECT_EQ(sphere.doubleAt(76), 2.5);
    EXPECT_EQ(sphere.int32At(84), 16);
    EXPECT_EQ(sphere.int32At(88), 0);
    ConeSurface(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 3, 2, -7, nullptr).save(&cone);
    EXPECT_EQ(cone.doubleAt(76), 3);
    // Radii 3 and 2 over an axis of length 2 store tanAngle (2 - 3) / 2 = -0.5. The approximation
    // -7 is written as given.
    EXPECT_EQ(cone.doubleAt(84), -0.5);
    EXPECT_EQ(cone.int32At(92), -7);
    EXPECT_EQ(cone.int32At(96), 0);
    TorusSurface(Line3d(Point3d(0, 0, 0), Vector3d(1, 0, 0)), 4, 1, 24, 12, nullptr).save(&torus);
    // The torus stores both radii as doubles, then the major and minor approximations as 32-bit
    // words.
    EXPECT_EQ(torus.doubleAt(76), 4);
    EXPECT_EQ(torus.doubleAt(84), 1);
    EXPECT_EQ(torus.int32At(92), 24);
    EXPECT_EQ(torus.int32At(96), 12);
}

TEST(RevolutionSurface, RestoreTakesTheRecordAsItIs) {
    ByteStream stream;
    CylinderSurface(Line3d(Point3d(1, 2, 3), Vector3d(0, 0, 1)), 2, 8, nullptr).save(&stream);
    // An unnormalised axis, a start direction along it, and reserved bytes that are not zero.
    const double odd[] = {0, 0, 5, 0, 0, 1};
    for (int i = 0; i < 6; ++i) {
        std::uint64_t u;
        std::memcpy(&u, &odd[i], 8);
        for (int b = 0; b < 8; ++b) {
            // Each double is written low byte first.
            stream.bytes[28 + 8 * i + b] = static_cast<unsigned char>(u >> (8 * b));
        }
    }
    // Bytes 88 to 91 are the cylinder's word after its approximation, which save writes as zero.
    for (int b = 88; b < 92; ++b) {
        stream.bytes[b] = 0xAB;
    }
    // Setting the position to 4 skips the type word, as a body would have read it.
    stream.position = 4;
    CylinderSurface back;
    back.restore(&stream);
    EXPECT_TRUE(stream.allRead());
    // Restore keeps the stored vectors as read: the axis is not normalised and the start direction
    // is not made perpendicular.
    EXPECT_TRUE(back.axis().direction.isEqual(Vector3d(0, 0, 5), 0));
    EXPECT_TRUE(back.startDir().isEqual(Vector3d(0, 0, 1), 0));
    EXPECT_EQ(back.radius(), 2);
    EXPECT_EQ(back.approx(), 8);
    ByteStream again;
    back.save(&again);
    // That word is saved as zero whatever restore read into it.
    EXPECT_EQ(again.int32At(88), 0);

    // A stream that ends inside the record fails through the callback.
    ByteStream shortStream;
    // Without the type word and its last 10 bytes, the record ends early, so the torus read runs
    // past the end.
    shortStream.bytes.assign(stream.bytes.begin() + 4, stream.bytes.end() - 10);
    TorusSurface torus;
    EXPECT_EQ(FacetronTest::thrownBy([&] { torus.restore(&shortStream); }), eFileReadError);
    EXPECT_EQ(FacetronTest::thrownBy([&] { torus.restore(nullptr); }),
              eCallbackObjectPointerIsNull);
    EXPECT_EQ(FacetronTest::thrownBy([&] { torus.save(nullptr); }), eCallbackObjectPointerIsNull);
}

TEST(RevolutionSurface, PrintFormats) {
    SphereSurface sphere(Point3d(1, 2.5, -3), 2, 16, nullptr);
    sphere.setIndex(3);
    // The header pads the index to two places: 3 prints as " 3", while 123 prints in full. Each
    // coordinate prints nine wide with three decimals.
    EXPECT_EQ(printed(sphere), "SphereSurface[ 3]:\n" + kIndent +
                                   "Center=    1.000    2.500   -3.000\n" + kIndent +
                                   "Radius=    2.000\n" + kIndent + "Approx= 16\n");

    CylinderSurface cyl(Line3d(Point3d(0, 0, -1), Vector3d(0, 3, 4)), 1.25, 12, nullptr);
    cyl.setIndex(12);
    // The axis (0,3,4) prints as its unit vector, (0,0.6,0.8).
    EXPECT_EQ(printed(cyl), "CylinderSurface[12]:\n" + kIndent +
                                "Point  =    0.000    0.000   -1.000\n" + kIndent +
                                "Vector =    0.000    0.600    0.800\n" + kIndent +
                                "Radius =    1.250\n" + kIndent + "Approx = 12\n");

    ConeSurface cone(Line3d(Point3d(10, 0, 0), Vector3d(0, 0, 2)), 2, 1, 20, nullptr);
    cone.setIndex(0);
    // Radii 2 and 1 over an axis of length 2 print as TanAng -0.5.
    EXPECT_EQ(printed(cone),
              "ConeSurface[ 0]:\n" + kIndent + "Origin =   10.000    0.000    0.000\n" + kIndent +
                  "Vector =    0.000    0.000    1.000\n" + kIndent + "Radius =    2.000\n" +
                  kIndent + "TanAng =   -0.500\n" + kIndent + "Approx = 20\n");

    TorusSurface torus(Line3d(Point3d(0, 1, 0), Vector3d(0, 0, -2)), 5, 1.5, 24, 8, nullptr);
    torus.setIndex(123);
    // The axis (0,0,-2) prints as its unit vector, keeping the downward sense.
    EXPECT_EQ(printed(torus), "TorusSurface[123]:\n" + kIndent +
                                  "Center =    0.000    1.000    0.000\n" + kIndent +
                                  "Vector =    0.000    0.000   -1.000\n" + kIndent +
                                  "MajRad =    5.000\n" + kIndent + "MinRad =    1.500\n" +
                                  kIndent + "MajAppr= 24\n" + kIndent + "MinAppr= 8\n");
}
