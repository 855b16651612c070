/*
 * Builds a straight or conical pipe as one body: it makes an outer and an inner cone with the same
 * axis, baseNormal and approx, turns the inner one inside out, and bridges each outer cap to the
 * matching inner cap so the cap becomes an annulus. The inner caps get a scratch mark before the
 * two bodies are combined, and are deleted afterwards. Every overload ends in the full pipeConic.
 * The plain pipe repeats each radius for both ends, and the overloads without baseNormal pass
 * Vector3d::kNull.
 */
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"

namespace Facetron {

namespace {

// Walks the body's face list and returns the first face with the mark on, or nullptr when no face
// has it; pipeConic uses the result without a null test.
Face* findMarked(const Body& body, unsigned mark) {
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f->isFlagOn(mark)) {
            return f;
        }
    }
    return nullptr;
}

}  // namespace

Body Body::pipe(const Line3d& axis, double outerRadius, double innerRadius, int approx) {
    return pipeConic(axis, Vector3d::kNull, outerRadius, innerRadius, outerRadius, innerRadius,
                     approx);
}

Body Body::pipe(const Line3d& axis, const Vector3d& baseNormal, double outerRadius,
                double innerRadius, int approx) {
    return pipeConic(axis, baseNormal, outerRadius, innerRadius, outerRadius, innerRadius, approx);
}

Body Body::pipeConic(const Line3d& axis, double outerRadius1, double innerRadius1,
                     double outerRadius2, double innerRadius2, int approx) {
    return pipeConic(axis, Vector3d::kNull, outerRadius1, innerRadius1, outerRadius2, innerRadius2,
                     approx);
}

Body Body::pipeConic(const Line3d& axis, const Vector3d& baseNormal, double outerRadius1,
                     double innerRadius1, double outerRadius2, double innerRadius2, int approx) {
    // Each of the four radii must exceed gEpsAbs. This test comes before the ordering test, so a
    // zero or negative radius reports eRadiusMustBePositive.
    if (innerRadius1 <= gEpsAbs || innerRadius2 <= gEpsAbs || outerRadius1 <= gEpsAbs ||
        outerRadius2 <= gEpsAbs) {
        throw eRadiusMustBePositive;
    }
    // At each end the outer radius must exceed the inner by more than gEpsAbs; outer 10 with inner
    // 10 throws.
    if (outerRadius1 - gEpsAbs <= innerRadius1 || outerRadius2 - gEpsAbs <= innerRadius2) {
        throw eInnerRadiusMustBeSmallerThanOuterRadius;
    }
    Body outer = cone(axis, baseNormal, outerRadius1, outerRadius2, approx);
    Body inner = cone(axis, baseNormal, innerRadius1, innerRadius2, approx);

    Face* const outerBase = findMarked(outer, kFaceBaseCapMark);
    Face* const outerTop = findMarked(outer, kFaceTopCapMark);
    Face* const innerBase = findMarked(inner, kFaceBaseCapMark);
    Face* const innerTop = findMarked(inner, kFaceTopCapMark);
    // The loop heads are read before negate, because the bridge targets below are the edges after
    // these former heads.
    Edge* const innerBaseHead = innerBase->edgeLoop();
    Edge* const innerTopHead = innerTop->edgeLoop();
    // The mark goes with the inner caps through combine, so deleteMarkedFaces can find and drop
    // them once their loops have been bridged into the outer caps.
    innerBase->setFlagOn(kFacePipeDropScratch);
    innerTop->setFlagOn(kFacePipeDropScratch);

    // Turned inside out, the inner cone is the bore; the edge after each former loop head
    // then starts at the cap's first vertex, at the angle of the outer cap's first vertex, so
    // the bridges run radially.
    inner.negate();
    outerBase->edgeLoop()->mergeLoopsAddBridgeEdge(innerBaseHead->next());
    outerTop->edgeLoop()->mergeLoopsAddBridgeEdge(innerTopHead->next());
    // An annulus is no convex face: a fan across it would cover the hole.
    outerBase->setFlagOff(kFaceConvexFlag);
    outerTop->setFlagOff(kFaceConvexFlag);
    outerBase->modified();
    outerTop->modified();

    // combine brings the bore faces into the result; the marked inner caps are removed only after
    // that.
    Body body = outer.combine(inner);
    body.deleteMarkedFaces(kFacePipeDropScratch);
    return body;
}

}  // namespace Facetron
