#ifndef FACETRON_HOST_DB_TSDBOBJECT_H
#define FACETRON_HOST_DB_TSDBOBJECT_H

#include "platform/host/TeskErrorStatus.h"
#include "platform/host/db/TsDbObjectId.h"
#include "platform/host/gi/TsGiDraw.h"

class TsDbDatabase;

namespace TsDb {
enum OpenMode {
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2,
};
}  // namespace TsDb

// An object a database can hold. An object made with new is outside any database: its id is
// null and its creator owns it. Once added to a database (see TsDbBlockTableRecord and
// TsDbDatabase) the database owns it and deletes it with itself; callers reach it through its
// id, opening it (tsdbOpenTsDbObject) and closing it again.
class TsDbObject : public TsGiDrawable {
public:
    TSRX_DECLARE_MEMBERS(TsDbObject)

    ~TsDbObject() override;

    // Null outside a database.
    TsDbObjectId objectId() const;
    TsDbDatabase* database() const;

    // Ends one opening. Objects outside a database are always open: closing them does nothing.
    Tesk::ErrorStatus close();
    bool isReadEnabled() const { return mReaders > 0 || mWriter || mStub == nullptr; }
    bool isWriteEnabled() const { return mWriter || mStub == nullptr; }
    int numReaders() const { return mReaders; }

    // A copy with the same data, outside any database.
    virtual TsDbObject* clone() const = 0;

    // Objects draw nothing unless they are entities.
    bool worldDraw(TsGiWorldDraw*) override { return true; }
    void viewportDraw(TsGiViewportDraw*) override {}

protected:
    TsDbObject() = default;
    // A copy starts outside any database.
    TsDbObject(const TsDbObject&) : TsGiDrawable() {}

private:
    friend class TsDbDatabase;
    friend Tesk::ErrorStatus tsdbOpenTsDbObject(TsDbObject*&, TsDbObjectId, TsDb::OpenMode, bool);

    static TsDbObject* objectOf(TsDbObjectId id);

    TsDbStub* mStub = nullptr;
    int mReaders = 0;
    bool mWriter = false;
};

// Declares the members every concrete database class has: its runtime class and its clone.
#define TSDB_DECLARE_MEMBERS_OBJECT(CLASS) \
    TSRX_DECLARE_MEMBERS(CLASS)            \
    CLASS* clone() const override {        \
        return new CLASS(*this);           \
    }

// Opens the object named by id. Reading is shared; writing is exclusive. Answers eOk and the
// object, or a status and null: eNullObjectId, eWasErased (also for an id whose database is
// gone), eWasOpenForWrite, eWasOpenForRead. openErased has no use here and is accepted for the
// host's signature.
Tesk::ErrorStatus tsdbOpenTsDbObject(TsDbObject*& object, TsDbObjectId id, TsDb::OpenMode mode,
                                     bool openErased = false);

// Opens an object and checks its class; eNotThatKindOfClass closes it again.
template <class T>
Tesk::ErrorStatus tsdbOpenObject(T*& object, TsDbObjectId id, TsDb::OpenMode mode) {
    object = nullptr;
    TsDbObject* opened = nullptr;
    const Tesk::ErrorStatus status = tsdbOpenTsDbObject(opened, id, mode);
    if (status != Tesk::eOk) {
        return status;
    }
    object = T::cast(opened);
    if (object == nullptr) {
        opened->close();
        return Tesk::eNotThatKindOfClass;
    }
    return Tesk::eOk;
}

#endif
