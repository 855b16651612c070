#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DisplayTestSupport.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"

namespace Facetron {
namespace {

using display_test::LineRecorder;

const Transf3d kDiagonalView(Transf3d::kParallel, Point3d(10, 10, 10), Point3d(0, 0, 0),
                             Vector3d(0, 0, 1));

// Rings whose pieces run parallel to the z axis (the generators of a cylinder about z).
int verticalRings(const LineRecorder& r, bool visible) {
    int n = 0;
    for (const Edge* e : r.rings(visible)) {
        const Vector3d d = e->vector();
        n += std::fabs(d.x) < 1e-9 && std::fabs(d.y) < 1e-9 ? 1 : 0;
    }
    return n;
}

TEST(HiddenLineDisplay, CubeAlongItsDiagonal) {
    for (HiddenLineDrawingImprove improve : {kImproveNone, kImprovePolylines, kImproveArcs}) {
        Body cube = Body::box(Point3d(-1, -1, -1), Vector3d(2, 2, 2));
        LineRecorder hidden;
        cube.hideDisplay(kDiagonalView, &hidden, true, improve);
        EXPECT_EQ(hidden.rings(true).size(), 9u) << improve;
        EXPECT_TRUE(hidden.rings(false).empty());

        cube.setHiddenLineParams(kHiddenLinesShown, false, false);
        LineRecorder shown;
        cube.hideDisplay(kDiagonalView, &shown, true, improve);
        EXPECT_EQ(shown.rings(true).size(), 9u);
        EXPECT_EQ(shown.rings(false).size(), 3u);
        // The outline of a unit-edge cube seen along its diagonal: nine edges of length
        // 2 * sqrt(2/3) each in the view plane, three of them hidden.
        const double edge = 2.0 * std::sqrt(2.0 / 3.0);
        EXPECT_NEAR(shown.length(true), 9 * edge, 1e-6);
        EXPECT_NEAR(shown.length(false), 3 * edge, 1e-6);
    }
}

TEST(HiddenLineDisplay, CylinderFromTheSideDrawsItsSilhouetteGenerators) {
    Body c = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 4)), 1.0, 16);
    LineRecorder plain;
    c.hideDisplay(Transf3d::kFrontView, &plain, true, kImproveNone);
    EXPECT_EQ(verticalRings(plain, true), 2);
    // Front facets meet at 7 generators between the two silhouette ones.
    c.setHiddenLineParams(kHiddenLinesHidden, true, false);
    LineRecorder approx;
    c.hideDisplay(Transf3d::kFrontView, &approx, true, kImproveNone);
    EXPECT_EQ(verticalRings(approx, true), 9);
    EXPECT_EQ(verticalRings(approx, false), 0);
}

TEST(HiddenLineDisplay, AFaceSeenEdgeOnHidesNothing) {
    Body box = Body::box(Point3d(-1, -1, -1), Vector3d(1, 2, 2));
    // A two-sided square in the plane y = 0, in front of the box and seen exactly edge-on.
    Body lamina;
    const Point3d square[4] = {Point3d(2, 0, -2), Point3d(3, 0, -2), Point3d(3, 0, 2),
                               Point3d(2, 0, 2)};
    new Face(square, 4, 2, false, &lamina, nullptr);
    box.setNext(&lamina);
    LineRecorder r;
    box.hideDisplay(Transf3d::kFrontView, &r, true, kImproveNone);
    // The front face's four edges stay whole.
    EXPECT_NEAR(r.length(true), 8.0, 1e-6);
}

TEST(HiddenLineDisplay, ATransparentBodyHidesNothingButIsHidden) {
    // Seen from +x: the box in front covers the middle of the slab behind it.
    Body front = Body::box(Point3d(2, -1, -1), Vector3d(1, 2, 2));
    Body back = Body::box(Point3d(-1, -3, -0.5), Vector3d(1, 6, 1));
    front.setHiddenLineParams(kHiddenLinesTransparent, false, false);
    back.setNext(&front);
    LineRecorder r;
    back.hideDisplay(Transf3d::kFrontView, &r, true, kImproveNone);
    double frontLength = 0.0, backLength = 0.0;
    for (const LineRecorder::Polyline& p : r.polylines) {
        ASSERT_TRUE(p.visible);
        const double len = std::hypot(p.points[1].x - p.points[0].x, p.points[1].y - p.points[0].y);
        (p.edges[0]->vertex()->point().x > 1.5 ? frontLength : backLength) += len;
    }
    // The transparent box hides nothing of the slab (6 + 1 + 6 + 1), and its own edges are
    // all drawn, the far ones included, since it hides nothing of itself either.
    EXPECT_NEAR(backLength, 14.0, 1e-6);
    EXPECT_NEAR(frontLength, 8.0 + 8.0, 1e-6);

    // The other way round: the slab hides the stretches of the box's outline behind it.
    front.setHiddenLineParams(kHiddenLinesHidden, false, false);
    back.setHiddenLineParams(kHiddenLinesTransparent, false, false);
    LineRecorder behind;
    back.hideDisplay(Transf3d::kFrontView, &behind, true, kImproveNone);
    double slab = 0.0;
    for (const LineRecorder::Polyline& p : behind.polylines) {
        if (p.edges[0]->vertex()->point().x < 1.5) {
            slab += std::hypot(p.points[1].x - p.points[0].x, p.points[1].y - p.points[0].y);
        }
    }
    // Of the slab's outline (front and back faces, 14 each), the box covers 2 + 2 in front
    // and the box's face covers those of the back face too.
    EXPECT_NEAR(slab, 2 * 14.0 - 4.0 - 4.0, 1e-6);
}

