#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using FacetronTest::fanVolume;

// A primitive of one size built with a growing facet count, and the volume of the exact shape
// it approximates.
struct Shape {
    std::string name;
    std::function<Body(int)> build;
    double exact;
    int eulerCharacteristic;
};

std::vector<Shape> shapes() {
    const Line3d up(Point3d(1, -2, 0.5), Vector3d(0, 0, 3));
    const Line3d slant(Point3d(-4, 1, 2), Vector3d(2, -1, 2));  // length 3
    const double pi = kPi;
    return {
        {"unit sphere", [](int n) { return Body::sphere(Point3d(0, 0, 0), 1.0, n); },
         4.0 / 3.0 * pi, 2},
        {"large sphere", [](int n) { return Body::sphere(Point3d(5, 6, 7), 250.0, n); },
         4.0 / 3.0 * pi * 250.0 * 250.0 * 250.0, 2},
        {"small sphere", [](int n) { return Body::sphere(Point3d(5, 6, 7), 0.01, n); },
         4.0 / 3.0 * pi * 1e-6, 2},
        {"cylinder", [=](int n) { return Body::cylinder(up, 2.0, n); }, pi * 4.0 * 3.0, 2},
        {"slanted cylinder", [=](int n) { return Body::cylinder(slant, 0.5, n); }, pi * 0.25 * 3.0,
         2},
        {"cone", [=](int n) { return Body::cone(slant, 1.5, 0.0, n); }, pi * 2.25, 2},
        {"frustum", [=](int n) { return Body::cone(up, 1.0, 2.0, n); }, pi * 7.0, 2},
        {"pipe", [=](int n) { return Body::pipe(up, 2.0, 1.5, n); }, pi * 3.0 * (4.0 - 2.25), 0},
        {"conic pipe", [=](int n) { return Body::pipeConic(slant, 3.0, 1.0, 2.0, 1.5, n); },
         pi * ((9.0 + 6.0 + 4.0) - (1.0 + 1.5 + 2.25)), 0},
        {"torus", [=](int n) { return Body::torus(slant, 4.0, 1.0, n, n); }, 2 * pi * pi * 4.0, 0},
        {"thin torus", [=](int n) { return Body::torus(up, 20.0, 0.5, n, n); },
         2 * pi * pi * 20.0 * 0.25, 0},
        // A quarter turn of radius 10, in n / 2 steps, whose tube narrows from 2 to 1.
        {"reducing elbow",
         [](int n) {
             return Body::reducingElbow(Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(0, 10, 0), 2.0,
                                        1.0, 2 * n, n);
         },
         pi * 10.0 * (pi / 2) * (4.0 + 2.0 + 1.0) / 3.0, 2},
    };
}

class Convergence : public ::testing::TestWithParam<Shape> {};

// Facets inscribed in the exact shape enclose less than it, more the finer they are, and
// their shortfall shrinks with the square of the facet size.
TEST_P(Convergence, VolumeGrowsTowardsTheExactOneFromBelow) {
    const Shape& s = GetParam();
    double previous = 0.0;
    double previousError = 0.0;
    for (const int n : {6, 12, 24, 48, 96}) {
        const Body b = s.build(n);
        ASSERT_EQ(checkBody(b, s.eulerCharacteristic), "") << s.name << " " << n;
        const double v = b.volume();
        EXPECT_NEAR(fanVolume(b), v, 1e-10 * s.exact) << s.name << " " << n;
        EXPECT_LT(v, s.exact) << s.name << " " << n;
        EXPECT_GT(v, previous) << s.name << " " << n;
        const double error = (s.exact - v) / s.exact;
        if (previous > 0.0) {
            // Halving the facet size about quarters the error.
            EXPECT_LT(error, 0.3 * previousError) << s.name << " " << n;
        }
        previous = v;
        previousError = error;
    }
    EXPECT_LT(previousError, 3e-3) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Primitives, Convergence, ::testing::ValuesIn(shapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 ch = ch == ' ' ? '_' : ch;
                             }
                             return name;
                         });

}  // namespace
}  // namespace Facetron
