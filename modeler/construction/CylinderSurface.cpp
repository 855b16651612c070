#include "modeler/construction/CylinderSurface.h"

#include "modeler/geometry/RecordIo.h"

namespace Facetron {

CylinderSurface::CylinderSurface(const Line3d& axis, double radius, int approx, Body* body)
    : RevolutionSurface(axis, axis.direction.perpend(), body), radius_(radius), approx_(approx) {}

bool CylinderSurface::transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) {
    const double scale = scaleAcrossAxis(t, type);
    RevolutionSurface::transform(t, Transf3d::kGeneral, v);
    if (type == Transf3d::kRigid || type == Transf3d::kEqualScaling) {
        radius_ *= scale;
        return true;
    }
    if (!v.isParallel(axis_.direction)) {
        return false;
    }
    radius_ *= (t * axis_.direction.perpend()).length();
    return true;
}

Circle3d CylinderSurface::circle(const Plane& plane, const Line3d&) const {
    const Vector3d& n = plane.normal;
    const Vector3d& a = axis_.direction;
    if (!n.isParallel(a)) {
        return Circle3d();
    }
    const double an = a % n;
    const double s = an > 0.0 ? 1.0 : (an < 0.0 ? -1.0 : 0.0);
    const double t = -s * (n % axis_.point + plane.d);
    return Circle3d(Line3d(axis_.point + a * t, n), radius_);
}

Vector3d CylinderSurface::normal(const Point3d& p) const {
    const Vector3d& a = axis_.direction;
    const Point3d foot = axis_.point + a * ((p - axis_.point) % a);
    return (p - foot).normalize();
}

void CylinderSurface::print(FILE* file) const {
    const Point3d& p = axis_.point;
    const Vector3d& v = axis_.direction;
    std::fprintf(file, "CylinderSurface[%2d]:\n", index());
    std::fprintf(file, "%20sPoint  = %8.3f %8.3f %8.3f\n", "", p.x, p.y, p.z);
    std::fprintf(file, "%20sVector = %8.3f %8.3f %8.3f\n", "", v.x, v.y, v.z);
    std::fprintf(file, "%20sRadius = %8.3f\n", "", radius_);
    std::fprintf(file, "%20sApprox = %d\n", "", approx_);
}

void CylinderSurface::save(SaveRestoreCallback* cb) const {
    RevolutionSurface::save(cb);
    recordio::saveDouble(cb, radius_);
    recordio::saveInt32(cb, approx_);
    recordio::savePadding(cb, 4);
}

void CylinderSurface::restore(SaveRestoreCallback* cb) {
    RevolutionSurface::restore(cb);
    radius_ = recordio::restoreDouble(cb);
    approx_ = recordio::restoreInt32(cb);
    recordio::skipPadding(cb, 4);
}

}  // namespace Facetron
