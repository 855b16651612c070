#include "modeler/topology/Surface.h"

#include <cstdint>

#include "modeler/topology/Body.h"
#include "modeler/topology/ErrorCode.h"

namespace Facetron {

Surface::Surface(Body* body) : tag_(0), index_(0), next_(nullptr) {
    if (body != nullptr) {
        body->addSurface(this);
    }
}

void Surface::save(SaveRestoreCallback* cb) const {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    const std::int32_t t = type();
    cb->saveBytes(&t, 4);
}

void Surface::restore(SaveRestoreCallback*) {}

}  // namespace Facetron
