/*
 * Holds the axis and the reference direction of a surface of revolution, with the work every such
 * surface shares: moving them under a transformation, writing and reading them, locating a plane
 * across the axis, and printing the axis. perpendicularPart restores the unit, perpendicular start
 * direction after construction and after non-rigid transforms.
 */
#include "modeler/construction/RevolutionSurface.h"

#include <cstdio>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"

namespace Facetron {

namespace {

// The unit part of s perpendicular to the unit vector n.
Vector3d perpendicularPart(const Vector3d& n, const Vector3d& s) {
    // With * as the cross product, (n×s)×n is s minus its part along n. For n = z and s = (1,0,1),
    // n×s = (0,1,0), times n gives (1,0,0).
    return ((n * s) * n).normalize();
}

}  // namespace

RevolutionSurface::RevolutionSurface()
    : Surface(nullptr), axis_(Line3d::kNull), startDir_(Vector3d::kNull) {}

// The axis direction is normalised here first, and perpendicularPart then receives it.
RevolutionSurface::RevolutionSurface(const Line3d& axis, const Vector3d& startDir, Body* body)
    : Surface(body), axis_(axis.point, axis.direction.normalize()) {
    startDir_ = perpendicularPart(axis_.direction, startDir);
}

bool RevolutionSurface::transform(const Transf3d& t, Transf3d::Type type, const Vector3d&) {
    axis_ *= t;
    startDir_ = t * startDir_;
    // A rigid motion keeps lengths and angles, so renormalising is skipped; a scale or shear can
    // change startDir's length and tilt it off the perpendicular.
    if (type != Transf3d::kRigid) {
        axis_.direction = axis_.direction.normalize();
        startDir_ = perpendicularPart(axis_.direction, startDir_);
    }
    return true;
}

double RevolutionSurface::scaleAcrossAxis(const Transf3d& t, Transf3d::Type type) const {
    if (type == Transf3d::kRigid) {
        return 1.0;
    }
    // Measured on the image of one perpendicular vector, so it assumes t scales every direction
    // across the axis alike.
    return (t * axis_.direction.perpend()).length();
}

void RevolutionSurface::save(SaveRestoreCallback* cb) const {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    // The base writes first, and restore must read the fields in this same order.
    Surface::save(cb);
    recordio::saveTuple(cb, axis_.point);
    recordio::saveTuple(cb, axis_.direction);
    recordio::saveTuple(cb, startDir_);
}

void RevolutionSurface::restore(SaveRestoreCallback* cb) {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    Surface::restore(cb);
    // Values are taken as read; unlike transform, nothing is renormalised here.
    axis_.point = recordio::restoreTuple<Point3d>(cb);
    axis_.direction = recordio::restoreTuple<Vector3d>(cb);
    startDir_ = recordio::restoreTuple<Vector3d>(cb);
}

bool RevolutionSurface::axisParameterOfPlane(const Plane& plane, double& t) const {
    const Vector3d& n = plane.normal;
    const Vector3d& a = axis_.direction;
    if (!n.isParallel(a)) {
        return false;
    }
    const double an = a % n;
    // With % as the dot product, s is the sign of a·n, and n·p + d is the plane's signed offset
    // from the axis point. For a = n = z, plane z = 5 (d = -5) and p at the origin, t = 5; with n
    // = -z and d = 5, s = -1 and t is again 5.
    const double s = an > 0.0 ? 1.0 : (an < 0.0 ? -1.0 : 0.0);
    t = -s * (n % axis_.point + plane.d);
    return true;
}

void RevolutionSurface::printAxis(FILE* file, const char* pointLabel) const {
    const Point3d& p = axis_.point;
    const Vector3d& v = axis_.direction;
    // Printing the empty string in a 20-wide field indents each line by 20 spaces.
    std::fprintf(file, "%20s%s = %8.3f %8.3f %8.3f\n", "", pointLabel, p.x, p.y, p.z);
    std::fprintf(file, "%20sVector = %8.3f %8.3f %8.3f\n", "", v.x, v.y, v.z);
}

}  // namespace Facetron
