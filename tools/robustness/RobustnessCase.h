#ifndef FACETRON_ROBUSTNESS_ROBUSTNESSCASE_H
#define FACETRON_ROBUSTNESS_ROBUSTNESSCASE_H

#include <cstdint>
#include <string>

#include "modeler/topology/Body.h"
#include "tests/support/ReferencePrimitives.h"

namespace Facetron {
namespace robustness {

// How the two operands of a case are placed.
enum Family {
    kGeneric,     // random rotation and translation: no shared entity except by accident
    kGrid,        // quarter turns and translations on a coarse grid: shared planes, edges, vertices
    kCoaxial,     // cylinders, cones and pipes on one axis with common circles and facet seams
    kDegenerate,  // a copy moved and turned by 1e-9 to 1e-6: genuinely near-coincident input
    kFamilyCount
};

const char* familyName(int family);
// The family of that name, or -1.
int familyFromName(const std::string& name);

// The two operands of one case, ready for the operations (which consume them: work on copies).
struct RobustnessCase {
    int family = kGeneric;
    int index = 0;
    int kindA = kBox;
    int kindB = kBox;
    // The pseudo-random state the case is drawn from; also seeds the rays of point containment,
    // so that a case replays alike on its own.
    std::uint32_t caseSeed = 0;
    Body a;
    Body b;
    // What was drawn, for the replay report.
    std::string description;
};

// Case index of the family under the run's seed. Each case is drawn from its own seed, so any
// case can be rebuilt without drawing the ones before it.
RobustnessCase makeCase(int family, std::uint32_t seed, int index);

}  // namespace robustness
}  // namespace Facetron

#endif
