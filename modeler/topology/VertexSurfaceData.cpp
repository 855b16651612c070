/*
 * Applies a transformation to the cached normal in place.
 */
#include "modeler/topology/VertexSurfaceData.h"

#include "modeler/geometry/Transf3d.h"

namespace Facetron {

void VertexSurfaceData::transform(const Transf3d& t) {
    normal_ = t * normal_;
}

}  // namespace Facetron
