#include "modeler/topology/Curve.h"

#include <cstdint>

#include "modeler/topology/Body.h"
#include "modeler/topology/ErrorCode.h"

namespace Facetron {

Curve::Curve(Body* body) : tag_(0), index_(0), next_(nullptr) {
    if (body != nullptr) {
        body->addCurve(this);
    }
}

void Curve::save(SaveRestoreCallback* cb) const {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    const std::int32_t t = type();
    cb->saveBytes(&t, 4);
}

void Curve::restore(SaveRestoreCallback*) {}

}  // namespace Facetron
