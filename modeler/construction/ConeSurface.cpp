/*
 * Implements the cone surface as radius_ at the axis point changing by tanAngle_ along the axis
 * direction. The constructor derives the slope from the two end radii, and apex, circle and normal
 * derive their geometry from that pair. transform updates the pair only for mappings that keep a
 * cone a cone. save and restore handle the same fields in the same order after the base record, so
 * each must change together with the other.
 */
#include "modeler/construction/ConeSurface.h"

#include <cmath>

#include "modeler/geometry/RecordIo.h"

namespace Facetron {

ConeSurface::ConeSurface(const Line3d& axis, double radius1, double radius2, int approx, Body* body)
    : RevolutionSurface(axis, axis.direction.perpend(), body),
      radius_(radius1),
      tanAngle_(0.0),
      approx_(approx) {
    // A null axis has no height to spread the change of radius over; it stays a cylinder
    // rather than carrying an infinite slope.
    const double height = axis.direction.length();
    // The slope is the change of radius over the axis length: radii 2 and 5 with a direction of
    // length 3 give tanAngle_ 1.
    if (height > kEpsZero) {
        tanAngle_ = (radius2 - radius1) / height;
    }
}

Point3d ConeSurface::apex() const {
    // A near-zero slope has no apex, and this check also keeps the division below from blowing up.
    if (std::fabs(tanAngle_) <= gEpsNor) {
        return axis_.point;
    }
    // The radius reaches 0 at radius_ / tanAngle_ back along the direction: radius 2 and slope 1
    // put the apex at point minus 2 times direction.
    return axis_.point - axis_.direction * (radius_ / tanAngle_);
}

bool ConeSurface::transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) {
    // The scale is read before the base class moves axis_.
    const double scale = scaleAcrossAxis(t, type);
    RevolutionSurface::transform(t, Transf3d::kGeneral, v);
    if (type == Transf3d::kRigid || type == Transf3d::kEqualScaling) {
        // A similarity keeps the slope angle, so only the radius scales.
        radius_ *= scale;
        return true;
    }
    if (!v.isParallel(axis_.direction)) {
        // Any other stretch makes the sections non-circular, so the surface cannot be kept.
        return false;
    }
    const double across = (t * axis_.direction.perpend()).length();
    radius_ *= across;
    // An axial stretch scales the radius by the stretch across the axis and the slope by that over
    // the stretch along v.
    tanAngle_ *= across / v.length();
    return true;
}

Circle3d ConeSurface::circle(const Plane& plane, const Line3d&) const {
    double t = 0.0;
    // A plane that does not cross the axis as required gives the null circle.
    if (!axisParameterOfPlane(plane, t)) {
        return Circle3d();
    }
    return Circle3d(Line3d(axis_.point + axis_.direction * t, plane.normal),
                    tanAngle_ * t + radius_);
}

Vector3d ConeSurface::normal(const Point3d& p) const {
    const Vector3d& a = axis_.direction;
    const Point3d top = apex();
    const Vector3d v = p - top;
    const Vector3d across = a * v;
    // At the apex or on the axis line there is no radial direction, so the axis direction is
    // returned.
    if (v.lengthSqrd() <= gEpsNorSqrd || across.lengthSqrd() <= gEpsNorSqrd) {
        return a;
    }
    const Vector3d radial = v - a * (a % v);
    // The radial direction is tilted by the cone's half-angle about the line across the axis
    // through the apex.
    const Transf3d tilt = Transf3d::rotation(Line3d(top, across), std::atan(tanAngle_));
    return (tilt * radial).normalize();
}

void ConeSurface::print(FILE* file) const {
    std::fprintf(file, "ConeSurface[%2d]:\n", index());
    printAxis(file, "Origin");
    std::fprintf(file, "%20sRadius = %8.3f\n", "", radius_);
    std::fprintf(file, "%20sTanAng = %8.3f\n", "", tanAngle_);
    std::fprintf(file, "%20sApprox = %d\n", "", approx_);
}

void ConeSurface::save(SaveRestoreCallback* cb) const {
    // The cone fields follow the base record, and restore must read them back in this order.
    RevolutionSurface::save(cb);
    recordio::saveDouble(cb, radius_);
    recordio::saveDouble(cb, tanAngle_);
    recordio::saveInt32(cb, approx_);
    recordio::savePadding(cb, 4);
}

void ConeSurface::restore(SaveRestoreCallback* cb) {
    RevolutionSurface::restore(cb);
    radius_ = recordio::restoreDouble(cb);
    tanAngle_ = recordio::restoreDouble(cb);
    approx_ = recordio::restoreInt32(cb);
    recordio::skipPadding(cb, 4);
}

}  // namespace Facetron
