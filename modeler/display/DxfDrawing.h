#ifndef FACETRON_DISPLAY_DXFDRAWING_H
#define FACETRON_DISPLAY_DXFDRAWING_H

#include <string>

#include "modeler/display/OutputToDxfFileCallback.h"
#include "modeler/geometry/Interval2d.h"

namespace Facetron {

// A complete DXF drawing of a hidden-line display, for any DXF viewer: a HEADER with the units
// (millimetres) and extents, TABLES with the linetypes CONTINUOUS and HIDDEN and the layers
// FACETRON_VISIBLE (continuous, white) and FACETRON_HIDDEN (dashed, grey), and the entities,
// whose lines take their layer's colour and linetype. The entities are gathered in a scratch
// file; close() writes the drawing under a temporary name and renames it, so that a failed
// drawing never leaves a half-written file behind.
class DxfDrawing : public OutputToDxfFileCallback {
public:
    // Throws eFileNameIsNull, eFilePointerIsNull when no scratch file can be made.
    explicit DxfDrawing(const char* name);
    // Without close() nothing is written.
    ~DxfDrawing() override;

    // Writes the drawing. Throws eFilePointerIsNull when the file cannot be opened,
    // eFileWriteError when it cannot be written.
    void close() override;

    void outputPolyline(Edge* const* edges, const Point3d* points, const double* bulges, int count,
                        bool closed, bool visible) override;
    void outputArc(Edge* edge, const Point3d& center, double radius, double startAngle,
                   double endAngle, bool visible) override;

private:
    std::string name_;
    Interval2d extent_;
};

}  // namespace Facetron

#endif
