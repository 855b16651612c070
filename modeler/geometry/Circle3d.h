#ifndef FACETRON_GEOMETRY_CIRCLE3D_H
#define FACETRON_GEOMETRY_CIRCLE3D_H

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

class Transf3d;

// A circle in space: the axis point is the centre, the axis direction the normal. A negative
// radius is legal and reverses the sense in which tessellate runs. The default value (null
// centre, null normal, radius 0) is the null circle that queries return when there is no circle.
struct Circle3d {
    Line3d axis;
    double radius;

    Circle3d() : axis(Line3d::kNull), radius(0.0) {}
    Circle3d(const Line3d& axis_, double radius_) : axis(axis_), radius(radius_) {}

    // The circle of the given radius through p1 and p2 about the normal. With flag true the
    // counter-clockwise arc from p1 to p2 is the shorter one, with flag false the longer one.
    // Throws eRadiusMustNotBeZero, eNullNormalVector, eRadiusTooSmall in that order.
    Circle3d(const Point3d& p1, const Point3d& p2, const Vector3d& normal, double radius,
             bool flag);

    // The fillet circle touching the corner p1 -> p2 -> p3 from inside; its normal is the
    // corner's, so it runs counter-clockwise from its touching point on p1p2 to the one on p2p3.
    // Throws eRadiusMustBePositive, ePointsAreColinearOrCoincident, eCannotCreateTouchingCircle
    // in that order.
    Circle3d(const Point3d& p1, const Point3d& p2, const Point3d& p3, double radius);

    const Point3d& center() const { return axis.point; }
    const Vector3d& normal() const { return axis.direction; }

    bool isValid() const;
    bool isEqual(const Circle3d& c) const;

    // Moves the circle with t. The radius follows t's scale across the normal; the normal is
    // kept of unit length so that transformed circles compare equal to constructed ones.
    void operator*=(const Transf3d& t);

    // Writes the arc from start to end into out and returns the number of points. The inner
    // points lie on a grid of approx steps fixed by the circle, so arcs of one circle share
    // their facet vertices; equal start and end give the full turn. out must have room for
    // approx + 2 points. Throws eRadiusMustNotBeZero, eApproximationMustBeAtLeastFour.
    int tessellate(int approx, bool ccw, Point3d start, Point3d end, Point3d* out) const;
};

}  // namespace Facetron

#endif
