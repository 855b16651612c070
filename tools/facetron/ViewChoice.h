#ifndef FACETRON_TOOLS_FACETRON_VIEWCHOICE_H
#define FACETRON_TOOLS_FACETRON_VIEWCHOICE_H

#include <facetron/Facetron.h>

#include <string>

namespace FacetronTool {

// How a drawing looks at the bodies, as the command line gives it.
struct ViewChoice {
    // A named view, when not null.
    const Facetron::Transf3d* named = nullptr;
    // Otherwise the direction from the bodies towards the viewer (parallel), or the eye point.
    Facetron::Vector3d direction{0, 0, 0};
    Facetron::Point3d eye{0, 0, 0};
    bool perspective = false;
};

// view is a named view (top, bottom, front, back, left, right, isometric, dimetric) or
// "DX,DY,DZ"; perspective, when not empty, is "EX,EY,EZ", the eye point of a perspective view.
// Throws UsageError for text it cannot read.
ViewChoice parseView(const std::string& view, const std::string& perspective);

// The view transformation, looking at the centre of the bodies' box. Throws UsageError for an
// eye point at that centre.
Facetron::Transf3d viewTransform(const ViewChoice& choice, const Facetron::Point3d& boxCenter);

}  // namespace FacetronTool

#endif
