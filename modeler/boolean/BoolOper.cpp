#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanVolumeBounds.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/topology/Body.h"

namespace Facetron {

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
    const bool complement = type == eDifference || type == eIntersection;
    // The result's volume is bounded by the operands'. Near-coincident faces can mislead the
    // classification into keeping or dropping whole shells; the bounds turn what would be a
    // plainly wrong body (an empty union of two solids, say) into a refusal.
    // An empty operand is given back without the engine's walks, and needs no bounds.
    const bool boundVolume = !isNegated() && !other.isNegated() && !isNull() && !other.isNull() &&
                             type >= eUnion && type <= eIntersection;
    try {
        // Frees what the previous operation left behind; may itself run out of memory.
        engine.reset();
        if (complement) {
            negate();
        }
        if (type == eIntersection) {
            other.negate();
        }
        // A type outside the three negates nothing and so computes the union.
        Body u = engine.unite(*this, other);
        if (complement) {
            u.negate();
        }
        // The engine summed its operands' volumes as it checked them, after the complements
        // were taken.
        const double volumeA = complement ? -engine.operandVolume(0) : engine.operandVolume(0);
        const double volumeB =
            type == eIntersection ? -engine.operandVolume(1) : engine.operandVolume(1);
        if (boundVolume && !isPlausibleResultVolume(type, volumeA, volumeB, enclosedVolume(u))) {
            throwInternal(InternalCode::kImplausibleResult, "boolean: volume out of bounds");
        }
        modified();
        other.modified();
        u.mergeCoplanarEntities();
        return u;
    } catch (...) {
        // Whatever the failure (an internal code, an allocation that failed), the operands'
        // entities may already belong to the half-built result: the engine takes whatever is
        // left and frees it with that result at the next operation.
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
