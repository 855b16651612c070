#ifndef FACETRON_ROBUSTNESS_CASERUNNER_H
#define FACETRON_ROBUSTNESS_CASERUNNER_H

#include <string>
#include <vector>

#include "tools/robustness/RobustnessCase.h"

namespace Facetron {
namespace robustness {

enum Operation { kUnion, kDifference, kIntersection, kOperationCount };

const char* operationName(int op);

enum Status { kPassed, kThrown, kFailed };

struct OperationOutcome {
    Status status = kPassed;
    // The code thrown, for kThrown, and for an internal code the site that threw it.
    int code = 0;
    std::string site;
    // Each failed property as "property: details", for kFailed.
    std::vector<std::string> failures;
    // The result's volume, when its structure was sound enough to measure it.
    bool measured = false;
    double volume = 0.0;
    // What the operation moved in B to reach its answer (its note): the largest move of a
    // vertex, and whether it had to run the engine again.
    double largestMove = 0.0;
    bool retried = false;
};

struct CaseOutcome {
    OperationOutcome operations[kOperationCount];
    // The volume identities, checked when the operations they need succeeded.
    bool volumesChecked = false;
    std::vector<std::string> volumeFailures;
    // Whether the operands share a volume (the intersection has one), when known.
    bool overlapping = false;
    // Sample points away from both operands' surfaces that the containment check used.
    int samplePoints = 0;
    // The code interference threw on the operands, 0 when it answered.
    int interferenceCode = 0;
};

// The code thrown as text: its number or name, an internal code's name, and the site.
std::string codeText(const OperationOutcome& o);

// Runs the three operations on copies of the case's operands and checks every result.
// Verbose mode prints the case, each outcome and the validity report of a failing body; with
// printBodies also each result body in full.
CaseOutcome runCase(const RobustnessCase& c, bool verbose, bool printBodies = false);

}  // namespace robustness
}  // namespace Facetron

#endif
