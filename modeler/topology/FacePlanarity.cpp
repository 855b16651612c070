#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

double Face::area() const {
    return evaluatePlane();
}

bool Face::isPlanar(double tol) const {
    const Plane& pl = plane();
    if (!pl.isValid()) {
        return false;
    }
    // plane() has walked the loop already, so it closes and every vertex is there.
    const int n = checkedLoopLength(edgeLoop_);
    const Edge* e = edgeLoop_;
    for (int i = 0; i < n; ++i, e = e->next()) {
        if (pl.dist(e->vertex()->point()) > tol) {
            return false;
        }
    }
    return true;
}

}  // namespace Facetron
