/*
 * Constructors for the arc and fillet records of an augmented polygon. Each one starts with null
 * curve and surface and bulge 0, checks its type, radius and approx, and throws an ErrorCode at
 * the first check that fails.
 */
#include "modeler/construction/PolygonVertexData.h"

#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"

namespace Facetron {

PolygonVertexData::PolygonVertexData(Type type_, double value, int approx_)
    : type(type_), approx(approx_), leftCenter(true), bulge(0.0), curve(nullptr), surface(nullptr) {
    if (approx_ < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    // A fillet radius must exceed gEpsAbs. No bulge value is rejected, since bulge 0 only makes
    // isArc false.
    if (type_ == kFilletByRadius && value <= gEpsAbs) {
        throw eFilletRadiusMustBePositive;
    }
    if (type_ == kFilletByRadius) {
        circle.radius = value;
    } else if (type_ == kArcByBulge) {
        bulge = value;
    } else {
        // kArc3d and kArcByRadius reach this throw only after the approx and radius checks, so
        // here the type is tested last.
        throw eFilletByRadiusOrArcByBulgeTypeExpected;
    }
}

PolygonVertexData::PolygonVertexData(Type type_, double radius, bool leftCenter_, int approx_)
    : type(type_),
      approx(approx_),
      leftCenter(leftCenter_),
      bulge(0.0),
      curve(nullptr),
      surface(nullptr) {
    if (type_ != kArcByRadius) {
        throw eArcByRadiusTypeExpected;
    }
    // The sign is kept, since a negative radius runs the arc clockwise; -5 is accepted and only a
    // magnitude within gEpsAbs is rejected.
    if (std::fabs(radius) <= gEpsAbs) {
        throw eRadiusMustNotBeZero;
    }
    if (approx_ < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    circle.radius = radius;
}

PolygonVertexData::PolygonVertexData(Type type_, const Circle3d& circle_, int approx_)
    : type(type_),
      circle(circle_),
      approx(approx_),
      leftCenter(true),
      bulge(0.0),
      curve(nullptr),
      surface(nullptr) {
    // Here the type is checked first, before the radius and approx.
    if (type_ != kArc3d) {
        throw eArc3dTypeExpected;
    }
    if (std::fabs(circle_.radius) <= gEpsAbs) {
        throw eRadiusMustNotBeZero;
    }
    if (approx_ < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
}

}  // namespace Facetron
