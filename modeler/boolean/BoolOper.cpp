#include <algorithm>
#include <cmath>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanNote.h"
#include "modeler/boolean/BooleanResultCheck.h"
#include "modeler/boolean/BooleanVolumeBounds.h"
#include "modeler/boolean/OperandSnapping.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"

namespace Facetron {

namespace {

// The successive runs, in units of gEpsAbs: how far B is shifted first (along a fixed skew
// direction), then the snapping distance. A few tolerances first, then enough for placements
// that were rounded a thousand times more coarsely than the tolerance; last, B shifted by a
// hundred tolerances, so that a corner of B that lies on a face of A without running along it
// (which snapping leaves alone) moves clear of the face, while what runs along A is snapped
// back onto it.
struct Run {
    double shift;
    double snap;
};
constexpr int kRuns = 3;
constexpr Run kRunTable[kRuns] = {{0.0, 1000.0}, {0.0, 100.0}, {100.0, 1000.0}};
// Where the first run's snapping moves nothing and every vertex of B near A is at least this
// far from it (in gEpsAbs), the second run, snapping within less, would move nothing either, and
// the third run's shift leaves each such vertex more than the shift away from A: those vertices
// lie well clear of the engine's tolerance in every run, so the operands need no copies.
constexpr double kFarFromEveryRun = 2.0 * kRunTable[kRuns - 1].shift;

// Brings B into the shape a run intersects: shifted, then snapped onto A. The largest move
// reported bounds how far any vertex of B went.
SnapReport prepareOperand(Body& b, const Body& a, const Run& run) {
    double shifted = 0.0;
    if (run.shift > 0.0) {
        const Vector3d direction = Vector3d(0.5377, 0.3181, 0.7808).normalize();
        b.transform(Transf3d::translation(direction * (run.shift * gEpsAbs)));
        shifted = run.shift * gEpsAbs;
    }
    SnapReport report = snapOperand(b, a, run.snap * gEpsAbs);
    report.largestMove += shifted;
    return report;
}

// What the operands' boxes say of an empty difference or intersection.
enum class EmptyAnswer {
    kPossible,    // the boxes allow it (a union, or boxes that only touch)
    kImpossible,  // A reaches beyond B's box: A - B keeps that part
    kToCheck,     // only the operands themselves can tell
};

// The boxes are compared with the first snapping distance to spare: B may move that far.
EmptyAnswer emptyAnswer(BoolOperType type, const Interval3d& a, const Interval3d& b) {
    const double slack = kRunTable[0].snap * gEpsAbs;
    if (type == eDifference) {
        for (int k = 0; k < 3; ++k) {
            if (a.lower[k] < b.lower[k] - slack || a.upper[k] > b.upper[k] + slack) {
                return EmptyAnswer::kImpossible;
            }
        }
        return EmptyAnswer::kToCheck;
    }
    if (type == eIntersection) {
        // Boxes (each enlarged by 10 gEpsAbs) overlapping by less than that in some direction
        // leave at most a sliver, which an empty answer may stand for.
        for (int k = 0; k < 3; ++k) {
            if (std::min(a.upper[k], b.upper[k]) - std::max(a.lower[k], b.lower[k]) <=
                20.0 * gEpsAbs + slack) {
                return EmptyAnswer::kPossible;
            }
        }
        return EmptyAnswer::kToCheck;
    }
    return EmptyAnswer::kPossible;
}

// A result of less volume than this share of its operands' is asked whether it has a hull: a
// sliver a few tolerances thick has next to no volume for its size.
constexpr double kThinShare = 1e-6;

bool hasConvexHull(const Body& result) {
    try {
        return !result.convexHull().isNull();
    } catch (ErrorCode) {
        return false;
    }
}

BooleanNote& booleanNote() {
    static BooleanNote note;
    return note;
}

// One run of the engine on a and b, which it consumes also when it fails.
Body runBoolean(Body& a, Body& other, BoolOperType type, bool boundVolume) {
    BooleanEngine& engine = BooleanEngine::instance();
    const bool complement = type == eDifference || type == eIntersection;
    // As the operands come: negating either keeps how its vertices are used.
    const bool aNoLone = a.hasNoLoneVertex();
    const bool otherNoLone = other.hasNoLoneVertex();
    try {
        // Frees what the previous operation left behind; may itself run out of memory.
        engine.reset();
        // The complement of an unchanged earlier result is left to the engine, which turns
        // round only the faces the operation reaches (and leaves the others as they are when it
        // turns the result back).
        const bool deferComplement = complement && a.isKnownSound() && !engine.isSectionMode();
        if (complement && !deferComplement) {
            a.negate();
        }
        if (type == eIntersection) {
            other.negate();
        }
        // A type outside the three negates nothing and so computes the union.
        Body u = deferComplement ? engine.uniteWithComplement(a, other)
                                 : engine.unite(a, other, complement);
        if (complement) {
            engine.turnResult(u);
        }
        // The result's volume is bounded by the operands'. Near-coincident faces can mislead
        // the classification into keeping or dropping whole shells; the bounds turn what would
        // be a plainly wrong body (an empty union of two solids, say) into a refusal. The
        // engine summed its operands' volumes as it checked them, after the complements were
        // taken.
        const double volumeA = complement ? -engine.operandVolume(0) : engine.operandVolume(0);
        const double volumeB =
            type == eIntersection ? -engine.operandVolume(1) : engine.operandVolume(1);
        // The assembly summed the result's volume as it checked it, unless an operand was empty
        // (and given back without the walk).
        const double volume =
            boundVolume ? (engine.resultChecked() ? engine.resultVolume() : enclosedVolume(u))
                        : 0.0;
        if (boundVolume && !isPlausibleResultVolume(type, volumeA, volumeB, volume)) {
            throwInternal(InternalCode::kImplausibleResult, "boolean: volume out of bounds");
        }
        // Faces enclosing no volume (what touching operands may leave of an intersection) are
        // not a solid; the sound answer there is empty, which the engine did not find.
        if (boundVolume && !u.isNull() && !(volume > gEpsAbsSqrd)) {
            throwInternal(InternalCode::kImplausibleResult, "boolean: a result without volume");
        }
        // Nor is a sliver whose corners lie within the convex hull's tolerance of one plane:
        // it has no hull, which the validity rules ask for. Only results with next to no volume
        // are asked.
        if (boundVolume && !u.isNull() &&
            volume < kThinShare * (std::fabs(volumeA) + std::fabs(volumeB)) && !hasConvexHull(u)) {
            throwInternal(InternalCode::kImplausibleResult,
                          "boolean: a result too thin for a hull");
        }
        a.modified();
        other.modified();
        const bool noLone = engine.mergeCoplanarEntities(u, aNoLone, otherNoLone);
        // A fault the engine did not notice is a refusal, not an answer.
        if (const char* fault = booleanResultFault(u, engine.passedFaceMark())) {
            throwInternal(InternalCode::kImplausibleResult, fault);
        }
        // The next operation on the result can skip checking it again.
        if (boundVolume && engine.resultChecked()) {
            u.setKnownSound(volume);
            if (noLone) {
                u.setNoLoneVertex();
            }
        }
        return u;
    } catch (...) {
        // Whatever the failure (an internal code, an allocation that failed), the operands'
        // entities may already belong to the half-built result: the engine takes whatever is
        // left and frees it with that result at the next operation.
        engine.abandon(a, other);
        a.modified();
        other.modified();
        throw;
    }
}

}  // namespace

const BooleanNote& lastBooleanNote() {
    return booleanNote();
}

Body Body::boolOper(Body& other, BoolOperType type) {
    BooleanEngine& engine = BooleanEngine::instance();
    if (&other == this) {
        switch (type) {
            case eUnion:
            case eIntersection:
                return *this;
            case eDifference:
                init(true);
                return Body();
            default:
                // Consumed like every operand of a Boolean, also when refused.
                init(true);
                throw eBadInput;
        }
    }
    const bool bounded = !isNegated() && !other.isNegated() && !isNull() && !other.isNull() &&
                         type >= eUnion && type <= eIntersection;
    BooleanNote& note = booleanNote();
    note = BooleanNote();
    // A section, negated operands and empty ones run once, as they come: snapping onto a
    // complement or onto the section's box would move the wrong thing. So do broken operands,
    // which the engine refuses.
    // Operands with nothing of B near A run once too, without copies: nothing would move or
    // lie a hair off A, and a refusal there does not come from near coincidence. So do operands
    // whose near vertices all stay put and lie clear of A by more than any run changes. An empty
    // answer that the boxes contradict is refused there; one that only the operands can contradict
    // needs their copies, as a snapped run does. The unchanged result of an earlier operation was
    // walked in full when it was made.
    auto walkable = [](const Body& body) { return body.isKnownSound() || isWalkableOperand(body); };
    bool plain = !bounded || engine.isSectionMode() || !walkable(*this) || !walkable(other);
    const EmptyAnswer empty =
        plain ? EmptyAnswer::kPossible : emptyAnswer(type, interval(), other.interval());
    // Whether the first run's snapping is known to move nothing (its dry run said so): the
    // snapping is then not run again on the same operands.
    bool firstRunMovesNothing = false;
    try {
        if (!plain && empty != EmptyAnswer::kToCheck) {
            const SnapReport dry = snapOperand(other, *this, kRunTable[0].snap * gEpsAbs, false);
            plain = dry.movedVertices == 0 &&
                    (dry.nearVertices == 0 || dry.nearestGap > kFarFromEveryRun * gEpsAbs);
            firstRunMovesNothing = dry.movedVertices == 0;
        }
    } catch (...) {
        engine.abandon(*this, other);
        modified();
        other.modified();
        throw;
    }
    if (plain) {
        note.attempts = 1;
        Body result = runBoolean(*this, other, type, bounded);
        if (result.isNull() && empty == EmptyAnswer::kImpossible) {
            // Both operands are already consumed, as by any failed run.
            throwInternal(InternalCode::kImplausibleResult, "boolean: empty result");
        }
        return result;
    }
    // Near-coincident operands are snapped together first; when the engine still cannot decide
    // (an internal code), the operation starts again from copies of the operands with a
    // smaller snapping distance, then with B shifted. Bad input throws its own code at once.
    // Whatever escapes (an allocation failing in a copy or in the snapping, say) leaves both
    // operands consumed, as a failed run of the engine does.
    try {
        Body originalA = copy();
        Body originalB = other.copy();
        for (int attempt = 0;; ++attempt) {
            const bool last = attempt + 1 == kRuns;
            // The first run's snapping was already tried dry when it moves nothing.
            const bool snaps = attempt != 0 || !firstRunMovesNothing;
            note.attempts = attempt + 1;
            note.snapDistance = kRunTable[attempt].snap * gEpsAbs;
            note.shift = kRunTable[attempt].shift * gEpsAbs;
            try {
                const SnapReport moved =
                    snaps ? prepareOperand(other, *this, kRunTable[attempt]) : SnapReport();
                note.movedVertices = moved.movedVertices;
                note.largestMove = moved.largestMove;
                Body result = runBoolean(*this, other, type, bounded);
                if (result.isNull() && empty == EmptyAnswer::kImpossible) {
                    throwInternal(InternalCode::kImplausibleResult, "boolean: empty result");
                }
                if (result.isNull() && empty == EmptyAnswer::kToCheck) {
                    // The operands as this run saw them: B moved again, the same way.
                    Body snappedB = originalB.copy();
                    if (snaps) {
                        prepareOperand(snappedB, originalA, kRunTable[attempt]);
                    }
                    if (emptyResultContradicts(type, originalA, snappedB)) {
                        throwInternal(InternalCode::kImplausibleResult, "boolean: empty result");
                    }
                }
                return result;
            } catch (ErrorCode code) {
                if (note.firstCode == 0) {
                    note.firstCode = static_cast<int>(code);
                }
                if (last || static_cast<int>(code) < kFirstInternalCode) {
                    throw;
                }
            }
            // The failed run consumed the operands; the next starts from copies of the originals,
            // which stay for the check of an empty result.
            *this = originalA.copy();
            other = originalB.copy();
        }
    } catch (...) {
        engine.abandon(*this, other);
        modified();
        other.modified();
        throw;
    }
}

Body Body::operator+(const Body& b) {
    return boolOper(const_cast<Body&>(b), eUnion);
}

Body Body::operator-(const Body& b) {
    return boolOper(const_cast<Body&>(b), eDifference);
}

Body Body::operator*(const Body& b) {
    return boolOper(const_cast<Body&>(b), eIntersection);
}

Body& Body::operator+=(const Body& b) {
    Body r = boolOper(const_cast<Body&>(b), eUnion);
    return *this = r;
}

Body& Body::operator-=(const Body& b) {
    Body r = boolOper(const_cast<Body&>(b), eDifference);
    return *this = r;
}

Body& Body::operator*=(const Body& b) {
    Body r = boolOper(const_cast<Body&>(b), eIntersection);
    return *this = r;
}

}  // namespace Facetron
