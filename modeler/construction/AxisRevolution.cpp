/*
 * Builds a solid by turning a planar profile polygon about an axis through a given angle, with
 * approx edges for a full circle. The short overload passes the origin, scale 1 and twist 0. The
 * long overload checks its input, builds the profile as a face of a local body and projects the
 * axis into the profile plane. It then takes the circle of the profile's farthest vertex as a
 * one-point closed path (full turn) or a two-point arc path, and hands it to extrusionAlongPath.
 */
#include <cmath>

#include "modeler/construction/FaceAgainstAxis.h"
#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/PolygonVertexData.h"
#include "modeler/construction/SweepProfile.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Body Body::axisRevolution(const Point3d* points, PolygonVertexData** data, int n,
                          const Vector3d& normal, const Line3d& axis, double angle, int approx) {
    return axisRevolution(points, data, n, normal, axis, angle, approx, Point3d::kNull, 1.0, 0.0);
}

Body Body::axisRevolution(const Point3d* points, PolygonVertexData** data, int n,
                          const Vector3d& normal, const Line3d& axis, double angle, int approx,
                          const Point3d& fixedPoint, double scale, double twistAngle) {
    // Angles within 1e-10 of a full turn become exactly ±kTwoPi, so the exact comparison for a
    // full turn further down holds for them.
    if (std::fabs(angle) >= kTwoPi - 1e-10) {
        angle = angle < 0.0 ? -kTwoPi : kTwoPi;
    }
    if (points == nullptr) {
        throw eProfilePolygonPointerIsNull;
    }
    if (n <= 0) {
        throw eProfilePolygomNustContainAtLeastOnePoint;
    }
    if (axis.direction.lengthSqrd() <= gEpsNorSqrd) {
        throw eBadAxis;
    }
    if (approx < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    if (std::fabs(angle) <= 1e-10) {
        throw eAngleMustNotBeZero;
    }
    const ProfileRecordsOfLocalBody detach(data, n);
    Body profile;
    Face* const face = new Face(points, data, n, normal, 0, false, &profile);
    const Plane plane = face->plane();
    const Vector3d unit = axis.direction.normalize();
    // The axis direction with its component along the plane normal removed; it is near zero when
    // the axis stands across the plane.
    const Vector3d along = unit - plane.normal * (unit % plane.normal);
    if (along.lengthSqrd() <= gEpsNorSqrd) {
        throw eAxisOfRevolutionMustLieInPolygonPlane;
    }
    // The axis moved onto the plane along the normal, so distances and projections below are
    // measured in the profile plane.
    const Line3d inPlane(axis.point - plane.normal * plane.dist(axis.point), along.normalize());
    // The fixed point only matters when the copies grow or turn about it (the short form
    // passes the origin, wherever the profile lies).
    if ((scale != 1.0 || twistAngle != 0.0) && std::fabs(plane.dist(fixedPoint)) >= gEpsAbs) {
        throw eFixedPointMustLieInPolygonPlane;
    }
    checkFaceAgainstAxis(face, inPlane);

    // The path is the circle of the profile's farthest vertex (the first of equals).
    const Edge* const head = face->edgeLoop();
    const Edge* e = head;
    Point3d far = e->vertex()->point();
    // Starting below any distance makes the first vertex the initial candidate; the strict
    // comparison keeps the first of equal distances.
    double farthest = -1.0;
    do {
        const double d = inPlane.dist(e->vertex()->point());
        if (d > farthest) {
            farthest = d;
            far = e->vertex()->point();
        }
        e = e->next();
    } while (e != head);
    const Vector3d turn = inPlane.direction * (far - inPlane.project(far));
    // The face is negated when its normal points against the sense in which far moves for the sign
    // of angle. A vertex on the axis gives a zero turn and no negation.
    if ((turn % face->plane().normal) * angle < 0.0) {
        face->negate();
    }
    // A negative radius runs the path arc clockwise about the axis, the way a negative angle
    // turns.
    PolygonVertexData arc(PolygonVertexData::kArc3d,
                          Circle3d(inPlane, angle < 0.0 ? -farthest : farthest), approx);
    // Exact equality works only because of the snapping at the top.
    const bool full = std::fabs(angle) == kTwoPi;
    const Point3d path[2] = {far, Transf3d::rotation(inPlane, angle) * far};
    PolygonVertexData* pathData[2] = {&arc, nullptr};
    // A full turn passes one point and the closed flag; otherwise the arc runs from far to its
    // image rotated by angle.
    return extrusionAlongPath(profile, Body(), path, pathData, full ? 1 : 2, full, true, fixedPoint,
                              scale, twistAngle, MorphingMap::kNull);
}

}  // namespace Facetron
