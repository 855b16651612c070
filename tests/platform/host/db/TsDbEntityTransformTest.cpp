#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbSpline.h"

namespace {

constexpr double kPi = 3.141592653589793;

void expectNear(const TsGePoint3d& a, const TsGePoint3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Distance from p to the curve, by the curve's own closest-point query.
double distanceTo(const TsDbCurve& c, const TsGePoint3d& p) {
    TsGePoint3d q;
    EXPECT_EQ(c.getClosestPointTo(p, q), Tesk::eOk);
    return q.distanceTo(p);
}

// A rigid motion with a mirror, a uniform scaling, and a stretch.
const TsGeMatrix3d kMirrorMove =
    TsGeMatrix3d::translation({1, -2, 3}) * TsGeMatrix3d::rotation(0.4, TsGeVector3d(1, 2, 3)) *
    TsGeMatrix3d::mirroring(TsGePlane({0, 0, 0}, {1, 0, 0})) * TsGeMatrix3d::scaling(1.5);

TsGeMatrix3d stretch() {
    TsGeMatrix3d s = TsGeMatrix3d::rotation(0.3, TsGeVector3d::kZAxis);
    TsGeMatrix3d k;
    k.entry[0][0] = 3;
    k.entry[1][1] = 0.5;
    return k * s;
}

TEST(TsDbEntityTransformTest, ArcsAndCirclesFollowSimilaritiesPointForPoint) {
    const TsDbArc arc({1, 2, 0}, TsGeVector3d(1, 1, 1), 2, 0.3, 2.1);
    TsDbEntity* copy = nullptr;
    ASSERT_EQ(arc.getTransformedCopy(kMirrorMove, copy), Tesk::eOk);
    const TsDbArc* moved = TsDbArc::cast(copy);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->radius(), 3, 1e-12);
    EXPECT_NEAR(moved->sweepAngle(), arc.sweepAngle(), 1e-9);
    // Every point of the old arc, moved, lies on the new one; the mirror swaps the ends.
    for (int i = 0; i <= 10; ++i) {
        const TsGePoint3d p = kMirrorMove * arc.pointAtAngle(0.3 + (2.1 - 0.3) * i / 10);
        EXPECT_LT(distanceTo(*moved, p), 1e-9);
    }
    TsGePoint3d s0, e0, s1, e1;
    arc.getStartPoint(s0);
    arc.getEndPoint(e0);
    moved->getStartPoint(s1);
    moved->getEndPoint(e1);
    expectNear(kMirrorMove * s0, e1);
    expectNear(kMirrorMove * e0, s1);
    delete copy;

    // Under a stretch a circle becomes an ellipse through the stretched points.
    TsDbCircle circle({1, 1, 1}, {0, 0, 1}, 2);
    EXPECT_EQ(circle.transformBy(stretch()), Tesk::eCannotScaleNonUniformly);
    ASSERT_EQ(circle.getTransformedCopy(stretch(), copy), Tesk::eOk);
    const TsDbEllipse* ellipse = TsDbEllipse::cast(copy);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_TRUE(ellipse->isClosed());
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12;
        const TsGePoint3d p =
            stretch() * (TsGePoint3d(1, 1, 1) + TsGeVector3d(std::cos(a), std::sin(a), 0) * 2);
        EXPECT_LT(distanceTo(*ellipse, p), 1e-7);
    }
    // Semi-axes of the image of a circle of radius 2 under diag(3, 0.5) after a rotation.
    EXPECT_NEAR(ellipse->majorAxis().length(), 6, 1e-9);
    EXPECT_NEAR(ellipse->radiusRatio(), 1.0 / 6, 1e-9);
    delete copy;
}

TEST(TsDbEntityTransformTest, EllipsesSplinesAndLinesTakeAnyAffineTransform) {
    TsDbEllipse ellipse({0, 0, 0}, {0, 0, 1}, {2, 1, 0}, 0.4, 0.5, 4);
    std::vector<TsGePoint3d> before;
    for (int i = 0; i <= 8; ++i) {
        before.push_back(ellipse.pointAtParam(0.5 + 3.5 * i / 8));
    }
    ASSERT_EQ(ellipse.transformBy(stretch()), Tesk::eOk);
    for (const TsGePoint3d& p : before) {
        EXPECT_LT(distanceTo(ellipse, stretch() * p), 1e-7);
    }
    TsGePoint3d start;
    ellipse.getStartPoint(start);
    expectNear(start, stretch() * before.front(), 1e-9);

    TsArray<TsGePoint3d> cps;
    for (const TsGePoint3d& p :
         {TsGePoint3d(0, 0, 0), TsGePoint3d(1, 2, 0), TsGePoint3d(3, 2, 1), TsGePoint3d(4, 0, 0)}) {
        cps.append(p);
    }
    TsArray<double> knots;
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) {
        knots.append(k);
    }
    TsDbSpline spline(3, cps, knots, TsArray<double>());
    const TsGePoint3d mid = spline.pointAtParam(0.37);
    spline.transformBy(kMirrorMove);
    expectNear(spline.pointAtParam(0.37), kMirrorMove * mid);

    TsDbLine line({0, 0, 0}, {1, 0, 0});
    line.setThickness(2);
    line.transformBy(TsGeMatrix3d::scaling(3));
    EXPECT_NEAR(line.thickness(), 6, 1e-12);
    expectNear(line.endPoint(), {3, 0, 0});
}

