#ifndef FACETRON_BOOLEAN_BOOLEANRESULTCHECK_H
#define FACETRON_BOOLEAN_BOOLEANRESULTCHECK_H

#include "modeler/topology/BoolOperType.h"

namespace Facetron {

class Body;

// The last look at a Boolean's result before it reaches the caller, for the faults that
// near-coincident operands leave when the engine decides wrongly without noticing: a face bent
// out of its plane (a vertex merged with one a tolerance away), and two manifold neighbours
// folded flat onto each other (a sliver of zero thickness), and a face the operation cut or
// joined whose loop runs back along itself (an edge lying on another edge of the loop, which no
// triangulation covers once). One walk over the loops, and a sweep over each changed loop.
// The text names the fault; null when the body passes. Faces carrying passedMark (when not 0)
// passed this look before and are unchanged since: they are passed over (a fold between one
// of them and a changed neighbour is still seen from the neighbour's side).
const char* booleanResultFault(const Body& result, unsigned passedMark = 0);

// Whether an empty result contradicts the operands as they came (before snapping): a
// difference is empty only when no point of A lies outside B, an intersection only when no
// point of either lies inside the other. The points asked are each body's vertices and edge
// midpoints, and points a little inside it behind the centres of its faces (for operands whose
// boundaries lie on each other). A whole shell classified on the wrong side leaves an empty
// body that the volume bounds cannot tell from a right one.
bool emptyResultContradicts(BoolOperType type, const Body& a, const Body& b);

}  // namespace Facetron

#endif
