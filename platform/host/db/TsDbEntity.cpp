/*
 * Gives the entity and curve base classes their default answers. Most queries report
 * eNotApplicable, and a transformed copy is made by cloning the entity and transforming the clone
 * in place.
 */
#include "platform/host/db/TsDbEntity.h"

#include "platform/host/db/TsDbCurve.h"

TsDbEntity::TsDbEntity(const TsDbEntity& other)
    : TsDbObject(other),
      mLayerId(other.mLayerId),
      mColorIndex(other.mColorIndex),
      mLinetype(other.mLinetype) {}

Tesk::ErrorStatus TsDbEntity::transformBy(const TsGeMatrix3d&) {
    return Tesk::eNotApplicable;
}

Tesk::ErrorStatus TsDbEntity::getTransformedCopy(const TsGeMatrix3d& transform,
                                                 TsDbEntity*& copy) const {
    // copy stays null on every failure, and the clone is deleted when its transform fails, so the
    // caller owns something only on eOk.
    copy = nullptr;
    TsDbEntity* made = static_cast<TsDbEntity*>(clone());
    const Tesk::ErrorStatus status = made->transformBy(transform);
    if (status != Tesk::eOk) {
        delete made;
        return status;
    }
    copy = made;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbEntity::explode(TsArray<TsDbEntity*>&) const {
    return Tesk::eNotApplicable;
}

Tesk::ErrorStatus TsDbCurve::getStartPoint(TsGePoint3d&) const {
    return Tesk::eNotApplicable;
}

Tesk::ErrorStatus TsDbCurve::getEndPoint(TsGePoint3d&) const {
    return Tesk::eNotApplicable;
}

Tesk::ErrorStatus TsDbCurve::getClosestPointTo(const TsGePoint3d&, TsGePoint3d&, bool) const {
    return Tesk::eNotApplicable;
}

Tesk::ErrorStatus TsDbCurve::getOrthoProjectedCurve(const TsGePlane&, TsDbCurve*& projected) const {
    // projected is nulled so the caller never keeps a stale pointer.
    projected = nullptr;
    return Tesk::eNotApplicable;
}
