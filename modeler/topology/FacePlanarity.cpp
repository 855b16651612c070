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
    // The plane may be a cached one, made before the loop was broken: a loop that does not
    // close, or an edge without a vertex, is not planar.
    const int n = checkedLoopLength(edgeLoop_);
    const Edge* e = edgeLoop_;
    if (n < 0) {
        return false;
    }
    for (int i = 0; i < n; ++i, e = e->next()) {
        if (e->vertex() == nullptr || pl.dist(e->vertex()->point()) > tol) {
            return false;
        }
    }
    return true;
}

}  // namespace Facetron
