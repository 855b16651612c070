#ifndef FACETRON_HOST_DB_TSDBBLOCKTABLERECORD_H
#define FACETRON_HOST_DB_TSDBBLOCKTABLERECORD_H

#include <string>
#include <vector>

#include "platform/host/db/TsDbObject.h"
#include "platform/host/ge/TsGePoint3d.h"

class TsDbEntity;

// A block: a named, ordered collection of entities with a base point. Model space is the block
// whose entities make up the drawing itself; other blocks are drawn through block references.
class TsDbBlockTableRecord : public TsDbObject {
public:
    TSDB_DECLARE_MEMBERS_OBJECT(TsDbBlockTableRecord)

    explicit TsDbBlockTableRecord(const std::string& name = "") : mName(name) {}

    const std::string& getName() const { return mName; }
    // The base point: the block's point that lands on a reference's position.
    TsGePoint3d origin() const { return mOrigin; }
    void setOrigin(const TsGePoint3d& origin) { mOrigin = origin; }

    // Adds entity to this block's database at the end of the block and answers its id. The
    // database owns the entity from then on. Refused when the block is not in a database
    // (eNotInDatabase) or the entity already is (eAlreadyInDb); the caller keeps it then.
    Tesk::ErrorStatus appendTsDbEntity(TsDbObjectId& id, TsDbEntity* entity);

    // The ids of the block's entities, in order.
    const std::vector<TsDbObjectId>& entityIds() const { return mEntities; }
    int numEntities() const { return static_cast<int>(mEntities.size()); }

    // A copy holds the name and base point, not the entities (they belong to one block).
    TsDbBlockTableRecord(const TsDbBlockTableRecord& other)
        : TsDbObject(other), mName(other.mName), mOrigin(other.mOrigin) {}

private:
    std::string mName;
    TsGePoint3d mOrigin;
    std::vector<TsDbObjectId> mEntities;
};

// Walks a block's entities in order, by id.
class TsDbBlockTableRecordIterator {
public:
    explicit TsDbBlockTableRecordIterator(const TsDbBlockTableRecord& block)
        : mIds(block.entityIds()) {}

    void start() { mIndex = 0; }
    bool done() const { return mIndex >= mIds.size(); }
    void step() { ++mIndex; }
    TsDbObjectId getEntityId() const { return done() ? TsDbObjectId() : mIds[mIndex]; }

private:
    std::vector<TsDbObjectId> mIds;
    size_t mIndex = 0;
};

#endif
