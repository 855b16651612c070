#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/RayCastClassification.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"

namespace Facetron {

BooleanEngine::PointLocation BooleanEngine::pointInOperand(const Point3d& q, int y) const {
    const Body& body = *operands_[y];
    const PointLocation outside = body.isNegated() ? kPointInside : kPointOutside;
    for (int k = 0; k < 3; ++k) {
        if (q[k] < commonBox_.lower[k] || q[k] > commonBox_.upper[k]) {
            return outside;
        }
    }
    // A face being cut is tested as the region it had before the cut.
    const RayCastAnswer answer = castRays(q, body.interval(), true, [&](auto&& visit) {
        for (Face* f : faces_[y]) {
            if (!visit(f)) {
                return;
            }
        }
    });
    switch (answer.kind) {
        case RayCastAnswer::kNoFaceHit:
            return outside;
        case RayCastAnswer::kInside:
            return kPointInside;
        case RayCastAnswer::kOutside:
            return kPointOutside;
        case RayCastAnswer::kOnBoundary:
            return kPointOnBoundary;
        case RayCastAnswer::kUndecided:
            break;
    }
    return kPointUndecided;
}

}  // namespace Facetron
