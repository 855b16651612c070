#ifndef FACETRON_BOOLEAN_BOOLEANVOLUMEBOUNDS_H
#define FACETRON_BOOLEAN_BOOLEANVOLUMEBOUNDS_H

#include "modeler/topology/BoolOperType.h"

namespace Facetron {

class Body;

// The volume enclosed by a body's faces: each loop's fan of triangles summed as tetrahedra
// against the origin. One walk per face and no cached plane, so that a Boolean can afford it
// on both operands and its result. Loops that do not close count for nothing.
double enclosedVolume(const Body& body);

// Whether a result volume is one that the operation can give for operands of those volumes,
// both solids that are not negated: a union holds at least the larger operand and at most
// both, a difference at least what B cannot take from A and at most A, an intersection at
// most the smaller operand. A relative 1e-6 of the operands is allowed for rounding and for
// the tolerance-sized slivers that near-coincident faces may add or take away.
bool isPlausibleResultVolume(BoolOperType type, double volumeA, double volumeB,
                             double volumeResult);

}  // namespace Facetron

#endif
