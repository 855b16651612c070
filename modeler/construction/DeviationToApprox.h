#ifndef FACETRON_CONSTRUCTION_DEVIATIONTOAPPROX_H
#define FACETRON_CONSTRUCTION_DEVIATIONTOAPPROX_H

namespace Facetron {

// The number of facets, a multiple of 4 from 4 to 128, for which no chord strays further than
// deviation (relative to the radius) from its arc. For callers who think in chord deviations;
// the primitives and sweeps take the count itself.
int deviationToApprox(double deviation);

}  // namespace Facetron

#endif
