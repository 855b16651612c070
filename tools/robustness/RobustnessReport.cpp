/*
 * Collects case outcomes into counts and prints a plain-text summary. add runs once per case: it
 * tallies each operation as thrown, failed or passed by family and by ordered primitive pair,
 * keeps one replay line per thrown code and site, and stores every failure message by its
 * property, the text before its colon. For validity failures it also counts each rule listed
 * inside the parentheses. print writes a table for each family that has cases, then the thrown
 * codes, the failure tallies, up to 200 failures ordered so that ordinary placements come first,
 * and a total line. replay builds the arguments that rebuild one case from the run's seed.
 */
#include "tools/robustness/RobustnessReport.h"

#include <algorithm>
#include <cstdio>

#include "modeler/geometry/ErrorCode.h"

namespace Facetron {
namespace robustness {

namespace {

// Failed properties listed one by one; the rest are only counted.
constexpr std::size_t kListedFailures = 200;

// Each operation takes three columns (passed, thrown, failed), followed by the volume ok and fail
// counts. The widths match the header that printFamily writes.
void printCounts(const char* label, const int* passed, const int* thrown, const int* failed,
                 int volumesPassed, int volumesFailed) {
    std::printf("  %-18s", label);
    for (int op = 0; op < kOperationCount; ++op) {
        std::printf(" %6d %6d %4d ", passed[op], thrown[op], failed[op]);
    }
    std::printf(" %6d %4d\n", volumesPassed, volumesFailed);
}

// The property a failure message names: the text before its colon.
std::string propertyOf(const std::string& message) {
    // With no colon, find returns npos and the whole message becomes the property.
    return message.substr(0, message.find(':'));
}

}  // namespace

// For example, "isValid: bad (loop open, twin missing)" counts "loop open" and "twin missing" once
// each. Messages of other properties are ignored here.
void RobustnessReport::countRules(int family, const std::string& message) {
    if (propertyOf(message) != "isValid") {
        return;
    }
    const std::size_t open = message.find('(');
    if (open == std::string::npos) {
        ++validityRules_[{family, "(no rule found)"}];
        return;
    }
    const std::string rules = message.substr(open + 1, message.rfind(')') - open - 1);
    // The <= bound counts the text after the last comma. When no comma remains, comma becomes the
    // size and from moves past it, which ends the loop. Empty parentheses count an empty rule
    // once.
    for (std::size_t from = 0; from <= rules.size();) {
        const std::size_t comma = std::min(rules.find(", ", from), rules.size());
        ++validityRules_[{family, rules.substr(from, comma - from)}];
        from = comma + 2;
    }
}

std::string RobustnessReport::replay(int family, int index) const {
    return "--seed " + std::to_string(seed_) + " --family " + familyName(family) + " --case " +
           std::to_string(index);
}

void RobustnessReport::add(const RobustnessCase& c, const CaseOutcome& outcome) {
    FamilyCounts& family = families_[c.family];
    ++family.cases;
    family.overlapping += outcome.overlapping;
    family.samplePoints += outcome.samplePoints;
    // true adds 1, so this counts the cases whose interference check returned a nonzero code.
    family.interferenceThrown += outcome.interferenceCode != 0;
    // The key is ordered, so box-cone and cone-box are separate rows. The map creates a zeroed
    // entry on first use.
    PairCounts& pair = family.pairs[{c.kindA, c.kindB}];
    for (int op = 0; op < kOperationCount; ++op) {
        const OperationOutcome& o = outcome.operations[op];
        Counts& counts = pair.operations[op];
        // An operation counts as snapped when it moved any vertex at all.
        family.snapped += o.largestMove > 0.0;
        family.retried += o.retried;
        family.largestMove = std::max(family.largestMove, o.largestMove);
        if (o.status == kThrown) {
            ++counts.thrown;
            CodeCounts& code = codes_[{o.code, o.site}];
            ++code.perFamily[c.family];
            const bool degenerate = c.family == kDegenerate;
            // The first case that throws a code is kept until the first non-degenerate one
            // replaces it; after that the entry stays fixed. For example, degenerate case 3
            // followed by grid case 7 keeps grid case 7.
            if (code.first.empty() || (code.firstIsDegenerate && !degenerate)) {
                code.first = replay(c.family, c.index) + " (" + operationName(op) + ")";
                code.firstIsDegenerate = degenerate;
            }
        } else if (o.status == kFailed) {
            ++counts.failed;
        } else {
            ++counts.passed;
        }
        // Messages are recorded whatever the status, and each one adds one failed property.
        for (const std::string& message : o.failures) {
            failures_.push_back({c.family, c.index, operationName(op), message});
            // operator[] zero-fills a new row. The column is the operation, and kOperationCount is
            // the extra column for volume failures.
            ++failureKinds_[{c.family, propertyOf(message)}][op];
            countRules(c.family, message);
            ++failedProperties_;
        }
    }
    if (outcome.volumesChecked) {
        // The conditional picks which counter to increment. Cases whose volumes were not checked
        // count in neither.
        ++(outcome.volumeFailures.empty() ? pair.volumesPassed : pair.volumesFailed);
    }
    for (const std::string& message : outcome.volumeFailures) {
        failures_.push_back({c.family, c.index, "volumes", message});
        ++failureKinds_[{c.family, propertyOf(message)}][kOperationCount];
        ++failedProperties_;
    }
}

void RobustnessReport::printFamily(int family, const FamilyCounts& counts) const {
    std::printf("\n%s: %d cases, %d with a common volume, %d sample points\n", familyName(family),
                counts.cases, counts.overlapping, counts.samplePoints);
    std::printf("  %-18s", "pair");
    for (int op = 0; op < kOperationCount; ++op) {
        std::printf(" %-20s", operationName(op));
    }
    std::printf(" %s\n  %-18s", "volumes", "");
    for (int op = 0; op < kOperationCount; ++op) {
        std::printf(" %6s %6s %4s ", "ok", "thrown", "fail");
    }
    std::printf(" %6s %4s\n", "ok", "fail");
    // Running totals across every pair, for the "all pairs" row.
    int passed[kOperationCount] = {}, thrown[kOperationCount] = {}, failed[kOperationCount] = {};
    int volumesPassed = 0, volumesFailed = 0;
    for (const auto& entry : counts.pairs) {
        const std::string label =
            std::string(primitiveName(entry.first.first)) + "-" + primitiveName(entry.first.second);
        int p[kOperationCount], t[kOperationCount], f[kOperationCount];
        for (int op = 0; op < kOperationCount; ++op) {
            const Counts& c = entry.second.operations[op];
            p[op] = c.passed;
            t[op] = c.thrown;
            f[op] = c.failed;
            passed[op] += c.passed;
            thrown[op] += c.thrown;
            failed[op] += c.failed;
        }
        volumesPassed += entry.second.volumesPassed;
        volumesFailed += entry.second.volumesFailed;
        printCounts(label.c_str(), p, t, f, entry.second.volumesPassed, entry.second.volumesFailed);
    }
    printCounts("all pairs", passed, thrown, failed, volumesPassed, volumesFailed);
    std::printf("  operations that snapped B: %d (largest move %.3g), that ran again: %d\n",
                counts.snapped, counts.largestMove, counts.retried);
    std::printf("  interference refused on %d of %d cases\n", counts.interferenceThrown,
                counts.cases);
}

void RobustnessReport::print() const {
    for (int family = 0; family < kFamilyCount; ++family) {
        // Families with no cases print nothing here and are left out of the code columns below.
        if (families_[family].cases > 0) {
            printFamily(family, families_[family]);
        }
    }

    std::printf("\nCodes thrown (internal consistency codes from 1001 on):\n");
    if (codes_.empty()) {
        std::printf("  none\n");
    }
    for (const auto& entry : codes_) {
        // An otherwise empty outcome carrying only the key's code and site lets codeText format
        // the key.
        OperationOutcome thrown;
        thrown.code = entry.first.first;
        thrown.site = entry.first.second;
        std::printf("  %-32s", codeText(thrown).c_str());
        for (int family = 0; family < kFamilyCount; ++family) {
            if (families_[family].cases > 0) {
                std::printf(" %s %d", familyName(family), entry.second.perFamily[family]);
            }
        }
        std::printf("; replay %s\n", entry.second.first.c_str());
    }

    std::printf("\nFailed properties: %d\n", failedProperties_);
    if (!failureKinds_.empty()) {
        std::printf("  %-10s %-10s %6s %6s %6s %6s\n", "family", "property", "union", "diff",
                    "inter", "pair");
    }
    for (const auto& entry : failureKinds_) {
        std::printf("  %-10s %-10s %6d %6d %6d %6d\n", familyName(entry.first.first),
                    entry.first.second.c_str(), entry.second[0], entry.second[1], entry.second[2],
                    entry.second[3]);
    }
    if (!validityRules_.empty()) {
        std::printf("  failed validity checks by the rule broken (a result may break several):\n");
    }
    for (const auto& entry : validityRules_) {
        std::printf("  %-10s %-66s %d\n", familyName(entry.first.first), entry.first.second.c_str(),
                    entry.second);
    }
    // Wrong answers on ordinary placements first, unsound slivers of near-coincident input last.
    std::vector<Failure> listed = failures_;
    // Ranks are 0 for ordinary failures, 1 for ordinary validity failures, 2 for other degenerate
    // failures and 3 for degenerate validity failures. stable_sort keeps the order of arrival
    // within each rank.
    std::stable_sort(listed.begin(), listed.end(), [](const Failure& x, const Failure& y) {
        auto rank = [](const Failure& f) {
            return 2 * (f.family == kDegenerate) + (f.message.compare(0, 7, "isValid") == 0);
        };
        return rank(x) < rank(y);
    });
    // Only the first 200 failures after sorting are printed; the rest are counted in the line
    // below.
    for (std::size_t i = 0; i < listed.size() && i < kListedFailures; ++i) {
        const Failure& f = listed[i];
        std::printf("  %s %s: %s\n    replay %s\n", familyName(f.family), f.where.c_str(),
                    f.message.c_str(), replay(f.family, f.index).c_str());
    }
    if (failures_.size() > kListedFailures) {
        std::printf("  ... and %zu more\n", failures_.size() - kListedFailures);
    }

    // operations holds totals of ok, thrown and failed summed over every operation, not one entry
    // per operation.
    int cases = 0, operations[3] = {}, volumesChecked = 0, volumesFailed = 0;
    for (const FamilyCounts& family : families_) {
        cases += family.cases;
        for (const auto& entry : family.pairs) {
            for (int op = 0; op < kOperationCount; ++op) {
                const Counts& c = entry.second.operations[op];
                operations[0] += c.passed;
                operations[1] += c.thrown;
                operations[2] += c.failed;
            }
            volumesChecked += entry.second.volumesPassed + entry.second.volumesFailed;
            volumesFailed += entry.second.volumesFailed;
        }
    }
    // With no operations, the percentage is printed as zero instead of dividing by zero.
    const int total = operations[0] + operations[1] + operations[2];
    std::printf(
        "\nTotal (seed %u): %d cases, %d operations: %d ok (%.2f%%), %d thrown, %d with a failed "
        "property; volume identities checked in %d cases, %d failed; %d failed properties\n",
        seed_, cases, total, operations[0], total > 0 ? 100.0 * operations[0] / total : 0.0,
        operations[1], operations[2], volumesChecked, volumesFailed, failedProperties_);
}

}  // namespace robustness
}  // namespace Facetron
