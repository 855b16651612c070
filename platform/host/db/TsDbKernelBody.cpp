/*
 * Holds the installed kernel operations in one function-local static and routes every body
 * operation of the solid entities through it. Each caller reads the table again and checks both it
 * and the function pointer it needs. When either is missing it does nothing or answers eNoKernel.
 * Installing copies the table, so the caller's struct need not outlive the call.
 */
#include "platform/host/db/TsDbKernelBody.h"

#include <memory>

#include "platform/host/db/TsDbServices.h"

namespace {

std::unique_ptr<TsDbKernelOps>& installedOps() {
    static std::unique_ptr<TsDbKernelOps> ops;
    return ops;
}

}  // namespace

void tsdbSetKernelOps(const TsDbKernelOps* ops) {
    // Installing again replaces the earlier copy; null frees it.
    installedOps() = ops != nullptr ? std::make_unique<TsDbKernelOps>(*ops) : nullptr;
}

const TsDbKernelOps* tsdbKernelOps() {
    return installedOps().get();
}

void tsdbAcisDeleteModelerBulletins() {
    const TsDbKernelOps* ops = tsdbKernelOps();
    if (ops != nullptr && ops->deleteBulletins != nullptr) {
        ops->deleteBulletins();
    }
}

TsDbKernelBodyEntity::TsDbKernelBodyEntity(const TsDbKernelBodyEntity& other) : TsDbEntity(other) {
    const TsDbKernelOps* ops = tsdbKernelOps();
    // Without copyBody the copy stays bodiless instead of sharing the other's body, so each entity
    // deletes only its own.
    if (other.mBody != nullptr && ops != nullptr && ops->copyBody != nullptr) {
        mBody = ops->copyBody(other.mBody);
    }
}

TsDbKernelBodyEntity::~TsDbKernelBodyEntity() {
    const TsDbKernelOps* ops = tsdbKernelOps();
    if (mBody != nullptr && ops != nullptr && ops->deleteBody != nullptr) {
        ops->deleteBody(mBody);
    }
}

BODY* TsDbKernelBodyEntity::setBody(BODY* body) {
    BODY* previous = mBody;
    mBody = body;
    return previous;
}

TsDbSubentId TsDbKernelBodyEntity::internalSubentId(const ENTITY* entity) const {
    const TsDbKernelOps* ops = tsdbKernelOps();
    if (mBody == nullptr || ops == nullptr || ops->internalSubentId == nullptr) {
        return TsDbSubentId();
    }
    return ops->internalSubentId(mBody, entity);
}

Tesk::ErrorStatus TsDbKernelBodyEntity::transformBy(const TsGeMatrix3d& transform) {
    if (mBody == nullptr) {
        // A bodiless entity answers eOk even when no kernel is installed.
        return Tesk::eOk;
    }
    const TsDbKernelOps* ops = tsdbKernelOps();
    if (ops == nullptr || ops->transformBody == nullptr) {
        return Tesk::eNoKernel;
    }
    return ops->transformBody(mBody, transform) ? Tesk::eOk : Tesk::eInvalidInput;
}

bool TsDbKernelBodyEntity::worldDraw(TsGiWorldDraw* draw) {
    const TsDbKernelOps* ops = tsdbKernelOps();
    if (mBody != nullptr && ops != nullptr && ops->drawBody != nullptr) {
        ops->drawBody(mBody, draw);
    }
    return true;
}
