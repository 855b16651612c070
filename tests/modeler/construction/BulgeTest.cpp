#include "modeler/construction/Bulge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "modeler/geometry/Tolerances.h"

using namespace Facetron;

TEST(Bulge, QuarterAndHalfCircles) {
    EXPECT_NEAR(arcToBulge(Point2d(1, 0), Point2d(0, 1), Point2d(0, 0)), std::sqrt(2.0) - 1, 1e-15);
    EXPECT_NEAR(arcToBulge(Point2d(0, 1), Point2d(1, 0), Point2d(0, 0)), 1 - std::sqrt(2.0), 1e-15);
    // A half circle: the turn is zero, which counts as counter-clockwise.
    EXPECT_DOUBLE_EQ(arcToBulge(Point2d(0, 0), Point2d(2, 0), Point2d(1, 0)), 1.0);

    Point2d c;
    double r = 0;
    bulgeToCircle(Point2d(0, 0), Point2d(2, 0), 1.0, c, r);
    EXPECT_DOUBLE_EQ(c.x, 1.0);
    EXPECT_DOUBLE_EQ(c.y, 0.0);
    EXPECT_DOUBLE_EQ(r, 1.0);
    bulgeToCircle(Point2d(0, 0), Point2d(2, 0), -1.0, c, r);
    EXPECT_DOUBLE_EQ(c.x, 1.0);
    EXPECT_DOUBLE_EQ(r, -1.0);
    bulgeToCircle(Point2d(3, 4), Point2d(5, 6), 0.0, c, r);
    EXPECT_EQ(c.x, 0.0);
    EXPECT_EQ(c.y, 0.0);
    EXPECT_EQ(r, 0.0);
}

// Arcs of known centre, radius and included angle, shorter than a half circle in both senses:
// the bulge is the tangent of a quarter of the angle, and the circle comes back.
TEST(Bulge, RoundTripAgainstTheIncludedAngle) {
    const Point2d centres[] = {Point2d(0, 0), Point2d(-3.5, 12), Point2d(1e3, -2e3)};
    for (const Point2d& centre : centres) {
        for (double radius : {0.01, 1.0, 250.0}) {
            for (double from = -3.0; from < 3.2; from += 0.7) {
                for (double sweep : {-3.0, -1.2, -0.01, 0.01, 0.5, 2.9}) {
                    const Point2d start =
                        centre + radius * Vector2d(std::cos(from), std::sin(from));
                    const Point2d end =
                        centre + radius * Vector2d(std::cos(from + sweep), std::sin(from + sweep));
                    const double bulge = arcToBulge(start, end, centre);
                    EXPECT_NEAR(bulge, std::tan(sweep / 4), 1e-9) << sweep;
                    Point2d c;
                    double r = 0;
                    bulgeToCircle(start, end, bulge, c, r);
                    EXPECT_NEAR(c.x, centre.x, 1e-9 * radius + 1e-9);
                    EXPECT_NEAR(c.y, centre.y, 1e-9 * radius + 1e-9);
                    EXPECT_NEAR(r, sweep > 0 ? radius : -radius, 1e-9 * radius);
                }
            }
        }
    }
}

TEST(Bulge, DegenerateInputStaysFinite) {
    // Coinciding ends: no arc is defined by a bulge.
    EXPECT_EQ(arcToBulge(Point2d(1, 1), Point2d(1, 1), Point2d(0, 0)), 0.0);
    // A very flat arc keeps its digits: angle 1e-9 on radius 1e6 has bulge tan(2.5e-10).
    const double a = 1e-9;
    EXPECT_NEAR(
        arcToBulge(Point2d(1e6, 0), Point2d(1e6 * std::cos(a), 1e6 * std::sin(a)), Point2d(0, 0)),
        a / 4, 1e-6 * a);
}
