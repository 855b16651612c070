/*
 * Turns the polylines and arcs passed to the output callback into SVG path data and hands each
 * path, with every point it reaches, to an SvgPage that keeps both groups and the extent. Both
 * drawing methods build their strings with svgPoint, which flips y, and with arcTo. document()
 * fits the viewBox only to what has been drawn so far, so it and write belong after the last
 * drawing call.
 */
#include "modeler/display/SvgDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"

namespace Facetron {

SvgDrawing::SvgDrawing(double marginFraction) : page_(marginFraction) {}

// Both radii are r and the rotation is 0 because every arc drawn is circular; large picks the arc
// of more than half a turn.
void SvgDrawing::arcTo(std::string& path, double r, bool large, bool ccw, double x,
                       double y) const {
    // Counter-clockwise with y up is clockwise once y points down: sweep flag 0.
    path += " A " + svgNumber(r) + " " + svgNumber(r) + " 0 " + (large ? "1" : "0") + " " +
            (ccw ? "0" : "1") + " " + svgPoint(x, y);
}

void SvgDrawing::outputPolyline(Edge* const*, const Point3d* points, const double* bulges,
                                int count, bool closed, bool visible) {
    if (count < 1) {
        return;
    }
    std::string path = "M " + svgPoint(points[0].x, points[0].y);
    page_.extend(points[0].x, points[0].y);
    // A closed polyline has one more segment, from the last point back to the first, hence the
    // modulo below.
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Point3d& p = points[i];
        const Point3d& q = points[(i + 1) % count];
        const double b = bulges != nullptr ? bulges[i] : 0.0;
        const double chord = std::hypot(q.x - p.x, q.y - p.y);
        // A zero chord would give radius 0, so it is drawn straight. A straight closing segment is
        // left to Z: a closed triangle draws two L commands and then Z.
        if (b == 0.0 || chord == 0.0) {
            if (closed && i + 1 == count) {
                break;
            }
            path += " L " + svgPoint(q.x, q.y);
        } else {
            // The bulge b gives the sagitta b·chord/2, so r = chord(1+b²)/(4|b|); chord 2 and b 1
            // give r 1, a half circle, and |b| above 1 means more than half.
            const double r = chord * (1.0 + b * b) / (4.0 * std::fabs(b));
            arcTo(path, r, std::fabs(b) > 1.0, b > 0.0, q.x, q.y);
            // The arc's middle bounds the drawing where the arc bulges out.
            const double s = b * chord / 2.0;
            // The unit normal to the right of p→q moves the chord midpoint by the sagitta: p
            // (0,0), q (2,0) and b 1 give the middle (1, -1).
            const double mx = (p.x + q.x) / 2.0 + s * (q.y - p.y) / chord;
            const double my = (p.y + q.y) / 2.0 - s * (q.x - p.x) / chord;
            page_.extend(mx, my);
            if (std::fabs(b) > 1.0) {
                // More than a half circle: its whole circle's box is a fair bound.
                const double cx = mx + (r) * (((p.x + q.x) / 2.0 - mx) / std::fabs(s));
                const double cy = my + (r) * (((p.y + q.y) / 2.0 - my) / std::fabs(s));
                page_.extend(cx - r, cy - r);
                page_.extend(cx + r, cy + r);
            }
        }
        page_.extend(q.x, q.y);
    }
    if (closed) {
        path += " Z";
    }
    page_.addPath(path, visible);
}

void SvgDrawing::outputArc(Edge*, const Point3d& c, double radius, double startAngle,
                           double endAngle, bool visible) {
    const double r = std::fabs(radius);
    std::string path;
    // Equal angles mean the full circle; a single SVG arc whose two ends coincide draws nothing.
    if (startAngle == endAngle) {
        // Two half circles make the full one.
        path = "M " + svgPoint(c.x + r, c.y);
        arcTo(path, r, false, true, c.x - r, c.y);
        arcTo(path, r, false, true, c.x + r, c.y);
        path += " Z";
        page_.extend(c.x - r, c.y - r);
        page_.extend(c.x + r, c.y + r);
    } else {
        // The sweep lies in (0, 2π]: start 3π/2 and end π/2 give fmod −π, then π.
        double sweep = std::fmod(endAngle - startAngle, kTwoPi);
        if (sweep <= 0.0) {
            sweep += kTwoPi;
        }
        const double x0 = c.x + r * std::cos(startAngle), y0 = c.y + r * std::sin(startAngle);
        const double x1 = c.x + r * std::cos(endAngle), y1 = c.y + r * std::sin(endAngle);
        path = "M " + svgPoint(x0, y0);
        arcTo(path, r, sweep > kPi, true, x1, y1);
        for (int k = 0; k <= 16; ++k) {
            const double a = startAngle + sweep * k / 16.0;
            page_.extend(c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
    }
    page_.addPath(path, visible);
}

std::string SvgDrawing::document() const {
    return page_.document();
}

void SvgDrawing::write(const char* name) const {
    if (name == nullptr) {
        throw eFileNameIsNull;
    }
    const std::string partName = std::string(name) + ".part";
    std::FILE* f = std::fopen(partName.c_str(), "w");
    if (f == nullptr) {
        throw eFilePointerIsNull;
    }
    const std::string doc = document();
    // Each step runs even after an earlier failure, so the file is always closed.
    bool failed = std::fwrite(doc.data(), 1, doc.size(), f) != doc.size();
    failed = std::fflush(f) != 0 || failed;
    failed = std::fclose(f) != 0 || failed;
    // On any failure the part file is removed before throwing.
    if (failed || std::rename(partName.c_str(), name) != 0) {
        std::remove(partName.c_str());
        throw eFileWriteError;
    }
}

}  // namespace Facetron
