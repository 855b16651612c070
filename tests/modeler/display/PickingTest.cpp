// Picking checked against rays: the face picked under a point is the face a ray through that
// point meets first, a visible edge or vertex is picked where it is drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "DisplayTestSupport.h"
#include "RandomScene.h"
#include "modeler/geometry/ErrorCode.h"

namespace Facetron {
namespace {

using display_test::LineRecorder;
using display_test::randomScene;
using display_test::Scene;
using display_test::TriangleSoup;

// Runs in a fresh process and reports through its exit code: each of the four pick calls must
// throw ePickingNotPossible, so the child exits 0 only when all four refuse. A call that returns
// normally leaves the count short and gives exit 1. Any other exception type escapes the try
// blocks and ends the child abnormally.
TEST(PickingDeathTest, NothingToPickBeforeTheFirstDisplay) {
    // A fresh process, since the view of the last display is module state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
            int refused = 0;
            try {
                cube.pickFace(Point3d(0, 0, 0), 1.0, nullptr);
            } catch (ErrorCode e) {
                refused += e == ePickingNotPossible ? 1 : 0;
            }
            try {
                cube.pickEdge(Point3d(0, 0, 0), 1.0, nullptr);
            } catch (ErrorCode e) {
                refused += e == ePickingNotPossible ? 1 : 0;
            }
            try {
                cube.pickVertex(Point3d(0, 0, 0), 1.0, nullptr);
            } catch (ErrorCode e) {
                refused += e == ePickingNotPossible ? 1 : 0;
            }
            try {
                cube.pickBody(Point3d(0, 0, 0), 1.0);
            } catch (ErrorCode e) {
                refused += e == ePickingNotPossible ? 1 : 0;
            }
            std::exit(refused == 4 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The first face a ray from the viewer through the view point (x, y) meets, or null when
// the answer is not clear (a miss or a hit close to a triangle's boundary).
const Face* firstFace(const std::vector<display_test::Triangle>& tris, const Transf3d& inverse,
                      double x, double y, double zNear, bool& clear) {
    // Two points on the view-space line through (x, y), at depths zNear and zNear - 1, are mapped
    // back to model space. The ray starts at a and runs towards b, away from the viewer.
    const Point3d a = inverse.project(Point3d(x, y, zNear));
    const Point3d b = inverse.project(Point3d(x, y, zNear - 1.0));
    const Vector3d d = (b - a).normalize();
    double best = 1e300;
    const Face* face = nullptr;
    clear = true;
    for (const display_test::Triangle& t : tris) {
        double margin;
        const double hit = display_test::rayHit(a, d, t, margin);
        // Hits at or behind the start are dropped, and so are hits outside the triangle by more
        // than 1e-6. A hit within 1e-6 of an edge still counts but marks the answer unclear, even
        // when a nearer triangle wins.
        if (hit <= 0.0 || margin < -1e-6) {
            continue;
        }
        if (margin < 1e-6) {
            clear = false;
        }
        // Only a strictly nearer hit replaces the best, so at equal distance the earlier triangle
        // in the soup wins.
        if (hit < best) {
            best = hit;
            face = t.face;
        }
    }
    return face;
}

TEST(Picking, FacesAgreeWithTheFirstHitOfARay) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0), dir(-1.0, 1.0);
    int agree = 0, checked = 0;
    for (int scene = 0; scene < 12; ++scene) {
        Scene s = randomScene(rng);
        // The z component lies in [0.5, 1.5], so the eye always sits above the xy plane and is
        // never straight above the target along the up vector.
        const Vector3d v = Vector3d(dir(rng), dir(rng), 0.5 + unit(rng)).normalize();
        const bool perspective = scene % 2 == 1;
        const Transf3d view(perspective ? Transf3d::kPerspective : Transf3d::kParallel,
                            Point3d(0, 0, 0) + v * 30.0, Point3d(0, 0, 0), Vector3d(0, 0, 1));
        LineRecorder r;
        Body& first = s.bodies[0];
        // Picking uses the view of the last display, so hideDisplay must run before any pick call.
        first.hideDisplay(view, &r, true, kImproveNone);
        TriangleSoup soup;
        soup.add(first);
        // The scene's extent in view space.
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        // Every vertex of every chained body is projected, and the box of those points bounds the
        // sample points and the ray start depth.
        for (const Body* b = &first; b != nullptr; b = b->next()) {
            for (const Vertex* vx = b->vertexList(); vx != nullptr; vx = vx->next()) {
                const Point3d p = view.project(vx->point());
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(lo[i], p[i]);
                    hi[i] = std::max(hi[i], p[i]);
                }
            }
        }
        const Transf3d inverse = view.invert();
        for (int k = 0; k < 60; ++k) {
            // Samples fall inside the projected box. A ray start at hi[2] + 0.1 lies in front of
            // every vertex, since larger z is nearer the viewer.
            const double x = lo[0] + unit(rng) * (hi[0] - lo[0]);
            const double y = lo[1] + unit(rng) * (hi[1] - lo[1]);
            bool clear;
            const Face* expected = firstFace(soup.triangles, inverse, x, y, hi[2] + 0.1, clear);
            if (!clear) {
                continue;
            }
            Body* body = nullptr;
            const Face* picked = first.pickFace(Point3d(x, y, 0), 1e-3, &body);
            ++checked;
            agree += picked == expected ? 1 : 0;
            EXPECT_EQ(picked, expected) << "scene " << scene << " at " << x << ", " << y;
            // The body that pickFace reports through its out parameter must be the one pickBody
            // returns at the same point and tolerance.
            EXPECT_EQ(first.pickBody(Point3d(x, y, 0), 1e-3), body);
            // A picked face must appear in the face list of the reported body, and a miss must
            // leave that body null.
            if (picked != nullptr) {
                bool inBody = false;
                for (const Face* f = body->faceList(); f != nullptr; f = f->next()) {
                    inBody = inBody || f == picked;
                }
                EXPECT_TRUE(inBody);
            } else {
                EXPECT_EQ(body, nullptr);
            }
        }
    }
    EXPECT_GT(checked, 400);
    std::printf("face picking: %d of %d agree with the ray\n", agree, checked);
}

TEST(Picking, VisibleEdgesAndVerticesArePickedWhereTheyAreDrawn) {
    Body cube = Body::box(Point3d(-1, -1, -1), Vector3d(2, 2, 2));
    Body ball = Body::sphere(Point3d(4, 0, 0), 1.0, 12);
    cube.setNext(&ball);
    const Transf3d view(Transf3d::kParallel, Point3d(10, 7, 6), Point3d(0, 0, 0),
                        Vector3d(0, 0, 1));
    LineRecorder r;
    cube.hideDisplay(view, &r, true, kImproveNone);
    ASSERT_FALSE(r.polylines.empty());
    const double tol = 1e-3;
    for (const LineRecorder::Polyline& p : r.polylines) {
        if (!p.visible) {
            continue;
        }
        // The middle of the first segment of the visible piece, in the recorder's view-space
        // coordinates.
        const Point3d m = p.points[0] + (p.points[1] - p.points[0]) * 0.5;
        // Pieces that pass close to another visible piece's middle are ambiguous.
        bool alone = true;
        for (const LineRecorder::Polyline& q : r.polylines) {
            if (&q == &p || !q.visible) {
                continue;
            }
            // The distance in x and y from m to the other piece's first segment, found by clamping
            // the projection parameter u to [0, 1]. For example, with q from (0, 0) to (2, 0) and
            // m at (1, 0.002), u is 0.5 and the distance 0.002 is below 3 * tol, so p is not
            // alone.
            const Vector3d d = q.points[1] - q.points[0];
            const double len = std::hypot(d.x, d.y);
            const double u = std::clamp(
                ((m.x - q.points[0].x) * d.x + (m.y - q.points[0].y) * d.y) / (len * len), 0.0,
                1.0);
            alone = alone && std::hypot(q.points[0].x + u * d.x - m.x,
                                        q.points[0].y + u * d.y - m.y) > 3 * tol;
        }
        if (!alone) {
            continue;
        }
        Body* body = nullptr;
        const Edge* e = cube.pickEdge(m, tol, &body);
        ASSERT_NE(e, nullptr);
        // The picked edge must carry the same ringId as the first edge of the drawn piece, not the
        // same pointer.
        EXPECT_EQ(LineRecorder::ringId(e), LineRecorder::ringId(p.edges[0]));
        EXPECT_TRUE(body == &cube || body == &ball);
    }
    // Every vertex at the end of a visible piece is picked there: the front one of the
    // vertices under that point.
    for (const LineRecorder::Polyline& p : r.polylines) {
        if (!p.visible) {
            continue;
        }
        const Vertex* v = p.edges[0]->vertex();
        const Point3d at = view.project(v->point());
        Body* body = nullptr;
        const Vertex* picked = cube.pickVertex(at, tol, &body);
        ASSERT_NE(picked, nullptr);
        // Another vertex may lie under the same point. Any picked vertex must be at least as near
        // the viewer and within 2 * tol in x.
        EXPECT_GE(picked->projPoint().z, v->projPoint().z);
        EXPECT_NEAR(view.project(picked->point()).x, at.x, 2 * tol);
    }
    // Away from everything nothing is picked.
    Body* body = &cube;
    EXPECT_EQ(cube.pickEdge(Point3d(100, 100, 0), tol, &body), nullptr);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(cube.pickFace(Point3d(100, 100, 0), tol, nullptr), nullptr);
    EXPECT_EQ(cube.pickVertex(Point3d(-100, 100, 0), tol, nullptr), nullptr);
    EXPECT_EQ(cube.pickBody(Point3d(1e12, -1e12, 0), tol), nullptr);
}

}  // namespace
}  // namespace Facetron
