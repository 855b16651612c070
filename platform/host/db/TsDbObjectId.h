#ifndef FACETRON_HOST_DB_TSDBOBJECTID_H
#define FACETRON_HOST_DB_TSDBOBJECTID_H

#include <functional>

class TsDbDatabase;
class TsDbObject;
struct TsDbStub;

// Names one object of a database for as long as the database lives. Ids compare by the slot
// they name, so an id stays equal to itself after its object is erased; isValid then answers
// false. The null id names nothing.
class TsDbObjectId {
public:
    static const TsDbObjectId kNull;

    TsDbObjectId() = default;

    bool isNull() const { return mStub == nullptr; }
    // Not null, and its object is still there (not erased or deleted).
    bool isValid() const;
    bool isErased() const;
    TsDbDatabase* database() const;

    bool operator==(const TsDbObjectId& other) const { return mStub == other.mStub; }
    bool operator!=(const TsDbObjectId& other) const { return mStub != other.mStub; }
    bool operator<(const TsDbObjectId& other) const { return std::less<>()(mStub, other.mStub); }

private:
    friend class TsDbDatabase;
    friend class TsDbObject;
    friend struct TsDbStubAccess;
    explicit TsDbObjectId(TsDbStub* stub) : mStub(stub) {}
    TsDbStub* stub() const { return mStub; }

    TsDbStub* mStub = nullptr;
};

#endif
