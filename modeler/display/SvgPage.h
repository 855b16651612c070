#ifndef FACETRON_DISPLAY_SVGPAGE_H
#define FACETRON_DISPLAY_SVGPAGE_H

#include <string>

#include "modeler/geometry/Interval2d.h"

namespace Facetron {

// Numbers for SVG path data: plenty for drawings in millimetres, and short.
std::string svgNumber(double v);
// A point of a drawing whose y points up, in SVG's coordinates, whose y points down.
std::string svgPoint(double x, double y);

// The page of a line drawing: paths in two groups, hidden lines dashed and painted under the
// visible ones, y pointing up as in the view, a viewBox fitted to the drawing's extent with a
// margin, width and height in millimetres and a line width that stays the same however the
// drawing is scaled. Whoever draws adds path data and widens the extent by the points it
// reaches.
class SvgPage {
public:
    // marginFraction of the larger extent is left free on every side.
    explicit SvgPage(double marginFraction = 0.05) : margin_(marginFraction) {}

    // Widens the extent to (x, y); points that are not finite are left out.
    void extend(double x, double y);
    // One path from its data ("M x y L ...").
    void addPath(const std::string& data, bool visible);

    // The whole SVG document.
    std::string document() const;

    int visibleCount() const { return visibleCount_; }
    int hiddenCount() const { return hiddenCount_; }

private:
    double margin_;
    std::string visible_, hidden_;
    int visibleCount_ = 0, hiddenCount_ = 0;
    Interval2d extent_;
};

}  // namespace Facetron

#endif
