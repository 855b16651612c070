// facetron-robustness: runs the Boolean operations on many seeded random pairs of primitives
// and reports how often each succeeds, the codes thrown, and every result that breaks a
// property the operations must keep (sound structure, volume identities, point containment).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/robustness/CaseRunner.h"
#include "tools/robustness/RobustnessCase.h"
#include "tools/robustness/RobustnessReport.h"

using namespace Facetron::robustness;

namespace {

// Command-line settings; with the defaults, 10000 cases run over every family.
struct Options {
    std::uint32_t seed = 20261215u;
    int cases = 10000;
    int family = -1;  // every family
    int single = -1;  // one case only, verbosely
    bool verbose = false;
    bool printBodies = false;  // with --case: print each result body in full
};

void usage(const char* program) {
    std::fprintf(
        stderr,
        "usage: %s [--seed N] [--cases N] [--family generic|grid|coaxial|degenerate|all]"
        " [--verbose] [--case K [--print-bodies]]\n"
        "  --cases N   cases in all, spread evenly over the families run (default 10000)\n"
        "  --case K    rerun case K of the family (of each family with all) verbosely\n"
        "  --print-bodies  with --case, print every result body in full (to compare builds)\n"
        "Exits with 1 when any property failed, 2 for a bad command line.\n",
        program);
}

// Reads base 10, requires the whole text to be used and checks low..high inclusive; e.g. "12x" and
// an empty text fail.
bool parseNumber(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) {
        return false;
    }
    value = v;
    return true;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag at the end has no value, so it falls to the last branch, which rejects the
        // command line.
        const bool hasValue = i + 1 < argc;
        long long value = 0;
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--print-bodies") {
            options.printBodies = true;
        } else if (arg == "--seed" && hasValue && parseNumber(argv[++i], 0, 0xffffffffll, value)) {
            options.seed = static_cast<std::uint32_t>(value);
        } else if (arg == "--cases" && hasValue && parseNumber(argv[++i], 1, 100000000, value)) {
            options.cases = static_cast<int>(value);
        } else if (arg == "--case" && hasValue && parseNumber(argv[++i], 0, 100000000, value)) {
            options.single = static_cast<int>(value);
        } else if (arg == "--family" && hasValue) {
            const std::string name = argv[++i];
            // familyFromName answers a negative number for a name it does not know.
            options.family = name == "all" ? -1 : familyFromName(name);
            if (name != "all" && options.family < 0) {
                return false;
            }
        } else {
            // An unknown argument, or a flag with a bad or missing value, makes the whole command
            // line bad.
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage(argv[0]);
        return 2;
    }
    // Without --family the whole range 0..kFamilyCount-1 runs; with it, only that family runs.
    const int first = options.family < 0 ? 0 : options.family;
    const int last = options.family < 0 ? kFamilyCount - 1 : options.family;
    const int familiesRun = last - first + 1;
    RobustnessReport report(options.seed);
    const auto start = std::chrono::steady_clock::now();
    for (int family = first; family <= last; ++family) {
        // --case K runs case K of each family in the range, verbosely, and ignores --cases.
        if (options.single >= 0) {
            const RobustnessCase c = makeCase(family, options.seed, options.single);
            report.add(c, runCase(c, true, options.printBodies));
            continue;
        }
        // The first families take the remainder.
        const int count =
            options.cases / familiesRun + (family - first < options.cases % familiesRun ? 1 : 0);
        // E.g. 10 cases over four families give 3, 3, 2 and 2, since 10 % 4 = 2 families get one
        // extra case.
        for (int index = 0; index < count; ++index) {
            // A case depends only on family, seed and index, so a reported case can be rerun alone
            // with --case.
            const RobustnessCase c = makeCase(family, options.seed, index);
            report.add(c, runCase(c, options.verbose));
            // Every 500 cases a progress line goes to standard error, apart from the report.
            if ((index + 1) % 500 == 0) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::fprintf(stderr, "%s: %d of %d cases, %.0f s\n", familyName(family), index + 1,
                             count, seconds);
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The elapsed time covers every case run and is printed after the report.
    report.print();
    std::printf("Time: %.1f s\n", seconds);
    // Exit status is 1 when the report counts any failed property.
    return report.failedProperties() > 0 ? 1 : 0;
}
