/*
 * Implements object ids as handles to a stub that holds an object pointer and its database, plus
 * the open and close bookkeeping on each object. An id is valid while its stub still points at an
 * object. tsdbOpenTsDbObject and close must pair up: a write opening sets the writer flag, which
 * close clears first, and each read opening adds one reader that close removes again.
 */
#include "platform/host/db/TsDbObject.h"

#include "platform/host/TsRxClass.h"
#include "platform/host/db/TsDbDatabase.h"

TSRX_DEFINE_MEMBERS(TsDbObject, TsGiDrawable)

const TsDbObjectId TsDbObjectId::kNull;

bool TsDbObjectId::isValid() const {
    return mStub != nullptr && mStub->object != nullptr;
}

bool TsDbObjectId::isErased() const {
    return mStub != nullptr && mStub->object == nullptr;
}

TsDbDatabase* TsDbObjectId::database() const {
    return mStub != nullptr ? mStub->database : nullptr;
}

TsDbObject::~TsDbObject() {
    // Objects outside a database have no stub, so there is nothing to hand back to a database.
    if (mStub != nullptr) {
        TsDbDatabase::forget(mStub);
    }
}

TsDbObjectId TsDbObject::objectId() const {
    return TsDbObjectId(mStub);
}

TsDbDatabase* TsDbObject::database() const {
    return mStub != nullptr ? mStub->database : nullptr;
}

TsDbObject* TsDbObject::objectOf(TsDbObjectId id) {
    return id.stub() != nullptr ? id.stub()->object : nullptr;
}

Tesk::ErrorStatus TsDbObject::close() {
    if (mStub == nullptr) {
        return Tesk::eOk;
    }
    // Opening refuses a writer while readers exist and readers while a writer exists, so at most
    // one of the two is set here.
    if (mWriter) {
        mWriter = false;
        return Tesk::eOk;
    }
    if (mReaders > 0) {
        --mReaders;
        return Tesk::eOk;
    }
    return Tesk::eWasNotOpen;
}

Tesk::ErrorStatus tsdbOpenTsDbObject(TsDbObject*& object, TsDbObjectId id, TsDb::OpenMode mode,
                                     bool) {
    object = nullptr;
    if (id.isNull()) {
        return Tesk::eNullObjectId;
    }
    TsDbObject* found = TsDbObject::objectOf(id);
    if (found == nullptr) {
        return Tesk::eWasErased;
    }
    if (found->mWriter) {
        return Tesk::eWasOpenForWrite;
    }
    if (mode == TsDb::kForWrite) {
        if (found->mReaders > 0) {
            return Tesk::eWasOpenForRead;
        }
        found->mWriter = true;
    } else {
        ++found->mReaders;
    }
    object = found;
    return Tesk::eOk;
}
