/*
 * Implements the sphere that sphere facets lie on: radius and facet count are kept beside the
 * revolution axis, whose point is the centre, and plane sections and normals are answered from
 * them. save and restore write and read the same fields in the same order after the base class's.
 */
#include "modeler/construction/SphereSurface.h"

#include <cmath>

#include "modeler/geometry/RecordIo.h"

namespace Facetron {

SphereSurface::SphereSurface(const Point3d& center, double radius, int approx, Body* body)
    : RevolutionSurface(Line3d(center, Vector3d::kZDir), Vector3d::kXDir, body),
      radius_(radius),
      approx_(approx) {}

// The scale is read before the base transform moves the axis; the radius follows only for rigid or
// equal-scaling transforms, and otherwise false is returned with the axis already moved.
bool SphereSurface::transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) {
    const double scale = scaleAcrossAxis(t, type);
    RevolutionSurface::transform(t, Transf3d::kGeneral, v);
    if (type != Transf3d::kRigid && type != Transf3d::kEqualScaling) {
        return false;
    }
    radius_ *= scale;
    return true;
}

Circle3d SphereSurface::circle(const Plane& plane, const Line3d&) const {
    const Vector3d& n = plane.normal;
    double h = n % axis_.point + plane.d;
    // h is the signed distance of the centre from the plane. Clamping keeps the root real; radius
    // 5 and h 3 give a circle of radius 4 centred at the centre moved by -3n.
    if (h < -radius_) {
        return Circle3d();
    }
    if (h > radius_) {
        h = radius_;
    }
    return Circle3d(Line3d(axis_.point - n * h, n), std::sqrt(radius_ * radius_ - h * h));
}

Vector3d SphereSurface::normal(const Point3d& p) const {
    return (p - axis_.point).normalize();
}

void SphereSurface::print(FILE* file) const {
    const Point3d& c = axis_.point;
    std::fprintf(file, "SphereSurface[%2d]:\n", index());
    std::fprintf(file, "%20sCenter= %8.3f %8.3f %8.3f\n", "", c.x, c.y, c.z);
    std::fprintf(file, "%20sRadius= %8.3f\n", "", radius_);
    std::fprintf(file, "%20sApprox= %d\n", "", approx_);
}

void SphereSurface::save(SaveRestoreCallback* cb) const {
    RevolutionSurface::save(cb);
    recordio::saveDouble(cb, radius_);
    recordio::saveInt32(cb, approx_);
    recordio::savePadding(cb, 4);
}

void SphereSurface::restore(SaveRestoreCallback* cb) {
    RevolutionSurface::restore(cb);
    radius_ = recordio::restoreDouble(cb);
    approx_ = recordio::restoreInt32(cb);
    recordio::skipPadding(cb, 4);
}

}  // namespace Facetron
