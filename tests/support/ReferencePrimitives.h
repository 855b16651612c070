#ifndef FACETRON_SUPPORT_REFERENCEPRIMITIVES_H
#define FACETRON_SUPPORT_REFERENCEPRIMITIVES_H

#include "modeler/topology/Body.h"

namespace Facetron {

// The primitives that the Boolean property tests and the robustness tool place against each
// other, at one reference size about the origin (curved ones around the z axis), so that a case
// found by the tool can be written as a test unchanged.
enum ReferencePrimitive { kBox, kSphere, kCylinder, kCone, kTorus, kPipe, kPrimitiveCount };

const char* primitiveName(int kind);

// The primitive of that kind with n facets around (the torus has max(4, n / 2) across).
Body referencePrimitive(int kind, int n);

}  // namespace Facetron

#endif
