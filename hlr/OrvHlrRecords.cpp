// The result record and the collector.

#include "hlr/OrvHlr.h"

// --- OrvHlrData

namespace {

// A result entity outside any database is the record's own; a copy gets a clone of it.
TsDbEntity* ownCopy(TsDbEntity* entity) {
    // Null and database-resident entities are shared as they are; only an entity with a null
    // object id is cloned, matching what the destructor deletes.
    if (entity == nullptr || !entity->objectId().isNull()) {
        return entity;
    }
    return static_cast<TsDbEntity*>(entity->clone());
}

}  // namespace

OrvHlrData::OrvHlrData(const OrvHlrData& other)
    : mEntity(other.mEntity),
      mObjectIds(other.mObjectIds),
      mSubentId(other.mSubentId),
      mVisibility(other.mVisibility),
      mHlrVisibility(other.mHlrVisibility),
      mResultEntity(ownCopy(other.mResultEntity)) {}

OrvHlrData& OrvHlrData::operator=(const OrvHlrData& other) {
    if (this == &other) {
        return *this;
    }
    // The clone is taken before this record's own result entity is released.
    TsDbEntity* result = ownCopy(other.mResultEntity);
    if (mResultEntity != nullptr && mResultEntity->objectId().isNull()) {
        delete mResultEntity;
    }
    mEntity = other.mEntity;
    mObjectIds = other.mObjectIds;
    mSubentId = other.mSubentId;
    mVisibility = other.mVisibility;
    mHlrVisibility = other.mHlrVisibility;
    mResultEntity = result;
    return *this;
}

OrvHlrData::~OrvHlrData() {
    if (mResultEntity != nullptr && mResultEntity->objectId().isNull()) {
        delete mResultEntity;
    }
}

// A null source is ignored, so an entity set earlier stays.
void OrvHlrData::setEntity(TsDbEntity* entity) {
    if (entity != nullptr) {
        mEntity = entity;
    }
}

// --- OrvHlrCollector

OrvHlrCollector::OrvHlrCollector(TsArray<TsDbObjectId>& ids) {
    mIds.append(ids);
}

OrvHlrCollector::OrvHlrCollector(TsArray<TsDbEntity*>& entities, bool deleteState)
    : mDeleteState(deleteState) {
    mEntities.append(entities);
}

OrvHlrCollector::OrvHlrCollector(OrvHlrCollector& other) {
    mEntities.append(other.mEntities);
    mIds.append(other.mIds);
}

OrvHlrCollector& OrvHlrCollector::operator=(const OrvHlrCollector& other) {
    if (this == &other) {
        return *this;
    }
    deleteRecords();
    mEntities = other.mEntities;
    mDeleteState = other.mDeleteState;
    mIds = other.mIds;
    // Each copied record clones its own result entity through the OrvHlrData copy constructor.
    for (OrvHlrData* record : other.resultRecords) {
        resultRecords.append(new OrvHlrData(*record));
    }
    return *this;
}

OrvHlrCollector::~OrvHlrCollector() {
    clear();
}

void OrvHlrCollector::removeEntities(TsArray<TsDbEntity*>& entities) {
    for (TsDbEntity* e : entities) {
        removeEntity(e);
    }
}

void OrvHlrCollector::removeEntities(TsArray<TsDbObjectId>& ids) {
    for (const TsDbObjectId& id : ids) {
        removeEntity(id);
    }
}

void OrvHlrCollector::deleteRecords() {
    for (OrvHlrData* record : resultRecords) {
        delete record;
    }
    resultRecords.removeAll();
}

void OrvHlrCollector::clear() {
    // With the delete state set, only input pointers whose object id is not valid are deleted;
    // entities opened from ids are never deleted here.
    if (mDeleteState) {
        for (TsDbEntity* e : mEntities) {
            if (e != nullptr && !e->objectId().isValid()) {
                delete e;
            }
        }
    }
    mEntities.removeAll();
    mIds.removeAll();
    deleteRecords();
}

// The caller's entities come first and the opened ones after them; close relies on that order and
// on the input not changing in between. An id that fails to open is skipped, and a non-entity is
// closed again.
int OrvHlrCollector::initialize(TsArray<TsDbEntity*>& all) {
    deleteRecords();
    all.removeAll();
    all.append(mEntities);
    for (const TsDbObjectId& id : mIds) {
        TsDbObject* object = nullptr;
        if (tsdbOpenTsDbObject(object, id, TsDb::kForRead) != Tesk::eOk || object == nullptr) {
            continue;
        }
        if (TsDbEntity* entity = TsDbEntity::cast(object)) {
            all.append(entity);
        } else {
            object->close();
        }
    }
    return all.length();
}

void OrvHlrCollector::close(TsArray<TsDbEntity*>& all) {
    // With 2 input entities and 3 opened ids, all holds 5 and only indices 2 to 4 are closed.
    for (int i = mEntities.length(); i < all.length(); ++i) {
        all[i]->close();
    }
    all.removeAll();
}
