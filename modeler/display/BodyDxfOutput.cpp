// The one-call front ends that aim a triangulation or a hidden-line display at a DXF file.

#include "modeler/display/OutputToDxfFileCallback.h"
#include "modeler/topology/Body.h"

namespace Facetron {

void Body::triangulateDxf(const char* name, TriangulationType type, bool cache) const {
    OutputToDxfFileCallback callback(name);
    triangulate(&callback, type, cache);
    callback.close();
}

void Body::hideDisplayDxf(const Transf3d& view, const char* name, bool inViewSpace,
                          HiddenLineDrawingImprove improve) {
    OutputToDxfFileCallback callback(name);
    hideDisplay(view, &callback, inViewSpace, improve);
    callback.close();
}

}  // namespace Facetron
