#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/RayFaceIntersection.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/RayBodyIntersection.h"

namespace Facetron {

namespace {

constexpr int kRayAttempts = 20;

}  // namespace

BooleanEngine::PointLocation BooleanEngine::pointInOperand(const Point3d& q, int y) const {
    const Body& body = *operands_[y];
    const PointLocation outside = body.isNegated() ? kPointInside : kPointOutside;
    for (int k = 0; k < 3; ++k) {
        if (q[k] < commonBox_.lower[k] || q[k] > commonBox_.upper[k]) {
            return outside;
        }
    }
    const Interval3d& box = body.interval();
    for (int attempt = 0; attempt < kRayAttempts; ++attempt) {
        const Vector3d dir = Vector3d::random();
        const Interval3d clip = box * Line3d(q, dir);
        double nearest = kMaxReal;
        const Face* hit = nullptr;
        bool degenerate = false;
        for (Face* f : faces_[y]) {
            const RayFaceHit met = rayFaceTest(q, dir, f, clip, gEpsAbs, nearest, true);
            if (met.undecided) {
                degenerate = true;
                break;
            }
            switch (met.kind) {
                case eRayMisses:
                    break;
                case eRayStartsOnVertex:
                case eRayStartsOnEdge:
                case eRayStartsOnFace:
                    return kPointOnBoundary;
                case eRayHitsFace:
                    nearest = met.distance;
                    hit = f;
                    break;
                default:
                    degenerate = true;
                    break;
            }
            if (degenerate) {
                break;
            }
        }
        if (degenerate) {
            continue;
        }
        if (hit == nullptr) {
            return outside;
        }
        // The ray leaves the operand through the nearest face when it runs along its normal.
        return hit->plane().normal % dir > 0.0 ? kPointInside : kPointOutside;
    }
    return kPointUndecided;
}

}  // namespace Facetron