TEST(HiddenLineDisplay, CylinderAlongItsAxisGivesOneCircle) {
    Body c = Body::cylinder(Line3d(Point3d(1, 2, 0), Vector3d(0, 0, 3)), 2.0, 24);
    LineRecorder arcs;
    c.hideDisplay(Transf3d::kTopView, &arcs, true, kImproveArcs);
    ASSERT_EQ(arcs.arcs.size(), 1u);
    EXPECT_TRUE(arcs.polylines.empty());
    const LineRecorder::Arc& a = arcs.arcs[0];
    EXPECT_TRUE(a.visible);
    EXPECT_EQ(a.start, 0.0);
    EXPECT_EQ(a.end, 0.0);
    EXPECT_NEAR(a.radius, 2.0, 1e-9);
    EXPECT_NEAR(a.center.x, 1.0, 1e-9);
    EXPECT_NEAR(a.center.y, 2.0, 1e-9);

    LineRecorder pieces;
    c.hideDisplay(Transf3d::kTopView, &pieces, true, kImproveNone);
    EXPECT_EQ(pieces.polylines.size(), 24u);
    for (const LineRecorder::Polyline& p : pieces.polylines) {
        EXPECT_EQ(p.points.size(), 2u);
        EXPECT_EQ(p.edges[1], nullptr);
    }

    // Polylines only: one closed chain of 24 straight segments.
    LineRecorder chain;
    c.hideDisplay(Transf3d::kTopView, &chain, false, kImprovePolylines);
    ASSERT_EQ(chain.polylines.size(), 1u);
    EXPECT_TRUE(chain.polylines[0].closed);
    EXPECT_EQ(chain.polylines[0].points.size(), 24u);
    // World points: the top cap's vertices themselves.
    for (const Point3d& p : chain.polylines[0].points) {
        EXPECT_NEAR(p.z, 3.0, 1e-12);
    }
}

TEST(HiddenLineDisplay, HalfVisibleCircleBecomesOneArc) {
    // A cylinder about x seen from above at an angle would not do; instead a box covers half of
    // a disc's cap: the visible part of the circle is one open arc.
    Body c = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 2.0, 32);
    Body cover = Body::box(Point3d(0, -3, 2), Vector3d(3, 6, 1));
    c.setNext(&cover);
    LineRecorder r;
    c.hideDisplay(Transf3d::kTopView, &r, true, kImproveArcs);
    int openArcs = 0;
    for (const LineRecorder::Arc& a : r.arcs) {
        if (a.start != a.end) {
            ++openArcs;
            EXPECT_NEAR(a.radius, 2.0, 1e-6);
            // Counter-clockwise from the top (pi / 2) to the bottom (3 pi / 2).
            EXPECT_NEAR(std::cos(a.start), 0.0, 1e-6);
            EXPECT_NEAR(std::sin(a.start), 1.0, 1e-6);
            EXPECT_NEAR(std::sin(a.end), -1.0, 1e-6);
        }
    }
    EXPECT_EQ(openArcs, 1);
}

TEST(HiddenLineDisplay, BulgesOfArcRunsInsideAPolyline) {
    // A plate with a rounded end: the round end's arc joins the straight sides in one closed
    // polyline whose arc segments carry bulges no larger than a half circle's.
    Body plate = Body::box(Point3d(-4, -2, 0), Vector3d(4, 4, 1));
    Body end = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 2.0, 32);
    Body part = plate + end;
    LineRecorder r;
    part.hideDisplay(Transf3d::kTopView, &r, true, kImproveArcs);
    double turned = 0.0;
    for (const LineRecorder::Polyline& p : r.polylines) {
        for (double b : p.bulges) {
            EXPECT_LE(std::fabs(b), 1.0 + 1e-12);
            turned += 4.0 * std::atan(b);
        }
    }
    // The round end turns through a half circle in total.
    EXPECT_NEAR(std::fabs(turned), kPi, 1e-6);
}

