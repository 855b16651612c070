// The display's visibility checked by an independent computation: every piece it outputs is
// tested by a ray from the piece's middle towards the viewer against the bodies' triangles.
// Visible pieces must reach the viewer unhindered, hidden ones must be blocked.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "DisplayTestSupport.h"
#include "RandomScene.h"
#include "modeler/geometry/Line3d.h"

namespace Facetron {
namespace {

using display_test::LineRecorder;
using display_test::randomScene;
using display_test::Scene;
using display_test::TriangleSoup;

struct Agreement {
    int agree = 0, disagree = 0, undecided = 0, skipped = 0;
};

void check(Scene& s, const Transf3d& view, const Point3d& eye, bool perspective,
           HiddenLineDrawingImprove improve, Agreement& total) {
    LineRecorder r;
    s.bodies[0].hideDisplay(view, &r, false, improve);
    TriangleSoup soup;
    soup.add(s.bodies[0]);
    // Every segment of every polyline by itself.
    std::vector<LineRecorder::Polyline> segments;
    for (const LineRecorder::Polyline& p : r.polylines) {
        const std::size_t n = p.points.size();
        for (std::size_t i = 0; i + (p.closed ? 0 : 1) < n; ++i) {
            segments.push_back(
                {{p.edges[i]}, {p.points[i], p.points[(i + 1) % n]}, {}, false, p.visible});
        }
    }
    for (const LineRecorder::Polyline& p : segments) {
        const Point3d& a = p.points[0];
        const Point3d& b = p.points[1];
        if (a.dist(b) < 0.05) {
            ++total.skipped;
            continue;
        }
        const Point3d m = a + (b - a) * 0.5;
        const Vector3d d =
            perspective ? (eye - m).normalize() : (eye - Point3d(0, 0, 0)).normalize();
        const int occluded = display_test::rayOccluded(soup.triangles, m, d, 1e-6, 1e-4);
        if (occluded < 0) {
            ++total.undecided;
        } else if ((occluded == 0) == p.visible) {
            ++total.agree;
        } else {
            ++total.disagree;
        }
    }
}

// Even scenes check the pieces as they come, odd ones the segments of the joined polylines.
TEST(VisibilityOracle, RandomScenesAgreeWithRays) {
    std::mt19937 rng(20261215);
    std::uniform_real_distribution<double> dir(-1.0, 1.0);
    Agreement parallel, perspective;
    for (int scene = 0; scene < 40; ++scene) {
        Scene s = randomScene(rng);
        Vector3d v(dir(rng), dir(rng), dir(rng));
        if (v.length() < 0.2) {
            v = Vector3d(1, 2, 3);
        }
        v = v.normalize();
        const Point3d far = Point3d(0, 0, 0) + v * 100.0;
        const HiddenLineDrawingImprove improve = scene % 2 == 0 ? kImproveNone : kImprovePolylines;
        check(s, Transf3d(Transf3d::kParallel, far, Point3d(0, 0, 0), Vector3d(0, 0, 1)), far,
              false, improve, parallel);
        const Point3d near = Point3d(0, 0, 0) + v * 30.0;
        check(s, Transf3d(Transf3d::kPerspective, near, Point3d(0, 0, 0), Vector3d(0, 0, 1)), near,
              true, improve, perspective);
    }
    std::printf("visibility oracle, parallel: %d agree, %d disagree, %d in the band, %d short\n",
                parallel.agree, parallel.disagree, parallel.undecided, parallel.skipped);
    std::printf("visibility oracle, perspective: %d agree, %d disagree, %d in the band, %d short\n",
                perspective.agree, perspective.disagree, perspective.undecided,
                perspective.skipped);
    EXPECT_GT(parallel.agree, 500);
    EXPECT_GT(perspective.agree, 500);
    EXPECT_EQ(parallel.disagree, 0);
    EXPECT_EQ(perspective.disagree, 0);
}

}  // namespace
}  // namespace Facetron
