#include "tools/robustness/CaseRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "modeler/boolean/BooleanNote.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/BodyInterferenceType.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/PointInBodyLocation.h"
#include "tools/robustness/ResultChecks.h"

namespace Facetron {
namespace robustness {

namespace {

const char* const kOperationNames[kOperationCount] = {"union", "difference", "intersection"};

// Sample points per case, and how far they must stay from both operands' surfaces: further than
// the largest nudge of the degenerate family and than any tolerance of the engine.
constexpr int kSamplePoints = 8;
constexpr double kSurfaceClearance = 1e-5;
// Volume identities hold within this part of the operands' volumes.
constexpr double kVolumeTolerance = 1e-9;
// Further ray seeds tried when a result answers a containment query wrongly.
constexpr unsigned kRetries = 4;

struct Sample {
    Point3d point;
    bool inA, inB;
};

bool isInside(PointInBodyLocation where) {
    return where == eInside;
}
bool isOnBoundary(PointInBodyLocation where) {
    return where != eInside && where != eOutside;
}

const char* locationName(PointInBodyLocation where) {
    switch (where) {
        case eOutside:
            return "outside";
        case eInside:
            return "inside";
        case eOnFace:
            return "on a face";
        case eOnEdge:
            return "on an edge";
        default:
            return "on a vertex";
    }
}

bool expectedInside(int op, const Sample& s) {
    switch (op) {
        case kUnion:
            return s.inA || s.inB;
        case kDifference:
            return s.inA && !s.inB;
        default:
            return s.inA && s.inB;
    }
}

// Points of the operands' common box that lie clearly inside or outside each operand.
std::vector<Sample> samplePoints(const RobustnessCase& c) {
    std::mt19937 rng(c.caseSeed);
    const Interval3d& boxA = c.a.interval();
    const Interval3d& boxB = c.b.interval();
    Point3d lower, upper;
    for (int k = 0; k < 3; ++k) {
        lower[k] = std::min(boxA.lower[k], boxB.lower[k]);
        upper[k] = std::max(boxA.upper[k], boxB.upper[k]);
    }
    std::vector<Sample> samples;
    for (int i = 0; i < kSamplePoints; ++i) {
        Point3d p;
        for (int k = 0; k < 3; ++k) {
            p[k] = std::uniform_real_distribution<double>(lower[k], upper[k])(rng);
        }
        if (isNearSurface(c.a, p, kSurfaceClearance) || isNearSurface(c.b, p, kSurfaceClearance)) {
            continue;
        }
        const PointInBodyLocation inA = c.a.contains(p);
        const PointInBodyLocation inB = c.b.contains(p);
        if (isOnBoundary(inA) || isOnBoundary(inB)) {
            continue;
        }
        samples.push_back({p, isInside(inA), isInside(inB)});
    }
    return samples;
}

double surfaceArea(const Body& body) {
    double area = 0.0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        area += f->area();
    }
    return area;
}

std::string format(const char* text, double a, double b) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, text, a, b);
    return buffer;
}

void checkResult(int op, const Body& result, const std::vector<Sample>& samples, unsigned seed,
                 bool verbose, OperationOutcome& outcome) {
    const std::string structure = checkStructure(result);
    if (!structure.empty()) {
        // A broken body is not walked any further.
        outcome.failures.push_back("structure: " + structure);
        return;
    }
    if (!result.isNull() && !result.isNegated() && !isValidQuietly(result, verbose)) {
        const std::string hint = validityHint(result);
        outcome.failures.push_back("isValid: the result is not valid" +
                                   (hint.empty() ? std::string() : " (" + hint + ")"));
        if (verbose) {
            printOverlappingFaces(result);
        }
    }
    outcome.volume = result.volume();
    outcome.measured = true;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        const bool expected = expectedInside(op, s);
        // Containment fires rays in directions drawn from rand(): seeded per query, so that
        // the answer does not depend on what ran before.
        auto ask = [&](unsigned attempt) {
            std::srand(seed + 7919u * static_cast<unsigned>(i) + 104729u * attempt);
            return result.contains(s.point);
        };
        const PointInBodyLocation where = ask(0);
        if (!isOnBoundary(where) && isInside(where) == expected) {
            continue;
        }
        // A wrong answer that other rays put right points at the classification, not at the
        // result's shape.
        int right = 0;
        for (unsigned attempt = 1; attempt <= kRetries; ++attempt) {
            const PointInBodyLocation again = ask(attempt);
            right += !isOnBoundary(again) && isInside(again) == expected;
        }
        char text[260];
        std::snprintf(text, sizeof text,
                      "%s: (%.17g, %.17g, %.17g) in A %d, in B %d, result says %s (%d of %d other "
                      "ray seeds answer right)",
                      right > 0 ? "rays" : "contains", s.point.x, s.point.y, s.point.z, s.inA,
                      s.inB, locationName(where), right, kRetries);
        outcome.failures.push_back(text);
    }
}

// The volume that moving B's vertices by at most `move` can add or take away: the faces sweep
// no more than their area times the move (with room for the corners' second-order terms).
double snappedVolume(double move, double areaB) {
    return 1.5 * move * areaB;
}

