#include <random>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/RayCastClassification.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"

namespace Facetron {

namespace {

// Ray directions from a generator of the engine's own, started afresh for every point: the
// classification must not depend on what drew from rand() before, nor on the order in which
// points are asked about. mt19937's output is fixed by the standard; the mapping to [-1, 1]
// is ours, so every build draws the same directions.
class RayDirections {
public:
    Vector3d operator()() {
        Vector3d v;
        do {
            v = Vector3d(unit(), unit(), unit());
        } while (v.lengthSqrd() < 0.01 || v.lengthSqrd() > 1.0);
        return v.normalize();
    }

private:
    double unit() { return static_cast<double>(gen_()) / 2147483648.0 - 1.0; }
    std::mt19937 gen_{20261215u};
};

}  // namespace

BooleanEngine::PointLocation BooleanEngine::pointInOperand(const Point3d& q, int y) const {
    const Body& body = *operands_[y];
    const PointLocation outside = body.isNegated() ? kPointInside : kPointOutside;
    for (int k = 0; k < 3; ++k) {
        if (q[k] < commonBox_.lower[k] || q[k] > commonBox_.upper[k]) {
            return outside;
        }
    }
    // A face being cut is tested as the region it had before the cut.
    const RayCastAnswer answer =
        castRays(q, body.interval(), true, RayDirections(), [&](auto&& visit) {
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
