#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/BooleanTestSupport.h"
#include "tests/support/ReferencePrimitives.h"

namespace Facetron {
namespace booltest {
namespace {

// How the second primitive is placed relative to the first.
enum Placement {
    kGeneric,      // a random rotation and translation
    kQuarterTurn,  // quarter turns about a coordinate axis, translations on a 0.25 grid:
                   // shared planes, edges and vertices
    kSameAxis,     // the same primitive turned by whole facets and shifted along its axis:
                   // coincident facets on the same circles
};

struct PropertyCase {
    int a, b, n;
    Transf3d motion;
    std::string name;
};

std::vector<PropertyCase> makeCases(Placement placement, int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<PropertyCase> cases;
    for (int i = 0; i < count; ++i) {
        PropertyCase c;
        c.a = static_cast<int>(rng() % kPrimitiveCount);
        c.b = static_cast<int>(rng() % kPrimitiveCount);
        c.n = 6 + static_cast<int>(rng() % 10);
        Vector3d axis(u(rng), u(rng), u(rng));
        double angle = u(rng) * kPi;
        Vector3d shift(u(rng), u(rng), u(rng));
        if (placement == kQuarterTurn) {
            const int k = static_cast<int>(rng() % 3);
            axis = Vector3d(k == 0, k == 1, k == 2);
            angle = static_cast<int>(rng() % 4) * kHalfPi;
            auto grid = [&rng] { return (static_cast<int>(rng() % 9) - 4) * 0.25; };
            shift = Vector3d(grid(), grid(), grid());
        } else if (placement == kSameAxis) {
            c.b = c.a;
            axis = Vector3d::kZDir;
            angle = static_cast<int>(rng() % 4) * kTwoPi / c.n;
            shift = Vector3d(0, 0, (static_cast<int>(rng() % 9) - 4) * 0.25);
        }
        if (axis.length() < 0.1) {
            axis = Vector3d::kZDir;
        }
        c.motion =
            Transf3d::translation(shift) * Transf3d::rotation(Line3d(Point3d::kNull, axis), angle);
        c.name = std::to_string(i) + " " + primitiveName(c.a) + "-" + primitiveName(c.b) +
                 " n=" + std::to_string(c.n);
        cases.push_back(c);
    }
    return cases;
}

void checkProperties(const std::vector<PropertyCase>& cases) {
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Body a0 = referencePrimitive(c.a, c.n);
        Body b0 = referencePrimitive(c.b, c.n);
        b0.transform(c.motion);
        const double va = loopVolume(a0);
        const double vb = loopVolume(b0);
        double volume[3];
        for (int op = 0; op < 3; ++op) {
            Body a = a0.copy();
            Body b = b0.copy();
            Body r = a.boolOper(b, static_cast<BoolOperType>(op));
            ASSERT_TRUE(isEmpty(a) && isEmpty(b));
            ASSERT_EQ(checkBodyOfAnyShape(r), "") << "operation " << op;
            volume[op] = loopVolume(r);
        }
        const double tolerance = 1e-9 * (va + vb);
        EXPECT_NEAR(volume[0] + volume[2], va + vb, tolerance);
        EXPECT_NEAR(volume[1], va - volume[2], tolerance);
        EXPECT_GE(volume[2], -tolerance);
        EXPECT_LE(volume[2], std::min(va, vb) + tolerance);
    }
}

// Copies offset and turned by a few tolerances are genuinely degenerate: the engine may refuse
// them with an internal code, but whatever it returns is a sound body, and the operands are
// consumed either way.
TEST(BooleanProperties, NearCoincidentCopiesGiveSoundBodiesOrCodes) {
    std::mt19937 rng(3u);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int sound = 0, refused = 0;
    for (int i = 0; i < 40; ++i) {
        const int kind = static_cast<int>(rng() % kPrimitiveCount);
        const double scale = i % 2 == 0 ? 1e-7 : 1e-6;
        const Transf3d motion =
            Transf3d::translation(Vector3d(u(rng), u(rng), u(rng)) * scale) *
            Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kZDir), u(rng) * scale);
        for (int op = 0; op < 3; ++op) {
            SCOPED_TRACE(testing::Message() << i << " " << primitiveName(kind) << " op " << op);
            Body a = referencePrimitive(kind, 8);
            Body b = referencePrimitive(kind, 8);
            b.transform(motion);
            try {
                Body r = a.boolOper(b, static_cast<BoolOperType>(op));
                EXPECT_EQ(checkBodyOfAnyShape(r), "");
                ++sound;
            } catch (ErrorCode code) {
                EXPECT_GT(static_cast<int>(code), 1000);
                ++refused;
            }
            EXPECT_TRUE(isEmpty(a) && isEmpty(b));
        }
    }
    EXPECT_EQ(sound + refused, 120);
}

TEST(BooleanProperties, GenericPlacements) {
    checkProperties(makeCases(kGeneric, 120, 20240601u));
}

TEST(BooleanProperties, QuarterTurnsOnAGrid) {
    checkProperties(makeCases(kQuarterTurn, 80, 7u));
}

TEST(BooleanProperties, CoincidentFacetsOnOneAxis) {
    checkProperties(makeCases(kSameAxis, 40, 11u));
}

// Faces of 64 edges and more (caps, annular ends) are long loops, which a face pair walks by
// stretches, skipping those wholly on one side of the other face's plane.
TEST(BooleanProperties, LongLoops) {
    for (Placement placement : {kGeneric, kSameAxis}) {
        std::vector<PropertyCase> cases = makeCases(placement, 6, 5u);
        for (PropertyCase& c : cases) {
            if (c.a == kSphere || c.a == kTorus) {
                c.a = kCylinder;
            }
            if (c.b == kSphere || c.b == kTorus) {
                c.b = placement == kSameAxis ? c.a : kPipe;
            }
            c.n += 60;
            c.name += " long";
        }
        checkProperties(cases);
    }
}

// A plate drilled by several holes has faces holding many hole loops joined by bridges; a slab
// through the holes cuts those faces, and a cylinder along them meets the holes' walls.
TEST(BooleanProperties, DrilledPlate) {
    Body plate = box(0, 0, 0, 40, 40, 4);
    for (int i = 0; i < 4; ++i) {
        Body drill = Body::cylinder(
            Line3d(Point3d(10 + 20 * (i % 2), 10 + 20 * (i / 2), -1), Vector3d(0, 0, 6)), 3.0, 64);
        plate -= drill;
        ASSERT_EQ(checkBodyOfAnyShape(plate), "");
    }
    const double vp = loopVolume(plate);
    const Body cutters[] = {
        box(-1, 8, 2, 41, 12, 5),
        Body::cylinder(Line3d(Point3d(-1, 10, 2), Vector3d(42, 0, 0)), 1.5, 24),
    };
    for (const Body& cutter : cutters) {
        const double vc = loopVolume(cutter);
        double volume[3];
        for (int op = 0; op < 3; ++op) {
            SCOPED_TRACE(op);
            Body a = plate.copy();
            Body b = cutter.copy();
            Body r = a.boolOper(b, static_cast<BoolOperType>(op));
            ASSERT_EQ(checkBodyOfAnyShape(r), "");
            volume[op] = loopVolume(r);
        }
        const double tolerance = 1e-9 * (vp + vc);
        EXPECT_NEAR(volume[0] + volume[2], vp + vc, tolerance);
        EXPECT_NEAR(volume[1], vp - volume[2], tolerance);
        EXPECT_GT(volume[2], tolerance);
        EXPECT_LT(volume[2], vc);
    }
}

}  // namespace
}  // namespace booltest
}  // namespace Facetron