void checkVolumes(double va, double vb, double areaA, double areaB, CaseOutcome& out) {
    const OperationOutcome* o = out.operations;
    const bool uni = o[kUnion].measured;
    const bool dif = o[kDifference].measured;
    const bool sec = o[kIntersection].measured;
    // Each result is exact for B as its operation snapped it (the operation's note says how
    // far): the identities hold up to the volume those moves can sweep.
    double snapped = 0.0;
    for (int op = 0; op < kOperationCount; ++op) {
        snapped += snappedVolume(o[op].largestMove, areaB);
    }
    // Faces within gEpsAbs of one another count as one, so each result may gain or lose the
    // thin layer between them: no more than the surface times gEpsAbs.
    const double tolerance =
        kVolumeTolerance * (std::fabs(va) + std::fabs(vb)) + snapped + gEpsAbs * (areaA + areaB);
    const double vu = o[kUnion].volume, vd = o[kDifference].volume, vi = o[kIntersection].volume;
    out.volumesChecked = sec && (uni || dif);
    if (sec) {
        out.overlapping = vi > tolerance;
        if (vi < -tolerance || vi > std::min(va, vb) + tolerance) {
            out.volumeFailures.push_back(format(
                "volume: intersection %.17g outside [0, min(A, B) = %.17g]", vi, std::min(va, vb)));
        }
    }
    if (uni && sec && std::fabs(vu + vi - va - vb) > tolerance) {
        out.volumeFailures.push_back(
            format("volume: union + intersection - A - B = %.3g (tolerance %.3g)",
                   vu + vi - va - vb, tolerance));
    }
    if (dif && sec && std::fabs(vd - (va - vi)) > tolerance) {
        out.volumeFailures.push_back(
            format("volume: difference - (A - intersection) = %.3g (tolerance %.3g)",
                   vd - (va - vi), tolerance));
    }
}

// Interference meets the same inputs: a sample point inside both operands, or a common
// volume, means the interiors overlap; a refusal is counted as such.
void checkInterference(const RobustnessCase& c, const std::vector<Sample>& samples,
                       CaseOutcome& out) {
    bool common = out.overlapping;
    for (const Sample& s : samples) {
        common = common || (s.inA && s.inB);
    }
    try {
        const BodyInterferenceType found = c.a.interfere(c.b);
        if (common && found != eInterfering) {
            out.volumeFailures.push_back(
                std::string("interference: the operands share a volume, interfere says ") +
                (found == eTouching ? "touching" : "no interference"));
        }
    } catch (ErrorCode code) {
        out.interferenceCode = static_cast<int>(code);
    }
}

Body operate(int op, Body& a, Body& b) {
    switch (op) {
        case kUnion:
            return a + b;
        case kDifference:
            return a - b;
        default:
            return a * b;
    }
}

}  // namespace

std::string codeText(const OperationOutcome& o) {
    std::string text = errorString(static_cast<ErrorCode>(o.code));
    if (const char* name = internalCodeName(o.code)) {
        text += std::string(" ") + name;
    }
    if (!o.site.empty()) {
        text += " at \"" + o.site + "\"";
    }
    return text;
}

const char* operationName(int op) {
    return op >= 0 && op < kOperationCount ? kOperationNames[op] : "?";
}

CaseOutcome runCase(const RobustnessCase& c, bool verbose, bool printBodies) {
    // Point containment fires its rays in directions drawn from rand().
    std::srand(c.caseSeed);
    CaseOutcome out;
    const std::vector<Sample> samples = samplePoints(c);
    out.samplePoints = static_cast<int>(samples.size());
    const double va = c.a.volume();
    const double vb = c.b.volume();
    if (verbose) {
        std::printf("%s case %d: %s\n  volumes A %.17g B %.17g, %d sample points\n",
                    familyName(c.family), c.index, c.description.c_str(), va, vb, out.samplePoints);
    }
    for (int op = 0; op < kOperationCount; ++op) {
        OperationOutcome& o = out.operations[op];
        Body a = c.a.copy();
        Body b = c.b.copy();
        try {
            const Body result = operate(op, a, b);
            o.largestMove = lastBooleanNote().largestMove;
            o.retried = lastBooleanNote().attempts > 1;
            if (!a.isNull() || !b.isNull() || a.vertexList() != nullptr ||
                b.vertexList() != nullptr) {
                o.failures.push_back("consumed: an operand was not left empty");
            }
            checkResult(op, result, samples, c.caseSeed, verbose, o);
            o.status = o.failures.empty() ? kPassed : kFailed;
            if (verbose) {
                std::printf("  %-12s %s, volume %.17g, %d faces, %d vertices\n", operationName(op),
                            o.failures.empty() ? "ok" : "FAILED", o.volume, result.faceCount(),
                            result.vertexCount());
            }
            if (verbose && printBodies) {
                result.print(stdout);
            }
        } catch (ErrorCode code) {
            o.retried = lastBooleanNote().attempts > 1;
            o.status = kThrown;
            o.code = static_cast<int>(code);
            if (internalCodeName(o.code) != nullptr && lastInternalSite() != nullptr) {
                o.site = lastInternalSite();
            }
            if (verbose) {
                std::printf("  %-12s threw %s\n", operationName(op), codeText(o).c_str());
            }
        }
        if (verbose) {
            for (const std::string& f : o.failures) {
                std::printf("    %s\n", f.c_str());
            }
        }
    }
    checkVolumes(va, vb, surfaceArea(c.a), surfaceArea(c.b), out);
    checkInterference(c, samples, out);
    if (verbose) {
        for (const std::string& f : out.volumeFailures) {
            std::printf("  %s\n", f.c_str());
        }
    }
    return out;
}

}  // namespace robustness
}  // namespace Facetron
