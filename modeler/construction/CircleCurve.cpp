/*
 * Implements the circle curve: a frame and radius that transform keeps consistent under
 * similarities and stretches along the normal, a printed dump, and a fixed-layout save and
 * restore.
 */
#include "modeler/construction/CircleCurve.h"

#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"

namespace Facetron {

// Only the radius's magnitude is kept, so a negative radius in c gives the same curve.
CircleCurve::CircleCurve(const Circle3d& c, int approx, Body* body)
    : Curve(body), transf_(c.axis), radius_(std::fabs(c.radius)), approx_(approx) {}

Line3d CircleCurve::axis() const {
    Point3d origin;
    Vector3d x, y, z;
    transf_.getCoordSystem(origin, x, y, z);
    // Normalised because a scaled frame's local z is no longer of unit length.
    return Line3d(origin, z.normalize());
}

bool CircleCurve::transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) {
    // Taken before the frame changes; its image's length is the uniform scale factor.
    const Vector3d across = axis().direction.perpend();
    transf_ = t * transf_;
    if (type == Transf3d::kRigid) {
        return true;
    }
    if (type == Transf3d::kEqualScaling) {
        radius_ *= (t * across).length();
        return true;
    }
    // The new frame's normal. A stretch is accepted only along it; the radius then scales as a
    // direction across the normal does. When false is returned, the frame has already been
    // replaced.
    const Vector3d normal = axis().direction;
    if (!v.isParallel(normal)) {
        return false;
    }
    radius_ *= (t * normal.perpend()).length();
    return true;
}

void CircleCurve::print(FILE* file) const {
    const Line3d a = axis();
    std::fprintf(file, "CircleCurve[%2d]:\n", index());
    std::fprintf(file, "%20sOrigin= %8.3f %8.3f %8.3f\n", "", a.point.x, a.point.y, a.point.z);
    std::fprintf(file, "%20sNormal= %8.3f %8.3f %8.3f\n", "", a.direction.x, a.direction.y,
                 a.direction.z);
    std::fprintf(file, "%20sRadius= %8.3f\n", "", radius_);
    std::fprintf(file, "%20sApprox= %d\n", "", approx_);
}

void CircleCurve::save(SaveRestoreCallback* cb) const {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    Curve::save(cb);
    // The 16 entries are written row by row, the order restore reads them in.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            recordio::saveDouble(cb, transf_(row, col));
        }
    }
    recordio::saveDouble(cb, radius_);
    recordio::saveInt32(cb, approx_);
    recordio::savePadding(cb, 4);
}

void CircleCurve::restore(SaveRestoreCallback* cb) {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    Curve::restore(cb);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            transf_(row, col) = recordio::restoreDouble(cb);
        }
    }
    radius_ = recordio::restoreDouble(cb);
    approx_ = recordio::restoreInt32(cb);
    recordio::skipPadding(cb, 4);
}

}  // namespace Facetron
