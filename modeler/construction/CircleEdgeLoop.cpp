#include <cmath>
#include <vector>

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

namespace {

// Without a body nothing but this holds the curve and the vertices made until the loop is
// complete: a throw part-way frees them. In a body the body holds them.
class LooseGeometry {
public:
    LooseGeometry(bool loose, int vertices) : loose_(loose) {
        if (loose_) {
            vertices_.reserve(static_cast<std::size_t>(vertices));
        }
    }
    LooseGeometry(const LooseGeometry&) = delete;
    LooseGeometry& operator=(const LooseGeometry&) = delete;
    ~LooseGeometry() {
        if (loose_) {
            for (Vertex* v : vertices_) {
                delete v;
            }
            delete curve_;
        }
    }
    Curve* hold(Curve* c) {
        curve_ = loose_ ? c : nullptr;
        return c;
    }
    // Never allocates: room was reserved for every vertex.
    Vertex* hold(Vertex* v) {
        if (loose_) {
            vertices_.push_back(v);
        }
        return v;
    }
    void release() { loose_ = false; }

private:
    bool loose_;
    Curve* curve_ = nullptr;
    std::vector<Vertex*> vertices_;
};

}  // namespace

Edge* makeEdgeLoop(const Circle3d& circle, int type, int approx, Face* f, Face* f2, Body* b) {
    if (!circle.isValid()) {
        throw eCircleIsNotValid;
    }
    if (approx <= 3) {
        throw eApproximationMustBeAtLeastFour;
    }
    checkTypeAndFaces(type, f, f2);

    LooseGeometry loose(b == nullptr, approx);
    Curve* const curve = loose.hold(new CircleCurve(circle, approx, b));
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
        loop.add(loose.hold(new Vertex(local * Point3d(x, y, 0.0), b)), curve, nullptr);
        const double turnedX = x * cosStep - y * sinStep;
        y = x * sinStep + y * cosStep;
        x = turnedX;
    }
    if (type == kLamina) {
        addPartnerLoop(loop.first(), approx, f2);
    }
    loop.release();
    loose.release();
    if (b != nullptr) {
        // New vertices make the cached box stale.
        b->modified();
    }
    return finish(loop.first(), type, f, f2);
}

}  // namespace Facetron
