/*
 * Rejects any transform that is not a uniformly scaled orthogonal one. Otherwise it moves the
 * position, scales the height and carries the baseline direction through the transform. Both
 * methods rebuild that direction from the normal's perpendicular, turned by the rotation.
 */
#include "platform/host/db/TsDbText.h"

#include <cmath>

#include "platform/host/db/TsDbGeometrySupport.h"

Tesk::ErrorStatus TsDbText::transformBy(const TsGeMatrix3d& m) {
    if (!m.isUniScaledOrtho()) {
        return Tesk::eCannotScaleNonUniformly;
    }
    const TsGeVector3d x = mNormal.perpVector();
    const TsGeVector3d direction =
        x * std::cos(mRotation) + mNormal.crossProduct(x) * std::sin(mRotation);
    const TsGeVector3d n = tsdb_internal::transformedNormal(m, mNormal);
    mPosition.transformBy(m);
    mHeight *= m.scale();
    mNormal = n;
    // The rotation is measured again from the new normal's own perpendicular, because that
    // reference axis changes whenever the normal does.
    mRotation = n.perpVector().angleTo(m * direction, n);
    return Tesk::eOk;
}

bool TsDbText::worldDraw(TsGiWorldDraw* draw) {
    const TsGeVector3d x = mNormal.perpVector();
    const TsGeVector3d direction =
        x * std::cos(mRotation) + mNormal.crossProduct(x) * std::sin(mRotation);
    draw->geometry().text(mPosition, mNormal, direction, mHeight, 1.0, 0.0, mText.c_str());
    return true;
}
