/*
 * Draws a test entity through the functions it was built with, under the transforms it has
 * collected. transformBy only composes each matrix into mTransform. Each drawing pushes that
 * matrix as a model transform before the function call and pops it after, skipping both for the
 * identity.
 */
#include "platform/host/db/TsDbCustomEntity.h"

Tesk::ErrorStatus TsDbCustomEntity::transformBy(const TsGeMatrix3d& transform) {
    mTransform.preMultBy(transform);
    return Tesk::eOk;
}

bool TsDbCustomEntity::worldDraw(TsGiWorldDraw* draw) {
    if (!mWorld) {
        return true;
    }
    const bool moved = mTransform != TsGeMatrix3d::kIdentity;
    if (moved) {
        draw->geometry().pushModelTransform(mTransform);
    }
    const bool complete = mWorld(draw);
    if (moved) {
        draw->geometry().popModelTransform();
    }
    return complete;
}

void TsDbCustomEntity::viewportDraw(TsGiViewportDraw* draw) {
    if (!mViewport) {
        return;
    }
    const bool moved = mTransform != TsGeMatrix3d::kIdentity;
    if (moved) {
        draw->geometry().pushModelTransform(mTransform);
    }
    mViewport(draw);
    if (moved) {
        draw->geometry().popModelTransform();
    }
}
