/*
 * Sets the plane with a unit normal, falling back to +Z for a null one; distanceTo drops the sign.
 */
#include "platform/host/ge/TsGePlane.h"

TsGePlane& TsGePlane::set(const TsGePoint3d& origin, const TsGeVector3d& normal) {
    mOrigin = origin;
    mNormal = normal.normal();
    if (mNormal.isZeroLength()) {
        mNormal = TsGeVector3d::kZAxis;
    }
    return *this;
}

double TsGePlane::distanceTo(const TsGePoint3d& p) const {
    return std::fabs(signedDistanceTo(p));
}
