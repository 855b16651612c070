/*
 * Keeps every object of a drawing in a stub owned by the database and hands out ids that point at
 * stubs, so an id outlives the object it named. add allocates the stub and links object and stub
 * both ways. addObject, addLayer, addBlock and appendTsDbEntity all go through it, and the table
 * adders also index the id under an upper-cased name. The constructor seeds layer "0" and model
 * space by the same path, and the destructor deletes each object still held.
 */
#include "platform/host/db/TsDbDatabase.h"

#include <algorithm>
#include <cctype>

#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbEntity.h"
#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbServices.h"

namespace {

// Upper-cases byte by byte so lookups ignore case: "Walls" and "WALLS" both become "WALLS". The
// unsigned char cast keeps toupper defined for bytes above 127.
std::string tableKey(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

TsDbHostServices gServices;

}  // namespace

TsDbHostServices* const s_pServices = &gServices;

TsDbDatabase::TsDbDatabase() {
    TsDbObjectId id;
    addLayer(id, new TsDbLayerTableRecord("0"));
    addBlock(id, new TsDbBlockTableRecord(kModelSpace));
}

TsDbDatabase::~TsDbDatabase() {
    for (auto& stub : mStubs) {
        TsDbObject* object = stub->object;
        if (object != nullptr) {
            // Both links are cut before the delete, so while the object is destroyed neither it
            // nor its stub points at the other.
            object->mStub = nullptr;
            stub->object = nullptr;
            delete object;
        }
    }
    // Unsets the working database when it is this one, so the services are not left pointing at a
    // deleted database.
    if (s_pServices->workingDatabase() == this) {
        s_pServices->setWorkingDatabase(nullptr);
    }
}

TsDbObjectId TsDbDatabase::add(TsDbObject* object) {
    // Stubs are never removed, so slots only accumulate. Each stub lives in its own unique_ptr
    // allocation, so growing the vector does not move it, and ids stay valid as long as the
    // database.
    mStubs.push_back(std::make_unique<TsDbStub>());
    TsDbStub* stub = mStubs.back().get();
    stub->object = object;
    stub->database = this;
    object->mStub = stub;
    return TsDbObjectId(stub);
}

void TsDbDatabase::forget(TsDbStub* stub) {
    stub->object = nullptr;
}

Tesk::ErrorStatus TsDbDatabase::addObject(TsDbObjectId& id, TsDbObject* object) {
    if (object == nullptr) {
        return Tesk::eInvalidInput;
    }
    // A non-null stub marks an object that already belongs to a database.
    if (object->mStub != nullptr) {
        return Tesk::eAlreadyInDb;
    }
    id = add(object);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbDatabase::addLayer(TsDbObjectId& id, TsDbLayerTableRecord* layer) {
    if (layer == nullptr) {
        return Tesk::eInvalidInput;
    }
    const std::string key = tableKey(layer->getName());
    // An empty name is refused with eDuplicateKey, just as a taken one is; on refusal the record
    // is not taken and stays the caller's.
    if (key.empty() || mLayers.count(key) != 0) {
        return Tesk::eDuplicateKey;
    }
    const Tesk::ErrorStatus status = addObject(id, layer);
    // The name is indexed only once the object was actually added.
    if (status == Tesk::eOk) {
        mLayers[key] = id;
    }
    return status;
}

Tesk::ErrorStatus TsDbDatabase::addBlock(TsDbObjectId& id, TsDbBlockTableRecord* block) {
    if (block == nullptr) {
        return Tesk::eInvalidInput;
    }
    const std::string key = tableKey(block->getName());
    if (key.empty() || mBlocks.count(key) != 0) {
        return Tesk::eDuplicateKey;
    }
    const Tesk::ErrorStatus status = addObject(id, block);
    if (status == Tesk::eOk) {
        mBlocks[key] = id;
    }
    return status;
}

TsDbObjectId TsDbDatabase::layerId(const std::string& name) const {
    const auto it = mLayers.find(tableKey(name));
    return it != mLayers.end() ? it->second : TsDbObjectId();
}

TsDbObjectId TsDbDatabase::blockId(const std::string& name) const {
    const auto it = mBlocks.find(tableKey(name));
    return it != mBlocks.end() ? it->second : TsDbObjectId();
}

std::vector<TsDbObjectId> TsDbDatabase::layerIds() const {
    std::vector<TsDbObjectId> ids;
    for (const auto& entry : mLayers) {
        ids.push_back(entry.second);
    }
    return ids;
}

std::vector<TsDbObjectId> TsDbDatabase::blockIds() const {
    std::vector<TsDbObjectId> ids;
    for (const auto& entry : mBlocks) {
        ids.push_back(entry.second);
    }
    return ids;
}

int TsDbDatabase::numObjects() const {
    // Counts only slots still holding an object, so objects that were forgotten no longer count.
    return static_cast<int>(std::count_if(mStubs.begin(), mStubs.end(),
                                          [](const auto& s) { return s->object != nullptr; }));
}

Tesk::ErrorStatus TsDbBlockTableRecord::appendTsDbEntity(TsDbObjectId& id, TsDbEntity* entity) {
    TsDbDatabase* db = database();
    if (entity == nullptr) {
        return Tesk::eInvalidInput;
    }
    if (db == nullptr) {
        return Tesk::eNotInDatabase;
    }
    const Tesk::ErrorStatus status = db->addObject(id, entity);
    if (status != Tesk::eOk) {
        return status;
    }
    // An entity given no layer goes on layer "0"; this lookup needs the database, hence the
    // earlier check for one.
    if (entity->layerId().isNull()) {
        entity->setLayer(db->layerZero());
    }
    mEntities.push_back(id);
    return Tesk::eOk;
}