TEST(TsDbEntityTransformTest, LightweightPolylinesExplodeIntoLinesAndArcsOnTheirPath) {
    TsDbPolyline pl;
    pl.addVertexAt(0, {0, 0}, std::tan(kPi / 8));  // a quarter circle
    pl.addVertexAt(1, {2, 0}, -1);                 // a clockwise half circle
    pl.addVertexAt(2, {4, 0});
    pl.addVertexAt(3, {4, 0});  // coincident: gives nothing
    pl.setClosed(true);
    pl.setNormal({0, 1, 1});
    pl.setElevation(2);
    TsArray<TsDbEntity*> pieces;
    ASSERT_EQ(pl.explode(pieces), Tesk::eOk);
    ASSERT_EQ(pieces.length(), 3);
    const TsDbArc* quarter = TsDbArc::cast(pieces[0]);
    const TsDbArc* half = TsDbArc::cast(pieces[1]);
    const TsDbLine* closing = TsDbLine::cast(pieces[2]);
    ASSERT_TRUE(quarter && half && closing);
    EXPECT_NEAR(quarter->sweepAngle(), kPi / 2, 1e-9);
    EXPECT_NEAR(half->sweepAngle(), kPi, 1e-9);
    EXPECT_NEAR(quarter->radius(), std::sqrt(2.0), 1e-9);
    // The pieces chain from vertex to vertex in world coordinates (a clockwise arc runs from
    // its end to its start as a counter-clockwise one).
    TsGePoint3d v0, v1, v2, s, e;
    pl.getPointAt(0, v0);
    pl.getPointAt(1, v1);
    pl.getPointAt(2, v2);
    quarter->getStartPoint(s);
    quarter->getEndPoint(e);
    expectNear(s, v0);
    expectNear(e, v1);
    half->getStartPoint(s);
    half->getEndPoint(e);
    expectNear(s, v2);
    expectNear(e, v1);
    expectNear(closing->startPoint(), v2);
    expectNear(closing->endPoint(), v0);
    // The clockwise half circle bulges to the left of its chord from v1 to v2, seen from the
    // normal: its midpoint is the chord's midpoint plus the radius along normal x chord.
    const TsGeVector3d chord = (v2 - v1).normal();
    const TsGePoint3d midArc = half->pointAtAngle(half->startAngle() + kPi / 2);
    const TsGePoint3d expected = v1 + (v2 - v1) / 2 + pl.normal().crossProduct(chord) * 1.0;
    expectNear(midArc, expected);
    for (TsDbEntity* e2 : pieces) {
        delete e2;
    }
    pieces.removeAll();

    // Transforming the polyline moves every exploded piece the same way.
    TsDbPolyline moved(pl);
    ASSERT_EQ(moved.transformBy(kMirrorMove), Tesk::eOk);
    TsArray<TsDbEntity*> after;
    moved.explode(after);
    pl.explode(pieces);
    ASSERT_EQ(after.length(), pieces.length());
    for (int i = 0; i < pieces.length(); ++i) {
        // Points of each old piece, moved, lie on the new piece.
        const TsDbCurve* old = TsDbCurve::cast(pieces[i]);
        TsGePoint3d a, b;
        old->getStartPoint(a);
        old->getEndPoint(b);
        TsGePoint3d onMiddle;
        old->getClosestPointTo(a + (b - a) / 2 + pl.normal() * 0.5, onMiddle);
        for (const TsGePoint3d& p : {a, b, onMiddle}) {
            EXPECT_LT(distanceTo(*TsDbCurve::cast(after[i]), kMirrorMove * p), 1e-9);
        }
        delete pieces[i];
        delete after[i];
    }
    EXPECT_EQ(moved.transformBy(stretch()), Tesk::eCannotScaleNonUniformly);
}

TEST(TsDbEntityTransformTest, HeavyPolylinesConvertToLightweightOnes) {
    TsDb2dPolyline heavy;
    heavy.appendVertex(new TsDb2dVertex({0, 0, 1}, 0.5, 0.1, 0.2));
    auto* fit = new TsDb2dVertex({1, 0, 1});
    fit->setVertexType(k2dCurveFitVertex);
    heavy.appendVertex(fit);
    heavy.appendVertex(new TsDb2dVertex({1, 1, 1}));
    heavy.setElevation(1);
    heavy.setNormal({1, 0, 0});
    heavy.setClosed(true);
    heavy.setPolyType(k2dFitCurvePoly);
    heavy.setThickness(4);
    TsDbPolyline light;
    TsDbEntity* source = &heavy;
    ASSERT_EQ(light.convertFrom(source, false), Tesk::eOk);
    EXPECT_EQ(light.numVerts(), 3u);
    EXPECT_TRUE(light.isClosed());
    EXPECT_EQ(light.elevation(), 1);
    EXPECT_EQ(light.thickness(), 4);
    double bulge, sw, ew;
    light.getBulgeAt(0, bulge);
    light.getWidthsAt(0, sw, ew);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(ew, 0.2);
    TsGePoint3d a, b;
    light.getPointAt(2, a);
    b = heavy.vertexPosition(*TsDb2dVertex::cast(heavy.vertexIterator().entity()));
    expectNear(b, heavy.ecs() * TsGePoint3d(0, 0, 1));
    expectNear(a, heavy.ecs() * TsGePoint3d(1, 1, 1));

    heavy.setPolyType(k2dCubicSplinePoly);
    EXPECT_EQ(light.convertFrom(source, false), Tesk::eNotApplicable);
    TsDbLine line;
    TsDbEntity* notPolyline = &line;
    EXPECT_EQ(light.convertFrom(notPolyline, false), Tesk::eNotThatKindOfClass);
}

}  // namespace
