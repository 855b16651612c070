#include "tools/occlus/HlrSvgDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbSpline.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v == 0.0 ? 0.0 : v);
    return buffer;
}

// A point of the drawing in SVG's coordinates, whose y points down.
std::string at(double x, double y) {
    return number(x) + " " + number(-y);
}

}  // namespace

HlrSvgDrawing::HlrSvgDrawing(const TsGeVector3d& viewDirection, double marginFraction)
    : mMargin(marginFraction) {
    TsGeVector3d d = viewDirection.normal();
    if (d.isZeroLength()) {
        d = TsGeVector3d::kZAxis;
    }
    // World Z stays up on the page unless we look along it; then world Y does.
    TsGeVector3d up = TsGeVector3d::kZAxis - d * d.z;
    if (up.length() < 1e-9) {
        up = TsGeVector3d::kYAxis - d * d.y;
    }
    mUp = up.normal();
    mRight = mUp.crossProduct(d).normal();
}

void HlrSvgDrawing::project(const TsGePoint3d& p, double& x, double& y) const {
    x = p.asVector().dotProduct(mRight);
    y = p.asVector().dotProduct(mUp);
}

void HlrSvgDrawing::extend(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    if (mEmpty) {
        mLow[0] = mHigh[0] = x;
        mLow[1] = mHigh[1] = y;
        mEmpty = false;
        return;
    }
    mLow[0] = std::min(mLow[0], x);
    mLow[1] = std::min(mLow[1], y);
    mHigh[0] = std::max(mHigh[0], x);
    mHigh[1] = std::max(mHigh[1], y);
}

// centre + u cos t + v sin t for t from t0 to t1, drawn as an elliptical arc of the drawing's
// plane (or as the segment it becomes when seen edge-on).
std::string HlrSvgDrawing::conic(const TsGePoint3d& centre, const TsGeVector3d& u,
                                 const TsGeVector3d& v, double t0, double t1) {
    double cx, cy, ux, uy, vx, vy;
    project(centre, cx, cy);
    project(TsGePoint3d::kOrigin + u, ux, uy);
    project(TsGePoint3d::kOrigin + v, vx, vy);
    auto pointAt = [&](double t, double& x, double& y) {
        x = cx + ux * std::cos(t) + vx * std::sin(t);
        y = cy + uy * std::cos(t) + vy * std::sin(t);
    };
    for (int k = 0; k <= 32; ++k) {
        double x, y;
        pointAt(t0 + (t1 - t0) * k / 32, x, y);
        extend(x, y);
    }
    const bool full = std::fabs(t1 - t0 - kTwoPi) < 1e-6;
    std::unique_ptr<TsDbEllipse> principal(TsDbEllipse::fromConjugate(
        TsGePoint3d(cx, cy, 0), TsGeVector3d(ux, uy, 0), TsGeVector3d(vx, vy, 0), t0, t1));
    const double size = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
    if (principal == nullptr || principal->radiusRatio() * principal->majorAxis().length() <
                                    1e-9 * std::max(size, 1e-300)) {
        // Seen edge-on: the segment between the extreme points.
        std::string path;
        double x, y;
        pointAt(t0, x, y);
        path = "M " + at(x, y);
        for (int k = 1; k <= 64; ++k) {
            pointAt(t0 + (t1 - t0) * k / 64, x, y);
            path += " L " + at(x, y);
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
    while (s1 <= s0) {
        s1 += kTwoPi;
    }
    const std::string radii = number(rx) + " " + number(ry) + " " + number(rotation) + " ";
    const TsGePoint3d a = principal->pointAtParam(s0);
    std::string path = "M " + at(a.x, a.y);
    if (full) {
        const TsGePoint3d b = principal->pointAtParam(s0 + M_PI);
        path += " A " + radii + "0 " + sweep + " " + at(b.x, b.y);
        path += " A " + radii + "0 " + sweep + " " + at(a.x, a.y) + " Z";
    } else {
        const TsGePoint3d b = principal->pointAtParam(s1);
        path += " A " + radii + (s1 - s0 > M_PI ? "1 " : "0 ") + sweep + " " + at(b.x, b.y);
    }
    return path;
}

bool HlrSvgDrawing::add(const TsDbEntity* entity, bool hidden) {
    std::string path;
    if (const TsDbLine* line = TsDbLine::cast(entity)) {
        double x0, y0, x1, y1;
        project(line->startPoint(), x0, y0);
        project(line->endPoint(), x1, y1);
        extend(x0, y0);
        extend(x1, y1);
        path = "M " + at(x0, y0) + " L " + at(x1, y1);
    } else if (const TsDbPoint* point = TsDbPoint::cast(entity)) {
        double x, y;
        project(point->position(), x, y);
        extend(x, y);
        path = "M " + at(x, y) + " L " + at(x, y);
    } else if (const TsDbCircle* circle = TsDbCircle::cast(entity)) {
        const TsGeVector3d n = circle->normal();
        const TsGeVector3d u = n.perpVector() * circle->radius();
        path = conic(circle->center(), u, n.crossProduct(u), 0, kTwoPi);
    } else if (const TsDbArc* arc = TsDbArc::cast(entity)) {
        const TsGeVector3d n = arc->normal();
        const TsGeVector3d u = n.perpVector() * arc->radius();
        path = conic(arc->center(), u, n.crossProduct(u), arc->startAngle(),
                     arc->startAngle() + arc->sweepAngle());
    } else if (const TsDbEllipse* ellipse = TsDbEllipse::cast(entity)) {
        double t1 = ellipse->endParam();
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
            extend(x, y);
            path += (k == 0 ? "M " : " L ") + at(x, y);
        }
    } else {
        return false;
    }
    (hidden ? mHidden : mVisible) += "<path d=\"" + path + "\"/>\n";
    ++(hidden ? mHiddenCount : mVisibleCount);
    return true;
}

std::string HlrSvgDrawing::document() const {
    double x0 = 0.0, y0 = 0.0, w = 1.0, h = 1.0;
    if (!mEmpty) {
        const double size = std::max({mHigh[0] - mLow[0], mHigh[1] - mLow[1], 1e-6});
        const double m = mMargin * size;
        x0 = mLow[0] - m;
        y0 = -mHigh[1] - m;
        w = std::max(mHigh[0] - mLow[0], 1e-6) + 2.0 * m;
        h = std::max(mHigh[1] - mLow[1], 1e-6) + 2.0 * m;
    }
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + number(w) +
         "mm\" height=\"" + number(h) + "mm\" viewBox=\"" + number(x0) + " " + number(y0) + " " +
         number(w) + " " + number(h) + "\">\n";
    s += "<style>path { vector-effect: non-scaling-stroke; }</style>\n";
    s += "<g id=\"hidden\" fill=\"none\" stroke=\"#7f7f7f\" stroke-width=\"1\" "
         "stroke-dasharray=\"6 4\" stroke-linecap=\"butt\">\n";
    s += mHidden;
    s += "</g>\n";
    s += "<g id=\"visible\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\" "
         "stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    s += mVisible;
    s += "</g>\n</svg>\n";
    return s;
}
