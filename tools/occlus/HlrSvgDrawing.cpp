/*
 * Turns hidden-line result entities into SVG path data on an SvgPage. The constructor fixes a
 * right and an up axis across the view direction, and project() keeps only each point's
 * coordinates along them. add() picks the path by entity type: lines and points directly, circles,
 * arcs and ellipses through conic(), and splines as 64 chords. Each path's points extend the page
 * before addPath() stores the path as visible or hidden.
 */
#include "tools/occlus/HlrSvgDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "modeler/display/SvgPage.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbSpline.h"

using Facetron::svgNumber;
using Facetron::svgPoint;

namespace {

// A full turn, used to detect whole ellipses and to unwrap end parameters.
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

HlrSvgDrawing::HlrSvgDrawing(const TsGeVector3d& viewDirection, double marginFraction)
    : mPage(marginFraction) {
    TsGeVector3d d = viewDirection.normal();
    // A null view direction falls back to looking along Z.
    if (d.isZeroLength()) {
        d = TsGeVector3d::kZAxis;
    }
    // World Z stays up on the page unless we look along it; then world Y does.
    TsGeVector3d up = TsGeVector3d::kZAxis - d * d.z;
    // When looking along Z, e.g. d = (0,0,1), Z minus its own component is null, so the part of Y
    // across d serves as up.
    if (up.length() < 1e-9) {
        up = TsGeVector3d::kYAxis - d * d.y;
    }
    mUp = up.normal();
    // For d = (0,0,1) this gives up (0,1,0) and right (0,1,0)×(0,0,1) = (1,0,0), so X runs
    // rightwards and Y upwards.
    mRight = mUp.crossProduct(d).normal();
}

void HlrSvgDrawing::project(const TsGePoint3d& p, double& x, double& y) const {
    x = p.asVector().dotProduct(mRight);
    y = p.asVector().dotProduct(mUp);
}

// centre + u cos t + v sin t for t from t0 to t1, drawn as an elliptical arc of the drawing's
// plane (or as the segment it becomes when seen edge-on).
std::string HlrSvgDrawing::conic(const TsGePoint3d& centre, const TsGeVector3d& u,
                                 const TsGeVector3d& v, double t0, double t1) {
    double cx, cy, ux, uy, vx, vy;
    project(centre, cx, cy);
    // u and v are directions, so they are projected as offsets from the origin; the projection is
    // linear, so this equals projecting the vectors themselves.
    project(TsGePoint3d::kOrigin + u, ux, uy);
    project(TsGePoint3d::kOrigin + v, vx, vy);
    auto pointAt = [&](double t, double& x, double& y) {
        x = cx + ux * std::cos(t) + vx * std::sin(t);
        y = cy + uy * std::cos(t) + vy * std::sin(t);
    };
    // 33 samples extend the page, so a partial arc's bounds include its bulge and not just its
    // ends.
    for (int k = 0; k <= 32; ++k) {
        double x, y;
        pointAt(t0 + (t1 - t0) * k / 32, x, y);
        mPage.extend(x, y);
    }
    const bool full = std::fabs(t1 - t0 - kTwoPi) < 1e-6;
    std::unique_ptr<TsDbEllipse> principal(TsDbEllipse::fromConjugate(
        TsGePoint3d(cx, cy, 0), TsGeVector3d(ux, uy, 0), TsGeVector3d(vx, vy, 0), t0, t1));
    const double size = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
    // A minor radius below 1e-9 of the longer projected vector counts as edge-on. The 1e-300 floor
    // keeps a zero size from turning the test into 0 < 0.
    if (principal == nullptr || principal->radiusRatio() * principal->majorAxis().length() <
                                    1e-9 * std::max(size, 1e-300)) {
        // Seen edge-on: the segment between the extreme points.
        std::string path;
        double x, y;
        pointAt(t0, x, y);
        path = "M " + svgPoint(x, y);
        // 64 chords along the parametrisation trace the flattened conic as a polyline over its
        // segment.
        for (int k = 1; k <= 64; ++k) {
            pointAt(t0 + (t1 - t0) * k / 64, x, y);
            path += " L " + svgPoint(x, y);
        }
        return path;
    }
    const TsGeVector3d major = principal->majorAxis();
    const double rx = major.length();
    const double ry = rx * principal->radiusRatio();
    // The axis turned as it appears with y pointing down.
    const double rotation = std::atan2(-major.y, major.x) * 180.0 / M_PI;
    // Counter-clockwise with y up is clockwise once y points down: sweep flag 0.
    const char* sweep = principal->normal().z > 0 ? "0" : "1";
    const double s0 = principal->startParam();
    double s1 = principal->endParam();
    // Unwrapped so s1 > s0; e.g. s0 = 5 and s1 = 1 become 5 and 1 + 2π ≈ 7.28.
    while (s1 <= s0) {
        s1 += kTwoPi;
    }
    const std::string radii = svgNumber(rx) + " " + svgNumber(ry) + " " + svgNumber(rotation) + " ";
    const TsGePoint3d a = principal->pointAtParam(s0);
    std::string path = "M " + svgPoint(a.x, a.y);
    // A whole ellipse takes two half arcs, because an SVG arc that ends where it starts is not
    // drawn.
    if (full) {
        const TsGePoint3d b = principal->pointAtParam(s0 + M_PI);
        path += " A " + radii + "0 " + sweep + " " + svgPoint(b.x, b.y);
        path += " A " + radii + "0 " + sweep + " " + svgPoint(a.x, a.y) + " Z";
    } else {
        const TsGePoint3d b = principal->pointAtParam(s1);
        // The large-arc flag is 1 for sweeps over π, e.g. an arc from 0 to 4 radians.
        path += " A " + radii + (s1 - s0 > M_PI ? "1 " : "0 ") + sweep + " " + svgPoint(b.x, b.y);
    }
    return path;
}

bool HlrSvgDrawing::add(const TsDbEntity* entity, bool hidden) {
    std::string path;
    if (const TsDbLine* line = TsDbLine::cast(entity)) {
        double x0, y0, x1, y1;
        project(line->startPoint(), x0, y0);
        project(line->endPoint(), x1, y1);
        mPage.extend(x0, y0);
        mPage.extend(x1, y1);
        path = "M " + svgPoint(x0, y0) + " L " + svgPoint(x1, y1);
    } else if (const TsDbPoint* point = TsDbPoint::cast(entity)) {
        double x, y;
        project(point->position(), x, y);
        mPage.extend(x, y);
        path = "M " + svgPoint(x, y) + " L " + svgPoint(x, y);
    } else if (const TsDbCircle* circle = TsDbCircle::cast(entity)) {
        const TsGeVector3d n = circle->normal();
        // u and n×u are perpendicular vectors in the circle's plane, and they serve as conic's two
        // axes.
        const TsGeVector3d u = n.perpVector() * circle->radius();
        path = conic(circle->center(), u, n.crossProduct(u), 0, kTwoPi);
    } else if (const TsDbArc* arc = TsDbArc::cast(entity)) {
        const TsGeVector3d n = arc->normal();
        const TsGeVector3d u = n.perpVector() * arc->radius();
        path = conic(arc->center(), u, n.crossProduct(u), arc->startAngle(),
                     arc->startAngle() + arc->sweepAngle());
    } else if (const TsDbEllipse* ellipse = TsDbEllipse::cast(entity)) {
        double t1 = ellipse->endParam();
        // The end parameter is unwrapped past the start, so conic always runs forwards.
        while (t1 <= ellipse->startParam()) {
            t1 += kTwoPi;
        }
        path = conic(ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(),
                     ellipse->startParam(), t1);
    } else if (const TsDbSpline* spline = TsDbSpline::cast(entity)) {
        if (!spline->isValidNurbs()) {
            return false;
        }
        const double t0 = spline->startParam(), t1 = spline->endParam();
        for (int k = 0; k <= 64; ++k) {
            double x, y;
            project(spline->pointAtParam(t0 + (t1 - t0) * k / 64), x, y);
            mPage.extend(x, y);
            path += (k == 0 ? "M " : " L ") + svgPoint(x, y);
        }
    } else {
        return false;
    }
    // The second argument marks a path visible, so hidden ones pass false.
    mPage.addPath(path, !hidden);
    return true;
}
