#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Cosines above this make two faces coplanar.
constexpr double kCoplanarCosine = 0.9999999999;

bool runsSameWay(const Edge* r, const Edge* p) {
    if (r->vertex() == p->vertex()) {
        return true;
    }
    const Point3d& rs = r->vertex()->point();
    return rs.distSqrd(p->vertex()->point()) < rs.distSqrd(p->next()->vertex()->point());
}

}  // namespace

unsigned BooleanEngine::classifyLoopAt(const Edge* p) const {
    const Face* const f = p->face();
    const Vector3d nf = f->plane().normal;
    const bool firstOperand = f->isFlagOn(kFaceOfFirstOperand);
    // Of the other operand's faces along p, the one that turns least away from f (its normal
    // oriented as seen from p's direction) bounds the region next to p's loop.
    double best = -1e30;
    Vector3d ng;
    bool found = false;
    for (const Edge* r = p->partner(); r != p; r = r->partner()) {
        if (r->isFlagOff(kEdgeOnIntersection)) {
            throwInternal(InternalCode::kRingEdgeOffIntersection, "classify by ring");
        }
        const Face* const g = r->face();
        if (g->isFlagOn(kFaceOfFirstOperand) == firstOperand) {
            continue;
        }
        const Vector3d n = g->plane().normal;
        double e = nf % n;
        if (!runsSameWay(r, p)) {
            e = -e;
        }
        if (e > best) {
            best = e;
            ng = n;
            found = true;
        }
    }
    if (!found) {
        throwInternal(InternalCode::kRingWithoutOtherOperand, "classify by ring");
    }
    if (best <= kCoplanarCosine) {
        const Vector3d dir = p->next()->vertex()->point() - p->vertex()->point();
        // nf x dir points from p into the loop's face.
        return (nf * dir) % ng > 0.0 ? kEdgeOutside : kEdgeInside;
    }
    return nf % ng > 0.0 ? kEdgeOnSame : kEdgeOnOpposite;
}

}  // namespace Facetron
