/*
 * Base part of a curve: on construction it joins a body, and it writes the type word that begins
 * each saved curve record.
 */
#include "modeler/topology/Curve.h"

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"
#include "modeler/topology/Body.h"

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
    recordio::saveInt32(cb, type());
}

// The base class appends nothing after the type.
void Curve::restore(SaveRestoreCallback*) {}

}  // namespace Facetron
