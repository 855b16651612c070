#ifndef FACETRON_GEOMETRY_STOPWATCH_H
#define FACETRON_GEOMETRY_STOPWATCH_H

namespace Facetron {

// A process-wide stopwatch on processor time, for rough timing during development.
void startClock();
// Processor seconds since the last startClock().
double getClock();

}  // namespace Facetron

#endif
