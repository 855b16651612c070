#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {
namespace {

// The regular n-gon of circumradius r about the z axis, lifted by h at point 0.
std::vector<Point3d> ngon(int n, double r, double lift = 0.0) {
    std::vector<Point3d> p;
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        p.emplace_back(r * std::cos(a), r * std::sin(a), i == 0 ? lift : 0.0);
    }
    return p;
}

TEST(FacePlanarityTest, AreaOfRegularPolygonsInEveryClosedForm) {
    // Triangles, quadrilaterals and longer loops each have their own formula.
    for (int n : {3, 4, 5, 6, 12}) {
        SCOPED_TRACE(n);
        Body b;
        const std::vector<Point3d> p = ngon(n, 2.0);
        Face* f = new Face(p.data(), n, 0, false, &b, nullptr);
        EXPECT_NEAR(f->area(), 0.5 * n * 4.0 * std::sin(kTwoPi / n), 1e-12);
        EXPECT_NEAR(f->plane().normal.z, 1.0, 1e-12);
        EXPECT_NEAR(f->plane().d, 0.0, 1e-12);
        EXPECT_TRUE(f->isPlanar(gEpsAbs));
    }
}

TEST(FacePlanarityTest, AreaAlwaysRecomputes) {
    Body b;
    const std::vector<Point3d> p = ngon(4, 1.0);
    Face* f = new Face(p.data(), 4, 0, false, &b, nullptr);
    EXPECT_NEAR(f->area(), 2.0, 1e-12);
    f->edgeLoop()->vertex()->setPoint(Point3d(3, 0, 0));
    // The diagonals are now 4 and 2 long.
    EXPECT_NEAR(f->area(), 4.0, 1e-12);
}

TEST(FacePlanarityTest, PlanarWithinTolerance) {
    struct Case {
        int n;
        double lift;
        double tol;
        bool planar;
    };
    const Case cases[] = {
        {5, 0.0, gEpsAbs, true},    {5, 1e-3, gEpsAbs, false}, {5, 1e-3, 1e-3, true},
        {5, -1e-3, gEpsAbs, false}, {4, 1e-3, gEpsAbs, false}, {4, 1e-3, 1e-3, true},
        {6, 1e-9, gEpsAbs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " lift " << c.lift << " tol " << c.tol);
        Body b;
        const std::vector<Point3d> p = ngon(c.n, 1.0, c.lift);
        Face* f = new Face(p.data(), c.n, 0, false, &b, nullptr);
        EXPECT_EQ(f->isPlanar(c.tol), c.planar);
    }
}

TEST(FacePlanarityTest, DegenerateLoopsAreNotPlanar) {
    Body b;
    const Point3d line[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0),
                             Point3d(3, 0, 0)};
    Face* f = new Face(line, 4, 0, false, &b, nullptr);
    EXPECT_EQ(f->area(), 0.0);
    EXPECT_FALSE(f->isPlanar(1.0));
    Face* empty = new Face(&b);
    EXPECT_EQ(empty->area(), 0.0);
    EXPECT_FALSE(empty->isPlanar(1.0));
}

TEST(FacePlanarityTest, TinyFacesKeepAPlaneDownToTheLeastValidArea) {
    // Regular n-gons placed away from the origin, so that the sums work on large coordinates;
    // a plane is kept exactly when the area exceeds min(5e-13, gEpsAbsSqrd).
    struct Case {
        int n;
        double area;
        double epsAbs;
        bool hasPlane;
    };
    const Case cases[] = {
        {3, 1e-10, 1e-8, true},  {3, 1.6e-13, 1e-8, true}, {4, 1e-14, 1e-8, true},
        {7, 1e-15, 1e-8, true},  {3, 5e-17, 1e-8, false},  {5, 1e-17, 1e-8, false},
        {3, 1e-13, 1e-5, false}, {4, 1e-12, 1e-5, true},
    };
    const double savedEpsAbs = gEpsAbs;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.n << "-gon of area " << c.area << ", gEpsAbs " << c.epsAbs);
        setEpsAbs(c.epsAbs);
        const double r = std::sqrt(c.area / (0.5 * c.n * std::sin(kTwoPi / c.n)));
        std::vector<Point3d> p = ngon(c.n, r);
        for (Point3d& q : p) {
            q = Point3d(q.x + 10, q.y - 20, q.z + 30);
        }
        Body b;
        Face* f = new Face(p.data(), c.n, 0, false, &b, nullptr);
        const double area = f->area();
        EXPECT_EQ(f->plane().isValid(), c.hasPlane);
        if (c.hasPlane) {
            EXPECT_NEAR(area, c.area, 1e-3 * c.area);
            EXPECT_NEAR(f->plane().normal.z, 1.0, 1e-6);
        } else {
            EXPECT_EQ(area, 0.0);
        }
    }
    setEpsAbs(savedEpsAbs);
}

TEST(FacePlanarityTest, PlaneOfAFaceWithoutABoxLeavesTheBoxTheFaceWouldCompute) {
    // Fitting the plane of a long loop also keeps the loop's box. It must be the box the
    // face computes on its own, bit for bit, whatever the points: signed zeros (whose min
    // depends on the order the points come in), a NaN coordinate at the head or further on
    // (which the box passes over), and loops too short for Newell's sums.
    const double nan = std::nan("");
    std::vector<std::vector<Point3d>> loops = {ngon(5, 2.0), ngon(12, 3.0, 0.5), ngon(3, 1.0),
                                               ngon(4, 1.0)};
    std::vector<Point3d> zeros = {Point3d(-0.0, -0.0, 0.0), Point3d(1, 0.0, -0.0),
                                  Point3d(1, 1, 0.0),       Point3d(0.0, 1, -0.0),
                                  Point3d(-0.0, 0.5, 0.0),  Point3d(0.0, 0.25, -0.0)};
    loops.push_back(zeros);
    std::vector<Point3d> nanAtHead = ngon(7, 1.0);
    nanAtHead[0].x = nan;
    loops.push_back(nanAtHead);
    std::vector<Point3d> nanInside = ngon(7, 1.0);
    nanInside[3].z = nan;
    loops.push_back(nanInside);
    for (const std::vector<Point3d>& p : loops) {
        SCOPED_TRACE(testing::Message()
                     << p.size() << "-gon, head " << p[0].x << " " << p[0].y << " " << p[0].z);
        Body b;
        Face* f = new Face(p.data(), static_cast<int>(p.size()), 0, false, &b, nullptr);
        f->modified();
        f->plane();
        const Interval3d kept = f->interval();
        f->deleteInterval();
        const Interval3d fresh = f->interval();
        EXPECT_EQ(std::memcmp(&kept.lower, &fresh.lower, sizeof kept.lower), 0);
        EXPECT_EQ(std::memcmp(&kept.upper, &fresh.upper, sizeof kept.upper), 0);
        // And the box is what it should be: the points' extent, widened by the tolerance.
        double lowX = HUGE_VAL;
        double highY = -HUGE_VAL;
        for (const Point3d& q : p) {
            lowX = q.x < lowX ? q.x : lowX;
            highY = q.y > highY ? q.y : highY;
        }
        EXPECT_EQ(kept.lower.x, lowX - 10.0 * gEpsAbs);
        EXPECT_EQ(kept.upper.y, highY + 10.0 * gEpsAbs);
    }
}

}  // namespace
}  // namespace Facetron
