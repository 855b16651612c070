/*
 * Implements a cylinder of fixed radius_ about axis_. transform keeps it a cylinder under
 * similarities and under stretches along the axis. save and restore handle radius_ and approx_
 * after the base record, in matching order.
 */
#include "modeler/construction/CylinderSurface.h"

#include "modeler/geometry/RecordIo.h"

namespace Facetron {

CylinderSurface::CylinderSurface(const Line3d& axis, double radius, int approx, Body* body)
    : RevolutionSurface(axis, axis.direction.perpend(), body), radius_(radius), approx_(approx) {}

bool CylinderSurface::transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) {
    // The scale is taken before the base class transforms axis_.
    const double scale = scaleAcrossAxis(t, type);
    RevolutionSurface::transform(t, Transf3d::kGeneral, v);
    if (type == Transf3d::kRigid || type == Transf3d::kEqualScaling) {
        radius_ *= scale;
        return true;
    }
    if (!v.isParallel(axis_.direction)) {
        // A stretch not along the axis would make the sections non-circular.
        return false;
    }
    // An axial stretch changes the radius by the length of the image of a vector perpendicular to
    // the axis.
    radius_ *= (t * axis_.direction.perpend()).length();
    return true;
}

Circle3d CylinderSurface::circle(const Plane& plane, const Line3d&) const {
    double t = 0.0;
    if (!axisParameterOfPlane(plane, t)) {
        return Circle3d();
    }
    return Circle3d(Line3d(axis_.point + axis_.direction * t, plane.normal), radius_);
}

Vector3d CylinderSurface::normal(const Point3d& p) const {
    const Vector3d& a = axis_.direction;
    // The point is projected onto the axis, and the normal runs from that foot out to p.
    const Point3d foot = axis_.point + a * ((p - axis_.point) % a);
    return (p - foot).normalize();
}

void CylinderSurface::print(FILE* file) const {
    std::fprintf(file, "CylinderSurface[%2d]:\n", index());
    printAxis(file, "Point ");
    std::fprintf(file, "%20sRadius = %8.3f\n", "", radius_);
    std::fprintf(file, "%20sApprox = %d\n", "", approx_);
}

void CylinderSurface::save(SaveRestoreCallback* cb) const {
    RevolutionSurface::save(cb);
    recordio::saveDouble(cb, radius_);
    recordio::saveInt32(cb, approx_);
    // restore skips the same 4 padding bytes after approx_.
    recordio::savePadding(cb, 4);
}

void CylinderSurface::restore(SaveRestoreCallback* cb) {
    RevolutionSurface::restore(cb);
    radius_ = recordio::restoreDouble(cb);
    approx_ = recordio::restoreInt32(cb);
    recordio::skipPadding(cb, 4);
}

}  // namespace Facetron
