#include <cmath>

#include "modeler/construction/CircleCurve.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/EdgeLoopBuilder.h"
#include "modeler/topology/MakeEdgeLoop.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

using namespace edge_loop;

Edge* makeEdgeLoop(const Circle3d& circle, int type, int approx, Face* f, Face* f2, Body* b) {
    if (!circle.isValid()) {
        throw eCircleIsNotValid;
    }
    if (approx <= 3) {
        throw eApproximationMustBeAtLeastFour;
    }
    checkTypeAndFaces(type, f, f2);

    Curve* const curve = new CircleCurve(circle, approx, b);
    const Transf3d local(circle.axis);
    // Turning the local point step by step costs one rotation per vertex instead of a sine and
    // a cosine each.
    const double step = kTwoPi / approx;
    const double cosStep = std::cos(step);
    const double sinStep = std::sin(step);
    double x = circle.radius;
    double y = 0.0;
    LoopBuilder loop(type == kReversed, f);
    for (int i = 0; i < approx; ++i) {
        loop.add(new Vertex(local * Point3d(x, y, 0.0), b), curve, nullptr);
        const double turnedX = x * cosStep - y * sinStep;
        y = x * sinStep + y * cosStep;
        x = turnedX;
    }
    if (type == kLamina) {
        addPartnerLoop(loop.first(), approx, f2);
    }
    if (b != nullptr) {
        // New vertices make the cached box stale.
        b->modified();
    }
    return finish(loop.first(), type, f, f2);
}

}  // namespace Facetron
