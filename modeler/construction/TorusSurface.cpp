/*
 * Implements the torus that torus facets lie on: both radii and both facet counts are kept beside
 * the revolution axis. circle picks which circle of a plane section a facet edge follows, using
 * majorApprox_ to match chords. save and restore write and read the four numbers in the same order
 * after the base fields.
 */
#include "modeler/construction/TorusSurface.h"

#include <cmath>

#include "modeler/geometry/RecordIo.h"

namespace Facetron {

TorusSurface::TorusSurface(const Line3d& axis, double majorRadius, double minorRadius,
                           int majorApprox, int minorApprox, Body* body)
    : RevolutionSurface(axis, axis.direction.perpend(), body),
      majorRadius_(majorRadius),
      minorRadius_(minorRadius),
      majorApprox_(majorApprox),
      minorApprox_(minorApprox) {}

bool TorusSurface::transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) {
    // Both radii scale only for rigid or equal-scaling transforms; otherwise false is returned
    // with the axis already moved.
    const double scale = scaleAcrossAxis(t, type);
    RevolutionSurface::transform(t, Transf3d::kGeneral, v);
    if (type != Transf3d::kRigid && type != Transf3d::kEqualScaling) {
        return false;
    }
    majorRadius_ *= scale;
    minorRadius_ *= scale;
    return true;
}

Circle3d TorusSurface::circle(const Plane& plane, const Line3d& line) const {
    const Vector3d& n = plane.normal;
    const Vector3d& a = axis_.direction;
    const Point3d& c = axis_.point;
    const double offset = n % c + plane.d;
    // A plane across the axis cuts two circles about it, of radii major minus and plus r0, where
    // r0 is the tube's half-width at height h; h is clamped to the tube so that r0 stays real.
    if (n.isParallel(a)) {
        double h = -offset;
        if (h > minorRadius_) {
            h = minorRadius_;
        } else if (h < -minorRadius_) {
            h = -minorRadius_;
        }
        const double r0 = std::sqrt(minorRadius_ * minorRadius_ - h * h);
        const Point3d center = c + n * h;
        // Facet edges are chords of the majorApprox-gon, so their lines run at k times the
        // circle's radius from its centre. A restored count of 0 or less means no facets.
        const double k = majorApprox_ > 0 ? std::cos(kPi / majorApprox_) : 1.0;
        const double e = line.dist(center);
        const double inner = majorRadius_ - r0, outer = majorRadius_ + r0;
        // The circle is chosen by comparing the edge's distance from the centre with each circle's
        // chord distance. With majorApprox 4, k is about 0.707; with radii 3 and 5, an edge at 2.2
        // matches 3 * 0.707, about 2.12, and the inner circle is taken.
        const double r = std::fabs(e - inner * k) <= std::fabs(e - outer * k) ? inner : outer;
        return Circle3d(Line3d(center, n), r);
    }
    // A plane through the axis cuts the tube circles on either side, and the one whose centre is
    // nearer the edge line is returned; any other plane gives the null circle.
    if (n.isPerpend(a) && std::fabs(offset) < gEpsAbs) {
        const Vector3d w = (a * n).normalize();
        const Point3d plus = c + w * majorRadius_, minus = c - w * majorRadius_;
        const Point3d center = line.dist(plus) < line.dist(minus) ? plus : minus;
        return Circle3d(Line3d(center, n), minorRadius_);
    }
    return Circle3d();
}

Vector3d TorusSurface::normal(const Point3d& p) const {
    // In this frame the local y axis is the radial direction of p.
    const Transf3d frame(axis_.point, axis_.direction, p - axis_.point);
    Point3d local = frame.invert(true) * p;
    // Taking the major radius off local y leaves p's offset from the tube's centre circle, which
    // the frame turns back into the normal's direction.
    local.y -= majorRadius_;
    return (frame * local.toVector3d()).normalize();
}

void TorusSurface::print(FILE* file) const {
    const Point3d& c = axis_.point;
    const Vector3d& v = axis_.direction;
    std::fprintf(file, "TorusSurface[%2d]:\n", index());
    std::fprintf(file, "%20sCenter = %8.3f %8.3f %8.3f\n", "", c.x, c.y, c.z);
    std::fprintf(file, "%20sVector = %8.3f %8.3f %8.3f\n", "", v.x, v.y, v.z);
    std::fprintf(file, "%20sMajRad = %8.3f\n", "", majorRadius_);
    std::fprintf(file, "%20sMinRad = %8.3f\n", "", minorRadius_);
    std::fprintf(file, "%20sMajAppr= %d\n", "", majorApprox_);
    std::fprintf(file, "%20sMinAppr= %d\n", "", minorApprox_);
}

void TorusSurface::save(SaveRestoreCallback* cb) const {
    RevolutionSurface::save(cb);
    recordio::saveDouble(cb, majorRadius_);
    recordio::saveDouble(cb, minorRadius_);
    recordio::saveInt32(cb, majorApprox_);
    recordio::saveInt32(cb, minorApprox_);
}

void TorusSurface::restore(SaveRestoreCallback* cb) {
    RevolutionSurface::restore(cb);
    majorRadius_ = recordio::restoreDouble(cb);
    minorRadius_ = recordio::restoreDouble(cb);
    majorApprox_ = recordio::restoreInt32(cb);
    minorApprox_ = recordio::restoreInt32(cb);
}

}  // namespace Facetron
