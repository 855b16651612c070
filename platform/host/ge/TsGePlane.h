#ifndef FACETRON_HOST_GE_TSGEPLANE_H
#define FACETRON_HOST_GE_TSGEPLANE_H

#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/ge/TsGeVector3d.h"

// An unbounded plane of the host's geometry library: a point on it and a unit normal.
class TsGePlane {
public:
    static const TsGePlane kXYPlane;

    TsGePlane() : mOrigin(TsGePoint3d::kOrigin), mNormal(TsGeVector3d::kZAxis) {}
    // The normal is normalised; a null normal gives the plane's normal (0, 0, 1).
    TsGePlane(const TsGePoint3d& origin, const TsGeVector3d& normal) { set(origin, normal); }

    TsGePlane& set(const TsGePoint3d& origin, const TsGeVector3d& normal);
    const TsGePoint3d& pointOnPlane() const { return mOrigin; }
    const TsGeVector3d& normal() const { return mNormal; }

    double signedDistanceTo(const TsGePoint3d& p) const { return mNormal.dotProduct(p - mOrigin); }
    double distanceTo(const TsGePoint3d& p) const;
    bool isOn(const TsGePoint3d& p, const TsGeTol& tol = TsGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    TsGePoint3d closestPointTo(const TsGePoint3d& p) const {
        return p - mNormal * signedDistanceTo(p);
    }

private:
    TsGePoint3d mOrigin;
    TsGeVector3d mNormal;
};

#endif
