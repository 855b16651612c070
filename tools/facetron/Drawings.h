#ifndef FACETRON_TOOLS_FACETRON_DRAWINGS_H
#define FACETRON_TOOLS_FACETRON_DRAWINGS_H

#include <facetron/Facetron.h>

#include <string>
#include <vector>

namespace FacetronTool {

enum class HiddenLines { kDashed, kOff };

// The centre of the box of all the bodies' vertices (the origin when there are none).
Facetron::Point3d drawingCenter(const std::vector<Facetron::Body>& bodies);

// A hidden-line drawing of the bodies seen together through view, with arcs where edges follow
// known circles, written whole or not at all as SVG or as a complete DXF drawing (chosen by
// path's extension, .svg or .dxf). Hidden lines are drawn dashed or left out. Throws ToolError
// (with the modeler's code name when the display fails).
void writeDrawing(std::vector<Facetron::Body>& bodies, const Facetron::Transf3d& view,
                  HiddenLines hidden, const std::string& path);

// True for the file names writeDrawing can write.
bool isDrawingPath(const std::string& path);

}  // namespace FacetronTool

#endif
