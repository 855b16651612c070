/*
 * startClock and getClock share one file-level start mark, so each start restarts every
 * measurement.
 */
#include "modeler/geometry/Stopwatch.h"

#include <ctime>

namespace Facetron {

namespace {
std::clock_t gClockStart = 0;
}

void startClock() {
    gClockStart = std::clock();
}

double getClock() {
    return static_cast<double>(std::clock() - gClockStart) / CLOCKS_PER_SEC;
}

}  // namespace Facetron