TEST(HiddenLineDisplay, RefusedInput) {
    Body empty;
    try {
        empty.hideDisplay(Transf3d::kTopView, nullptr, true, kImproveNone);
        ADD_FAILURE() << "no error";
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eCallbackObjectPointerIsNull);
    }
    LineRecorder r;
    empty.hideDisplay(Transf3d::kTopView, &r, true, kImproveArcs);
    EXPECT_TRUE(r.polylines.empty() && r.arcs.empty());

    // Coordinates that are not numbers, before any output.
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
        cube.vertexList()->setPoint(Point3d(bad, 0, 0));
        LineRecorder none;
        try {
            cube.hideDisplay(Transf3d::kIsometricView, &none, true, kImproveNone);
            ADD_FAILURE() << "no error";
        } catch (ErrorCode e) {
            EXPECT_EQ(e, eBadInput);
        }
        EXPECT_TRUE(none.polylines.empty());
    }

    // A vertex in the eye plane of a perspective view.
    Body cube = Body::box(Point3d(-1, -1, -1), Vector3d(2, 2, 2));
    const Transf3d eye(Transf3d::kPerspective, Point3d(0, 0, 1), Point3d(0, 0, -5),
                       Vector3d(0, 1, 0));
    LineRecorder none;
    try {
        cube.hideDisplay(eye, &none, true, kImproveNone);
        ADD_FAILURE() << "no error";
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eViewPointLiesInsideScene);
    }
    EXPECT_TRUE(none.polylines.empty());
}

TEST(HiddenLineDisplay, ScenesWithoutExtentInOneAxis) {
    // A square in the plane z = 0 seen from above has no depth, and seen from the front no
    // width; either way it is drawn, and its corners come back where they are.
    for (const Transf3d& view : {Transf3d::kTopView, Transf3d::kFrontView}) {
        Body lamina;
        const Point3d square[4] = {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 3, 0),
                                   Point3d(0, 3, 0)};
        new Face(square, 4, 2, false, &lamina, nullptr);
        lamina.setHiddenLineParams(kHiddenLinesShown, false, false);
        LineRecorder r;
        lamina.hideDisplay(view, &r, true, kImproveNone);
        ASSERT_FALSE(r.polylines.empty());
        for (const LineRecorder::Polyline& p : r.polylines) {
            for (const Point3d& q : p.points) {
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
                // Both views keep the point's coordinates on some axis: no scale blew up.
                EXPECT_LE(std::fabs(q.x), 3.0 + 1e-6);
                EXPECT_LE(std::fabs(q.y), 3.0 + 1e-6);
            }
        }
    }
}

TEST(HiddenLineDisplay, OpenAndNonManifoldBodiesAreDrawn) {
    // One face alone: an open body, all its edges free.
    Body open;
    const Point3d tri[3] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0)};
    new Face(tri, 3, 0, false, &open, nullptr);
    LineRecorder r;
    open.hideDisplay(Transf3d::kTopView, &r, true, kImprovePolylines);
    EXPECT_EQ(r.polylines.size(), 1u);

    // Two cubes sharing an edge, joined without a Boolean: a ring of four at the shared edge.
    Body a = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    Body b = Body::box(Point3d(1, 1, 0), Vector3d(1, 1, 1));
    Body both = a.combine(b);
    both.stitchFaces();
    for (HiddenLineDrawingImprove improve : {kImproveNone, kImprovePolylines, kImproveArcs}) {
        LineRecorder s;
        both.hideDisplay(Transf3d::kIsometricView, &s, false, improve);
        EXPECT_FALSE(s.polylines.empty());
    }
}

TEST(HiddenLineDisplay, DrawnMarksAndFacingAreLeftForPicking) {
    Body cube = Body::box(Point3d(-1, -1, -1), Vector3d(2, 2, 2));
    LineRecorder r;
    cube.hideDisplay(kDiagonalView, &r, true, kImproveNone);
    int front = 0, drawnHalfEdges = 0, drawnVertices = 0;
    for (Face* f = cube.faceList(); f != nullptr; f = f->next()) {
        if (f->isFlagOn(kFaceFrontFacingFlag)) {
            ++front;
            EXPECT_NE(f->projInterval(), nullptr);
        }
        Edge* e = f->edgeLoop();
        do {
            drawnHalfEdges += e->isFlagOn(kEdgeDrawnFlag) ? 1 : 0;
            EXPECT_EQ(e->flags() & 0x80000000u, 0u);
            e = e->next();
        } while (e != f->edgeLoop());
    }
    for (Vertex* v = cube.vertexList(); v != nullptr; v = v->next()) {
        drawnVertices += v->isFlagOn(kVertexDrawnFlag) ? 1 : 0;
    }
    EXPECT_EQ(front, 3);
    EXPECT_EQ(drawnHalfEdges, 18);
    EXPECT_EQ(drawnVertices, 7);
}

}  // namespace
}  // namespace Facetron
