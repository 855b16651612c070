#ifndef FACETRON_BOOLEAN_BOOLEANRESULTCHECK_H
#define FACETRON_BOOLEAN_BOOLEANRESULTCHECK_H

namespace Facetron {

class Body;

// The last look at a Boolean's result before it reaches the caller, for the faults that
// near-coincident operands leave when the engine decides wrongly without noticing: a face bent
// out of its plane (a vertex merged with one a tolerance away), and two manifold neighbours
// folded flat onto each other (a sliver of zero thickness). One walk over the loops.
// The text names the fault; null when the body passes.
const char* booleanResultFault(const Body& result);

}  // namespace Facetron

#endif
