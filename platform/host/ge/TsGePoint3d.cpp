/*
 * Carries out the point operations that need the matrix and plane types. transformBy applies a
 * full homogeneous 4x4 transform. project slides the point onto a plane along a given direction,
 * and orthoProject leaves the perpendicular foot to the plane itself.
 */
#include "platform/host/ge/TsGePoint3d.h"

#include "platform/host/ge/TsGeMatrix3d.h"
#include "platform/host/ge/TsGePlane.h"

TsGePoint3d& TsGePoint3d::transformBy(const TsGeMatrix3d& m) {
    const auto& e = m.entry;
    // The copy keeps the old coordinates, since x is overwritten before y and z read them.
    const TsGePoint3d p = *this;
    double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
    // A zero homogeneous weight is treated as 1, so the divisions below never divide by zero.
    if (w == 0) {
        w = 1;
    }
    x = (e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3]) / w;
    y = (e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3]) / w;
    z = (e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]) / w;
    return *this;
}

TsGePoint3d TsGePoint3d::project(const TsGePlane& plane, const TsGeVector3d& direction) const {
    const double along = plane.normal().dotProduct(direction);
    // A direction parallel to the plane never reaches it, so the point comes back unchanged.
    if (std::fabs(along) <= TsGeContext::gTol.equalVector()) {
        return *this;
    }
    return *this - direction * (plane.signedDistanceTo(*this) / along);
}

TsGePoint3d TsGePoint3d::orthoProject(const TsGePlane& plane) const {
    return plane.closestPointTo(*this);
}
