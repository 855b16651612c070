#ifndef FACETRON_CONSTRUCTION_POLYGONVERTEXDATA_H
#define FACETRON_CONSTRUCTION_POLYGONVERTEXDATA_H

#include "modeler/geometry/Circle3d.h"

namespace Facetron {

class CircleCurve;
class Surface;

// How an augmented polygon runs from its point i to point i+1 (an arc) or how it rounds the
// corner at point i (a fillet). The caller owns the records and the arrays pointing to them; a
// record is a plain value. The expansion writes the circle it computes back into the record,
// and the face and sweep constructors the curve and surface they make for it, so one record
// array serves one construction at a time.
struct PolygonVertexData {
    enum Type { kArc3d = 0, kArcByRadius = 1, kArcByBulge = 2, kFilletByRadius = 3 };

    Type type;
    // Given for kArc3d; the radius alone for kArcByRadius and kFilletByRadius until the
    // expansion computes the whole circle.
    Circle3d circle;
    // Facets of the full circle, at least 4.
    int approx;
    // kArcByRadius only: which of the two circles of the radius through both points is meant.
    bool leftCenter;
    // kArcByBulge only: tan(included angle / 4), positive counter-clockwise about the normal.
    double bulge;
    CircleCurve* curve;
    Surface* surface;

    // kArcByBulge (value = bulge) or kFilletByRadius (value = radius). Throws
    // eApproximationMustBeAtLeastFour, eFilletRadiusMustBePositive,
    // eFilletByRadiusOrArcByBulgeTypeExpected in that order.
    PolygonVertexData(Type type, double value, int approx);
    // kArcByRadius; a negative radius runs the arc clockwise. Throws eArcByRadiusTypeExpected,
    // eRadiusMustNotBeZero, eApproximationMustBeAtLeastFour in that order.
    PolygonVertexData(Type type, double radius, bool leftCenter, int approx);
    // kArc3d. Throws eArc3dTypeExpected, eRadiusMustNotBeZero, eApproximationMustBeAtLeastFour
    // in that order.
    PolygonVertexData(Type type, const Circle3d& circle, int approx);

    // Whether the record makes the segment from its point to the next an arc.
    bool isArc() const { return type != kFilletByRadius && !(type == kArcByBulge && bulge == 0.0); }
    bool isFillet() const { return type == kFilletByRadius; }
};

}  // namespace Facetron

#endif
