#include <cmath>

#include "modeler/construction/CircleCurve.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"

namespace Facetron {

Body Body::reducingElbow(const Point3d& elbowCenter, const Point3d& startCenter,
                         const Point3d& endCenter, double startRadius, double endRadius,
                         int majorApprox, int minorApprox) {
    if (startRadius <= gEpsAbs || endRadius <= gEpsAbs) {
        throw eRadiusMustBePositive;
    }
    if (majorApprox < 4 || minorApprox < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    const Vector3d d1 = startCenter - elbowCenter;
    const Vector3d d2 = endCenter - elbowCenter;
    const double l1 = d1.length();
    const double l2 = d2.length();
    const double bend = (l1 + l2) * 0.5;
    if (std::fabs(l1 - bend) > gEpsAbs || std::fabs(l2 - bend) > gEpsAbs) {
        throw eEndCentersMustHaveEqualDistance;
    }
    if (bend <= gEpsAbs || bend <= startRadius + gEpsAbs || bend <= endRadius + gEpsAbs) {
        throw eMajorRadiusMustBeGreaterThanMinorRadius;
    }
    // Ends in one direction (no bend) or in opposite directions (any plane through the line
    // would do) leave the plane of the bend undefined.
    if ((d1.normalize() * d2.normalize()).lengthSqrd() <= gEpsNorSqrd) {
        throw ePointsAreColinearOrCoincident;
    }

    const double angle = d1.angle(d2);
    int steps = static_cast<int>(std::lround(std::fabs(angle) * majorApprox / kTwoPi));
    if (steps < 2) {
        steps = 1;
    }

    // Built with the elbow centre at the origin, the start centre on +x and the bend turning
    // towards +y; the lamina's moving side faces the way the tube goes, its partner stays as
    // the start cap.
    Body body;
    Point3d center(bend, 0.0, 0.0);
    Vector3d normal = Vector3d::kYDir;
    Face* const end =
        new Face(Circle3d(Line3d(center, normal), startRadius), 2, minorApprox, &body);
    Face* const start = end->edgeLoop()->partner()->face();
    const Transf3d turn = Transf3d::rotation(Line3d::kZAxis, angle / steps);
    double radius = startRadius;
    for (int s = 0; s < steps; ++s) {
        const double next = startRadius + (s + 1) * (endRadius - startRadius) / steps;
        end->lift(turn * Transf3d::scaling(center, next / radius), true, &body);
        center = turn * center;
        normal = turn * normal;
        radius = next;
    }

    Surface* const side = new UnspecifiedSurface(&body);
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f != start && f != end) {
            f->setSurface(side);
        }
    }
    // The moved cap's edges still carry the start circle; they lie on the end circle now.
    Curve* const endCircle =
        new CircleCurve(Circle3d(Line3d(center, normal), endRadius), minorApprox, &body);
    Edge* e = end->edgeLoop();
    const int n = checkedLoopLength(e);
    for (int i = 0; i < n; ++i, e = e->next()) {
        e->setCurve(endCircle, false);
    }
    body.setAEFAndBEFFlags();
    body.align(Point3d::kNull, Vector3d::kXDir, Vector3d::kYDir, elbowCenter, d1, d2);
    return body;
}

}  // namespace Facetron
