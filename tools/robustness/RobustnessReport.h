#ifndef FACETRON_ROBUSTNESS_ROBUSTNESSREPORT_H
#define FACETRON_ROBUSTNESS_ROBUSTNESSREPORT_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/robustness/CaseRunner.h"
#include "tools/robustness/RobustnessCase.h"

namespace Facetron {
namespace robustness {

// Tallies the outcomes of a run and prints them: a table per family of the operations by
// ordered primitive pair, the codes thrown, every failed property with the command line that
// replays its case, and a total line.
class RobustnessReport {
public:
    explicit RobustnessReport(std::uint32_t seed) : seed_(seed) {}

    void add(const RobustnessCase& c, const CaseOutcome& outcome);
    void print() const;
    int failedProperties() const { return failedProperties_; }

private:
    struct Counts {
        int passed = 0, thrown = 0, failed = 0;
    };
    struct PairCounts {
        Counts operations[kOperationCount];
        int volumesPassed = 0, volumesFailed = 0;
    };
    struct FamilyCounts {
        int cases = 0, overlapping = 0, samplePoints = 0;
        // Operations whose answer moved B's vertices (their notes), the largest move, and
        // operations that ran the engine again.
        int snapped = 0, retried = 0, interferenceThrown = 0;
        double largestMove = 0.0;
        std::map<std::pair<int, int>, PairCounts> pairs;
    };
    struct CodeCounts {
        int perFamily[kFamilyCount] = {};
        // Where it was first met outside the degenerate family, else anywhere: for replay.
        std::string first;
        bool firstIsDegenerate = true;
    };
    struct Failure {
        int family, index;
        std::string where, message;
    };

    std::string replay(int family, int index) const;
    void countRules(int family, const std::string& message);
    void printFamily(int family, const FamilyCounts& counts) const;

    std::uint32_t seed_;
    FamilyCounts families_[kFamilyCount];
    // By code and, for internal codes thrown at several places, site.
    std::map<std::pair<int, std::string>, CodeCounts> codes_;
    std::vector<Failure> failures_;
    // Failed properties by family, property and operation; failed validity checks also by the
    // rule that the hint names.
    std::map<std::pair<int, std::string>, int[kOperationCount + 1]> failureKinds_;
    std::map<std::pair<int, std::string>, int> validityRules_;
    int failedProperties_ = 0;
};

}  // namespace robustness
}  // namespace Facetron

#endif
