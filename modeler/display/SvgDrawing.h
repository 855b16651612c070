#ifndef FACETRON_DISPLAY_SVGDRAWING_H
#define FACETRON_DISPLAY_SVGDRAWING_H

#include <string>

#include "modeler/display/OutputPolylineCallback.h"
#include "modeler/display/SvgPage.h"

namespace Facetron {

// Collects a hidden-line display (given in view space, units taken as millimetres) and writes
// it as an SVG drawing: one path per polyline with true arcs for bulges and arcs, hidden lines
// dashed in their own group painted under the visible ones, y pointing up as in the view, a
// viewBox fitted to the drawing with a margin, width and height in millimetres and a line
// width that stays the same however the drawing is scaled.
class SvgDrawing : public OutputPolylineCallback {
public:
    // marginFraction of the larger extent is left free on every side.
    explicit SvgDrawing(double marginFraction = 0.05);
    virtual ~SvgDrawing() = default;

    void outputPolyline(Edge* const* edges, const Point3d* points, const double* bulges, int count,
                        bool closed, bool visible) override;
    void outputArc(Edge* edge, const Point3d& center, double radius, double startAngle,
                   double endAngle, bool visible) override;

    // The whole SVG document.
    std::string document() const;
    // Writes the document under a temporary name and renames it. Throws eFileNameIsNull,
    // eFilePointerIsNull when the file cannot be opened, eFileWriteError.
    void write(const char* name) const;

    int visibleCount() const { return page_.visibleCount(); }
    int hiddenCount() const { return page_.hiddenCount(); }

private:
    void arcTo(std::string& path, double r, bool large, bool ccw, double x, double y) const;
    SvgPage page_;
};

}  // namespace Facetron

#endif
