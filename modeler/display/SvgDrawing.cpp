#include "modeler/display/SvgDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"

namespace Facetron {

namespace {

// Plenty for drawings in millimetres, and short.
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

SvgDrawing::SvgDrawing(double marginFraction) : margin_(marginFraction) {}

void SvgDrawing::extend(double x, double y) {
    if (empty_) {
        lo_[0] = hi_[0] = x;
        lo_[1] = hi_[1] = y;
        empty_ = false;
        return;
    }
    lo_[0] = std::min(lo_[0], x);
    lo_[1] = std::min(lo_[1], y);
    hi_[0] = std::max(hi_[0], x);
    hi_[1] = std::max(hi_[1], y);
}

void SvgDrawing::arcTo(std::string& path, double r, bool large, bool ccw, double x,
                       double y) const {
    // Counter-clockwise with y up is clockwise once y points down: sweep flag 0.
    path += " A " + number(r) + " " + number(r) + " 0 " + (large ? "1" : "0") + " " +
            (ccw ? "0" : "1") + " " + at(x, y);
}

void SvgDrawing::outputPolyline(Edge* const*, const Point3d* points, const double* bulges,
                                int count, bool closed, bool visible) {
    if (count < 1) {
        return;
    }
    std::string path = "<path d=\"M " + at(points[0].x, points[0].y);
    extend(points[0].x, points[0].y);
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Point3d& p = points[i];
        const Point3d& q = points[(i + 1) % count];
        const double b = bulges != nullptr ? bulges[i] : 0.0;
        const double chord = std::hypot(q.x - p.x, q.y - p.y);
        if (b == 0.0 || chord == 0.0) {
            if (closed && i + 1 == count) {
                break;
            }
            path += " L " + at(q.x, q.y);
        } else {
            const double r = chord * (1.0 + b * b) / (4.0 * std::fabs(b));
            arcTo(path, r, std::fabs(b) > 1.0, b > 0.0, q.x, q.y);
            // The arc's middle bounds the drawing where the arc bulges out.
            const double s = b * chord / 2.0;
            const double mx = (p.x + q.x) / 2.0 + s * (q.y - p.y) / chord;
            const double my = (p.y + q.y) / 2.0 - s * (q.x - p.x) / chord;
            extend(mx, my);
            if (std::fabs(b) > 1.0) {
                // More than a half circle: its whole circle's box is a fair bound.
                const double cx = mx + (r) * (((p.x + q.x) / 2.0 - mx) / std::fabs(s));
                const double cy = my + (r) * (((p.y + q.y) / 2.0 - my) / std::fabs(s));
                extend(cx - r, cy - r);
                extend(cx + r, cy + r);
            }
        }
        extend(q.x, q.y);
    }
    if (closed) {
        path += " Z";
    }
    path += "\"/>\n";
    (visible ? visible_ : hidden_) += path;
    ++(visible ? visibleCount_ : hiddenCount_);
}

void SvgDrawing::outputArc(Edge*, const Point3d& c, double radius, double startAngle,
                           double endAngle, bool visible) {
    const double r = std::fabs(radius);
    std::string path;
    if (startAngle == endAngle) {
        // Two half circles make the full one.
        path = "<path d=\"M " + at(c.x + r, c.y);
        arcTo(path, r, false, true, c.x - r, c.y);
        arcTo(path, r, false, true, c.x + r, c.y);
        path += " Z\"/>\n";
        extend(c.x - r, c.y - r);
        extend(c.x + r, c.y + r);
    } else {
        double sweep = std::fmod(endAngle - startAngle, kTwoPi);
        if (sweep <= 0.0) {
            sweep += kTwoPi;
        }
        const double x0 = c.x + r * std::cos(startAngle), y0 = c.y + r * std::sin(startAngle);
        const double x1 = c.x + r * std::cos(endAngle), y1 = c.y + r * std::sin(endAngle);
        path = "<path d=\"M " + at(x0, y0);
        arcTo(path, r, sweep > kPi, true, x1, y1);
        path += "\"/>\n";
        for (int k = 0; k <= 16; ++k) {
            const double a = startAngle + sweep * k / 16.0;
            extend(c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
    }
    (visible ? visible_ : hidden_) += path;
    ++(visible ? visibleCount_ : hiddenCount_);
}

std::string SvgDrawing::document() const {
    double x0 = 0.0, y0 = 0.0, w = 1.0, h = 1.0;
    if (!empty_) {
        const double size = std::max({hi_[0] - lo_[0], hi_[1] - lo_[1], 1e-6});
        const double m = margin_ * size;
        x0 = lo_[0] - m;
        y0 = -hi_[1] - m;
        w = std::max(hi_[0] - lo_[0], 1e-6) + 2.0 * m;
        h = std::max(hi_[1] - lo_[1], 1e-6) + 2.0 * m;
    }
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + number(w) +
         "mm\" height=\"" + number(h) + "mm\" viewBox=\"" + number(x0) + " " + number(y0) + " " +
         number(w) + " " + number(h) + "\">\n";
    s += "<style>path { vector-effect: non-scaling-stroke; }</style>\n";
    s += "<g id=\"hidden\" fill=\"none\" stroke=\"#7f7f7f\" stroke-width=\"1\" "
         "stroke-dasharray=\"6 4\" stroke-linecap=\"butt\">\n";
    s += hidden_;
    s += "</g>\n";
    s += "<g id=\"visible\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\" "
         "stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    s += visible_;
    s += "</g>\n</svg>\n";
    return s;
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
    bool failed = std::fwrite(doc.data(), 1, doc.size(), f) != doc.size();
    failed = std::fflush(f) != 0 || failed;
    failed = std::fclose(f) != 0 || failed;
    if (failed || std::rename(partName.c_str(), name) != 0) {
        std::remove(partName.c_str());
        throw eFileWriteError;
    }
}

}  // namespace Facetron
