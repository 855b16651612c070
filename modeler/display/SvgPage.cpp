/*
 * Formats coordinates for SVG path data and assembles SvgPage's document. extend and addPath only
 * accumulate, in any order; document() reads that state, fitting the viewBox to the extent and
 * writing the hidden group before the visible one so that visible lines paint over the dashed
 * ones.
 */
#include "modeler/display/SvgPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Facetron {

std::string svgNumber(double v) {
    char buffer[32];
    // Mapping −0.0 to 0.0 avoids "-0"; %.10g keeps ten significant digits and drops trailing
    // zeros, so 12.5 stays "12.5".
    std::snprintf(buffer, sizeof buffer, "%.10g", v == 0.0 ? 0.0 : v);
    return buffer;
}

std::string svgPoint(double x, double y) {
    return svgNumber(x) + " " + svgNumber(-y);
}

void SvgPage::extend(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    extent_ += Point2d(x, y);
}

void SvgPage::addPath(const std::string& data, bool visible) {
    (visible ? visible_ : hidden_) += "<path d=\"" + data + "\"/>\n";
    ++(visible ? visibleCount_ : hiddenCount_);
}

std::string SvgPage::document() const {
    // With nothing drawn, the viewBox is the unit square at the origin.
    double x0 = 0.0, y0 = 0.0, w = 1.0, h = 1.0;
    if (!extent_.isNull()) {
        const Point2d& lo = extent_.lower;
        const Point2d& hi = extent_.upper;
        // The floor keeps width and margin above 0 for a single point. An extent from (0,0) to
        // (100,50) with margin 0.05 gives m 5 and viewBox −5 −55 110 60.
        const double size = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6});
        const double m = margin_ * size;
        x0 = lo.x - m;
        y0 = -hi.y - m;
        w = std::max(hi.x - lo.x, 1e-6) + 2.0 * m;
        h = std::max(hi.y - lo.y, 1e-6) + 2.0 * m;
    }
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + svgNumber(w) +
         "mm\" height=\"" + svgNumber(h) + "mm\" viewBox=\"" + svgNumber(x0) + " " + svgNumber(y0) +
         " " + svgNumber(w) + " " + svgNumber(h) + "\">\n";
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

}  // namespace Facetron
