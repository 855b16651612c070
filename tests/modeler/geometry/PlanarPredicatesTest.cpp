#include "modeler/geometry/PlanarPredicates.h"

#include <gtest/gtest.h>

using namespace Facetron;

TEST(PlanarPredicates, LineIntersection) {
    struct Case {
        Point2d p1;
        Vector2d d1;
        Point2d p2;
        Vector2d d2;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {2, -1}, {0, 1}},
        {{1, 1}, {1, 1}, {0, 4}, {1, -1}},
        {{-3, 2}, {0.5, -0.25}, {7, 7}, {-2, 3}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const Point2d x = intersect(c.p1, c.d1, c.p2, c.d2, ok);
        ASSERT_TRUE(ok);
        // The answer lies on both lines: its offset from each line's point is parallel to it.
        const Vector2d a = x - c.p1, b = x - c.p2;
        EXPECT_NEAR(a.x * c.d1.y - a.y * c.d1.x, 0.0, 1e-12);
        EXPECT_NEAR(b.x * c.d2.y - b.y * c.d2.x, 0.0, 1e-12);
    }
    bool ok = true;
    const Point2d p = intersect(Point2d(1, 2), Vector2d(1, 1), Point2d(0, 0), Vector2d(-2, -2), ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.isEqual(Point2d(1, 2), 0));
}

TEST(PlanarPredicates, SegmentsMeet) {
    struct Case {
        Point2d p1, p2, p3, p4;
        bool meet;
    };
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},      // crossing
        {{0, 0}, {1, 0}, {1, 0}, {1, 5}, true},      // sharing an end point
        {{0, 0}, {1, 0}, {0.5, 0}, {0.5, 1}, true},  // T junction
        {{0, 0}, {1, 0}, {0.5, 1e-3}, {0.5, 1}, false},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false},      // collinear, apart
        {{0, 0}, {1, 0}, {100, 0}, {101, 0}, false},  // collinear, far apart
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true},       // collinear, overlapping
        {{0, 0}, {1, 0}, {1, 0}, {2, 0}, true},       // collinear, touching
        {{0, 0}, {1, 1}, {0, 1}, {0.4, 0.6 - 1e-3}, false},
        {{0, 0}, {0, 0}, {0, 0}, {5, 5}, true},     // degenerate at p3
        {{0, 0}, {0, 0}, {1, 1}, {-1, -1}, false},  // degenerate, p1 far from p3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doIntersect(c.p1, c.p2, c.p3, c.p4), c.meet)
            << c.p1.x << "," << c.p1.y << " " << c.p3.x << "," << c.p3.y;
    }
}

TEST(PlanarPredicates, Coplanarity) {
    const Point3d a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    EXPECT_TRUE(areCoplanar(a, b, c, d));
    EXPECT_FALSE(areCoplanar(a, b, c, Point3d(0, 1, 1e-3)));
    // The tolerance is relative: a large square lifted by the same amount is still flat.
    const double s = 1e6;
    EXPECT_TRUE(areCoplanar(a, b * s, c * s, Point3d(0, s, 1e-5)));
    EXPECT_FALSE(areCoplanar(a, b, c, Point3d(0, 1, 1e-5)));
    EXPECT_TRUE(
        areCoplanar(Point3d(1, 2, 3), Point3d(1, 2, 3), Point3d(1, 2, 3), Point3d(1, 2, 3)));
    EXPECT_TRUE(areCoplanar(a, a, b, Point3d(5, 5, 5)));
    EXPECT_FALSE(areCoplanar(a, b, d, Point3d(0, 0, 1)));
}
