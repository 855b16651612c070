/*
 * Draws host entities into a RecordingDraw and checks the primitive calls it captures. Each test
 * builds an entity and runs worldDraw through drawn(), then compares the recorded call names,
 * points, numbers and integer lists with values worked by hand. Lines, circles and arcs become
 * polyline, circle and arc primitives, and ellipses and splines become polylines of points on the
 * curve. Faces and meshes become shell and mesh calls that carry edge visibility, and custom
 * entities draw whatever their callbacks emit. The same tests check curve queries such as start
 * and end points, sweep, NURBS evaluation and closest point against closed-form values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDb3dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbCustomEntity.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbSpline.h"
#include "platform/host/db/TsDbText.h"
#include "tests/platform/host/support/RecordingDraw.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Compares two points coordinate by coordinate within tol.
void expectNear(const TsGePoint3d& a, const TsGePoint3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Requires a complete world drawing, and a recorder depth back at 1 so that every transform pushed
// while drawing was popped; returns the calls recorded.
std::vector<RecordedCall> drawn(TsDbEntity& e) {
    RecordingDraw draw;
    EXPECT_TRUE(e.worldDraw(&draw)) << "host entities draw completely in world drawing";
    EXPECT_EQ(draw.recorder().depth(), 1) << "every push popped";
    return draw.calls();
}

TEST(TsDbEntityDrawTest, CurvesDrawThroughCircleArcAndPolylinePrimitives) {
    TsDbLine line({0, 0, 0}, {3, 4, 0});
    auto calls = drawn(line);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "polyline");
    ASSERT_EQ(calls[0].points.size(), 2u);
    expectNear(calls[0].points[1], {3, 4, 0});

    line.setThickness(2);  // the outline of the swept rectangle
    calls = drawn(line);
    // Index 2 is the end point raised by the thickness 2 along the default Z normal.
    ASSERT_EQ(calls[0].points.size(), 5u);
    expectNear(calls[0].points[2], {3, 4, 2});

    TsDbCircle circle({1, 2, 3}, {0, 0, 2}, 5);
    calls = drawn(circle);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "circle");
    // numbers[0] is the radius; the normal (0,0,2) arrives as a unit normal with z equal to 1.
    EXPECT_EQ(calls[0].numbers[0], 5);
    EXPECT_NEAR(calls[0].normal.z, 1, 1e-12);

    // An arc about -Y: its start point is at the start angle from the arbitrary-axis X of -Y,
    // which is world Z x (-Y) = (1, 0, 0).
    TsDbArc arc({0, 0, 0}, {0, -1, 0}, 2, kPi / 2, kPi);
    calls = drawn(arc);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "arc");
    // The sweep is end minus start: pi - pi/2.
    EXPECT_NEAR(calls[0].numbers[1], kPi / 2, 1e-12) << "sweep";
    // X = (1,0,0), Y = N x X = (0,-1,0) x (1,0,0) = (0,0,1): angle pi/2 points up.
    expectNear(calls[0].points[1], {0, 0, 2});
    TsGePoint3d start, end;
    arc.getStartPoint(start);
    arc.getEndPoint(end);
    expectNear(start, {0, 0, 2});
    // At angle pi the end is 2·(cos pi·X + sin pi·Y) = (-2,0,0).
    expectNear(end, {-2, 0, 0});
    // Start 1.5pi and end 0.5pi give a sweep of 0.5pi - 1.5pi + 2pi = pi.
    EXPECT_NEAR(TsDbArc({0, 0, 0}, {0, 0, 1}, 1, 1.5 * kPi, 0.5 * kPi).sweepAngle(), kPi, 1e-12)
        << "arcs sweep across angle 0";
}

TEST(TsDbEntityDrawTest, EllipsesAndSplinesDrawPolylinesOnTheCurve) {
    // Major axis 4 and ratio 0.5 give a minor semi-axis of 2, so each point satisfies ((x-1)/4)^2
    // + ((y-1)/2)^2 = 1; parameters 0 to pi run from (5,1,0) to (-3,1,0).
    TsDbEllipse ellipse({1, 1, 0}, {0, 0, 1}, {4, 0, 0}, 0.5, 0, kPi);
    auto calls = drawn(ellipse);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_GT(calls[0].points.size(), 8u);
    for (const TsGePoint3d& p : calls[0].points) {
        const double u = (p.x - 1) / 4, v = (p.y - 1) / 2;
        EXPECT_NEAR(u * u + v * v, 1, 1e-12);
        EXPECT_GE(v, -1e-12) << "upper half only";
    }
    expectNear(calls[0].points.front(), {5, 1, 0});
    expectNear(calls[0].points.back(), {-3, 1, 0});

    // A quadratic Bezier as a spline: (1-t)^2 P0 + 2t(1-t) P1 + t^2 P2.
    TsArray<TsGePoint3d> cps;
    cps.append({0, 0, 0});
    cps.append({1, 2, 0});
    cps.append({2, 0, 0});
    TsArray<double> knots;
    // A clamped knot vector for degree 2 with three control points has a single span.
    for (double k : {0, 0, 0, 1, 1, 1}) {
        knots.append(k);
    }
    TsDbSpline spline(2, cps, knots, TsArray<double>());
    ASSERT_TRUE(spline.isValidNurbs());
    for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        const TsGePoint3d p = spline.pointAtParam(t);
        EXPECT_NEAR(p.x, 2 * t, 1e-12);
        // At t = 0.5 the point is (1,1): 2t(1-t)·(1,2) + t²·(2,0).
        EXPECT_NEAR(p.y, 4 * t * (1 - t), 1e-12);
    }
    // Weights 1, 1/sqrt2, 1 on a right-angle corner make a quarter circle.
    TsArray<TsGePoint3d> corner;
    corner.append({1, 0, 0});
    corner.append({1, 1, 0});
    corner.append({0, 1, 0});
    TsArray<double> weights;
    weights.append(1);
    weights.append(std::sqrt(0.5));
    weights.append(1);
    TsDbSpline quarter(2, corner, knots, weights);
    calls = drawn(quarter);
    for (const TsGePoint3d& p : calls[0].points) {
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1, 1e-12);
    }
    TsGePoint3d closest;
    ASSERT_EQ(quarter.getClosestPointTo({2, 2, 0}, closest), Tesk::eOk);
    // The closest point to (2,2,0) on the unit quarter circle lies on the diagonal.
    expectNear(closest, {std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-7);
    TsDbSpline empty;
    int degree;
    bool rational, closed, periodic;
    double tol1, tol2;
    // A default spline has no NURBS data and reports eNotApplicable.
    EXPECT_EQ(
        empty.getNurbsData(degree, rational, closed, periodic, cps, knots, weights, tol1, tol2),
        Tesk::eNotApplicable);
}

TEST(TsDbEntityDrawTest, PolylinesDrawTheirSegmentsInWorldCoordinates) {
    TsDbPolyline lw;
    lw.addVertexAt(0, {0, 0}, 1);  // a half circle to the next vertex
    lw.addVertexAt(1, {2, 0});
    lw.addVertexAt(2, {2, 2});
    lw.setElevation(3);
    lw.setNormal({0, 0, -1});  // the plane's X axis is world -X: x flips, y stays
    auto calls = drawn(lw);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "pline");
    // Vertex (2,0) at elevation 3 under normal -Z maps to x = -2 and z = -3.
    expectNear(calls[0].points[1], {-2, 0, -3});
    EXPECT_EQ(lw.segType(0), TsDbPolyline::kArc);
    EXPECT_EQ(lw.segType(1), TsDbPolyline::kLine);
    // An arc segment is one whose vertex has a nonzero bulge; the last vertex of an open polyline
    // has no segment.
    EXPECT_EQ(lw.segType(2), TsDbPolyline::kEmpty) << "open: no closing segment";
    TsGeCircArc3d arc;
    ASSERT_EQ(lw.getArcSegAt(0, arc), Tesk::eOk);
    expectNear(arc.startPoint(), {0, 0, -3});
    expectNear(arc.endPoint(), {-2, 0, -3});
    // Bulge 1 from (0,0) to (2,0) is a half circle centred on the chord midpoint (1,0), which maps
    // to (-1,0,-3).
    expectNear(arc.center(), {-1, 0, -3});

    TsDb2dPolyline heavy;
    heavy.appendVertex(new TsDb2dVertex({0, 0, 0}, 1));
    heavy.appendVertex(new TsDb2dVertex({2, 0, 0}));
    heavy.appendVertex(new TsDb2dVertex({2, 2, 0}));
    heavy.setClosed(true);
    calls = drawn(heavy);
    // Unlike the lightweight polyline, which draws as one pline call, this one draws one primitive
    // per segment; closing adds the segment back to (0,0,0).
    ASSERT_EQ(calls.size(), 3u) << "arc, line, closing line";
    EXPECT_EQ(calls[0].name, "arc");
    EXPECT_NEAR(calls[0].numbers[1], kPi, 1e-12);
    EXPECT_EQ(calls[1].name, "polyline");
    expectNear(calls[2].points[1], {0, 0, 0});

    TsDb3dPolyline p3;
    for (const TsGePoint3d& p :
         {TsGePoint3d(0, 0, 0), TsGePoint3d(1, 0, 1), TsGePoint3d(1, 1, 2)}) {
        p3.appendVertex(new TsDb3dPolylineVertex(p));
    }
    auto* control = new TsDb3dPolylineVertex({9, 9, 9});
    control->setVertexType(k3dControlVertex);
    p3.appendVertex(control);
    p3.setClosed(true);
    calls = drawn(p3);
    // The control vertex is left out of the drawing, yet it is still a vertex entity for the
    // iterator.
    ASSERT_EQ(calls[0].points.size(), 4u) << "three drawn vertices and back to the first";
    expectNear(calls[0].points[3], {0, 0, 0});
    int seen = 0;
    for (TsDbVertexIterator it = p3.vertexIterator(); !it.done(); it.step()) {
        EXPECT_NE(TsDb3dPolylineVertex::cast(it.entity()), nullptr);
        ++seen;
    }
    EXPECT_EQ(seen, 4) << "the iterator walks every vertex entity";
}

TEST(TsDbEntityDrawTest, MeshesAndFacesDrawShellsAndMeshesWithEdgeVisibility) {
    TsDbFace face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, true, false, true, false);
    auto calls = drawn(face);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "shell");
    // The list gives a face's vertex count and then its indices; the four visibility flags are
    // recorded as 1, 0, 1, 0.
    EXPECT_EQ(calls[0].ints, (std::vector<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(calls[0].numbers, (std::vector<double>{1, 0, 1, 0}));

    TsDbPolyFaceMesh pface;
    for (const TsGePoint3d& p :
         {TsGePoint3d(0, 0, 0), TsGePoint3d(1, 0, 0), TsGePoint3d(1, 1, 0), TsGePoint3d(0, 1, 0)}) {
        pface.appendVertex(new TsDbPolyFaceMeshVertex(p));
    }
    pface.appendFaceRecord(new TsDbFaceRecord(1, 2, -3, 0));  // a triangle, edge 3->1 hidden
    pface.appendFaceRecord(new TsDbFaceRecord(1, 3, 4, 0));
    pface.appendFaceRecord(new TsDbFaceRecord(1, 2, 99, 0));  // names a missing vertex
    EXPECT_EQ(pface.numVertices(), 4);
    EXPECT_EQ(pface.numFaces(), 3);
    calls = drawn(pface);
    ASSERT_EQ(calls.size(), 1u);
    // The face records use 1-based indices: 1,2,-3 becomes 0,1,2 and 1,3,4 becomes 0,2,3, and the
    // record naming vertex 99 is dropped.
    EXPECT_EQ(calls[0].ints, (std::vector<int>{3, 0, 1, 2, 3, 0, 2, 3}));
    // The minus sign on 3 hides the edge from vertex 3 to 1, the 0 in the first triangle's flags.
    EXPECT_EQ(calls[0].numbers, (std::vector<double>{1, 1, 0, 1, 1, 1}));

    TsDbPolygonMesh mesh(kSimpleMesh, 2, 3);
    for (int m = 0; m < 2; ++m) {
        for (int n = 0; n < 3; ++n) {
            mesh.appendVertex(new TsDbPolygonMeshVertex({double(m), double(n), double(m * n)}));
        }
    }
    // Closing in N repeats each row's first vertex, so the 2×3 grid draws as 2 rows of 4.
    mesh.setNClosed(true);
    calls = drawn(mesh);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ints, (std::vector<int>{2, 4})) << "the first column repeated";
    expectNear(calls[0].points[3], {0, 0, 0});
    // Row 1 starts at index 4, so index 6 is its third vertex (1,2,1·2).
    expectNear(calls[0].points[6], {1, 2, 2});
    mesh.setMSize(5);
    // An M size of 5 needs 15 vertices, but only 6 exist.
    EXPECT_TRUE(drawn(mesh).empty()) << "a grid whose size disagrees with its vertices";
}

TEST(TsDbEntityDrawTest, PointsTextAndCustomEntitiesDrawAsThemselves) {
    TsDbPoint point({1, 2, 3});
    auto calls = drawn(point);
    ASSERT_EQ(calls.size(), 1u);
    expectNear(calls[0].points[0], {1, 2, 3});
    TsDbText text({0, 0, 0}, "label", 2.5);
    calls = drawn(text);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "text");
    EXPECT_EQ(calls[0].text, "label");

    TsDbCustomEntity custom(
        [](TsGiWorldDraw* d) {
            d->geometry().circle({0, 0, 0}, 1, {0, 0, 1});
            return false;  // asks for a viewport drawing too
        },
        [](TsGiViewportDraw*) {});
    custom.transformBy(TsGeMatrix3d::translation({5, 0, 0}));
    RecordingDraw draw;
    // The world callback returns false, and worldDraw passes that back.
    EXPECT_FALSE(custom.worldDraw(&draw));
    ASSERT_EQ(draw.calls().size(), 1u);
    // The translation applied to the entity reaches what the callback draws, so its circle at the
    // origin is recorded at (5,0,0).
    expectNear(draw.calls()[0].points[0], {5, 0, 0});
}

}  // namespace
