#ifndef FACETRON_DISPLAY_OUTPUTPOLYLINECALLBACK_H
#define FACETRON_DISPLAY_OUTPUTPOLYLINECALLBACK_H

namespace Facetron {

class Edge;
struct Point3d;

// Receives the lines of a hidden-line display.
class OutputPolylineCallback {
public:
    OutputPolylineCallback() = default;
    OutputPolylineCallback(const OutputPolylineCallback&) = default;
    OutputPolylineCallback& operator=(const OutputPolylineCallback&) = default;

    // count points; segment i runs from point i to point i + 1 (to point 0 for the last one of
    // a closed polyline) along edges[i] with bulges[i] (0 straight, else the tangent of a
    // quarter of the included angle, positive counter-clockwise in the view's XY plane). The
    // whole polyline is visible or hidden.
    virtual void outputPolyline(Edge* const* edges, const Point3d* points, const double* bulges,
                                int count, bool closed, bool visible) = 0;
    // The arc counter-clockwise from startAngle to endAngle (radians from the view's X axis),
    // or the full circle when both angles are 0.
    virtual void outputArc(Edge* edge, const Point3d& center, double radius, double startAngle,
                           double endAngle, bool visible) = 0;

protected:
    // Callers own their callbacks; nothing deletes one through this base.
    ~OutputPolylineCallback() = default;
};

}  // namespace Facetron

#endif
