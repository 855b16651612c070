#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "modeler/boolean/BooleanVolumeBounds.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "tests/support/BooleanTestSupport.h"
#include "tests/support/TestData.h"

namespace Facetron {
namespace booltest {
namespace {

TEST(BooleanVolumeBoundsTest, EnclosedVolumeAgreesWithMassProperties) {
    const Line3d axis(Point3d(1, -2, 0.5), Vector3d(0.3, 0.4, 2));
    Body bodies[] = {box(-1, 2, 0.5, 1, 3, 3.5),
                     Body::sphere(Point3d(1, 2, 3), 2.5, 12),
                     Body::cylinder(axis, 1.5, 16),
                     Body::torus(axis, 3.0, 1.0, 12, 8),
                     Body::pipe(axis, 2.0, 1.0, 10),
                     -Body::cone(axis, 2.0, 0.5, 9),
                     Body()};
    for (const Body& b : bodies) {
        EXPECT_NEAR(enclosedVolume(b), b.volume(), 1e-12 * (std::fabs(b.volume()) + 1.0));
    }
}

TEST(BooleanVolumeBoundsTest, ResultVolumesOutsideTheOperandsBoundsAreRefused) {
    struct Case {
        BoolOperType type;
        double a, b, result;
        bool plausible;
    };
    const Case cases[] = {
        // A union holds the larger operand and no more than both.
        {eUnion, 2, 3, 3, true},
        {eUnion, 2, 3, 5, true},
        {eUnion, 2, 3, 0, false},
        {eUnion, 2, 3, 2.5, false},
        {eUnion, 2, 3, 5.01, false},
        {eUnion, 2, 3, 3 - 1e-6, true},  // within the rounding slack
        // A difference keeps what B cannot take, at most A.
        {eDifference, 2, 3, 0, true},
        {eDifference, 5, 3, 2, true},
        {eDifference, 5, 3, 1.9, false},
        {eDifference, 5, 3, 5.1, false},
        {eDifference, 5, 3, -0.1, false},
        // An intersection is at most the smaller operand, and never negative.
        {eIntersection, 2, 3, 0, true},
        {eIntersection, 2, 3, 2, true},
        {eIntersection, 2, 3, 2.1, false},
        {eIntersection, 2, 3, -0.1, false},
        // Types outside the three are not judged.
        {static_cast<BoolOperType>(3), 2, 3, -100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ": " << c.a
                                        << ", " << c.b << " -> " << c.result);
        EXPECT_EQ(isPlausibleResultVolume(c.type, c.a, c.b, c.result), c.plausible);
    }
}

// Operands recorded from near-coincident placements (copies nudged by 1e-9 to 1e-7), where the
// engine is at the edge of its tolerances. Whatever such input gives must be refused with an
// internal code, leaving both operands empty and nothing leaked, or be a sound body of a volume
// the operation can have.
Body recordedOperand(const std::string& name) {
    const std::filesystem::path path = testDataPath("boolean/" + name + ".fct");
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (f == nullptr) {
        ADD_FAILURE() << "missing " << path;
        return Body();
    }
    Body b = Body::restore(f);
    std::fclose(f);
    return b;
}

TEST(BooleanVolumeBoundsTest, NearCoincidentOperandsGiveAPossibleBodyOrACode) {
    struct Case {
        const char* name;
        BoolOperType type;
    };
    const Case cases[] = {
        {"box-minus-nudged-cone", eDifference},    {"box-plus-nudged-box", eUnion},
        {"cone-times-nudged-cone", eIntersection}, {"sphere-times-nudged-sphere", eIntersection},
        {"torus-minus-nudged-cone", eDifference},
    };
    for (const Case& c : cases) {
        for (BoolOperType type : {eUnion, eDifference, eIntersection}) {
            SCOPED_TRACE(testing::Message() << c.name << ", type " << type);
            Body a = recordedOperand(std::string(c.name) + "-a");
            Body b = recordedOperand(std::string(c.name) + "-b");
            const double va = a.volume();
            const double vb = b.volume();
            ASSERT_GT(va, 0.0);
            ASSERT_GT(vb, 0.0);
            try {
                const Body r = a.boolOper(b, type);
                EXPECT_TRUE(isPlausibleResultVolume(type, va, vb, r.volume())) << r.volume();
                if (r.faceCount() > 0) {
                    EXPECT_EQ(check(r, r.vertexCount() - r.edgeCount() / 2 + r.faceCount()), "");
                }
            } catch (ErrorCode code) {
                EXPECT_GE(static_cast<int>(code), 1001);
            }
            EXPECT_EQ(a.faceCount() + b.faceCount(), 0);
        }
    }
}

}  // namespace
}  // namespace booltest
}  // namespace Facetron
