/*
 * Base of the smooth surfaces: the constructor links a new one into the body it is given, and save
 * writes only the type for subclasses to follow.
 */
#include "modeler/topology/Surface.h"

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"
#include "modeler/topology/Body.h"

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
    recordio::saveInt32(cb, type());
}

void Surface::restore(SaveRestoreCallback*) {}

}  // namespace Facetron
