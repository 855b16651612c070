#ifndef FACETRON_HOST_DB_TSDBDATABASE_H
#define FACETRON_HOST_DB_TSDBDATABASE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/TeskErrorStatus.h"
#include "platform/host/db/TsDbObjectId.h"

class TsDbBlockTableRecord;
class TsDbLayerTableRecord;
class TsDbObject;

// A drawing: the objects it owns, its layers and blocks by name, and its header values. A new
// database holds layer "0" and the model-space block "*Model_Space".
class TsDbDatabase {
public:
    static constexpr const char* kModelSpace = "*Model_Space";

    TsDbDatabase();
    // Deletes every object it holds; their ids become invalid. Ids of a deleted database must
    // not be used any more.
    ~TsDbDatabase();
    TsDbDatabase(const TsDbDatabase&) = delete;
    TsDbDatabase& operator=(const TsDbDatabase&) = delete;

    // Adds an object that is in no database (a layer, block or viewport; entities go in
    // through their block) and answers its id. eAlreadyInDb refuses one that is.
    Tesk::ErrorStatus addObject(TsDbObjectId& id, TsDbObject* object);

    // Tables. add* take the record into the database under its name; eDuplicateKey refuses a
    // name already there (the caller keeps the record).
    Tesk::ErrorStatus addLayer(TsDbObjectId& id, TsDbLayerTableRecord* layer);
    Tesk::ErrorStatus addBlock(TsDbObjectId& id, TsDbBlockTableRecord* block);
    // Null when the name is unknown. Names compare as the drawing-exchange format does, without
    // regard to case.
    TsDbObjectId layerId(const std::string& name) const;
    TsDbObjectId blockId(const std::string& name) const;
    TsDbObjectId layerZero() const { return layerId("0"); }
    TsDbObjectId modelSpaceId() const { return blockId(kModelSpace); }
    std::vector<TsDbObjectId> layerIds() const;
    std::vector<TsDbObjectId> blockIds() const;

    // Header values: the number of isolines a curved surface is drawn with, and the global
    // linetype scale.
    int isolines() const { return mIsolines; }
    void setIsolines(int n) { mIsolines = n; }
    double ltscale() const { return mLtscale; }
    void setLtscale(double scale) { mLtscale = scale; }

    int numObjects() const;

private:
    friend class TsDbObject;
    friend class TsDbBlockTableRecord;

    TsDbObjectId add(TsDbObject* object);
    // Called by an object's destructor: its slot forgets it.
    static void forget(TsDbStub* stub);

    std::vector<std::unique_ptr<TsDbStub>> mStubs;
    std::map<std::string, TsDbObjectId> mLayers;  // by upper-case name
    std::map<std::string, TsDbObjectId> mBlocks;
    int mIsolines = 4;
    double mLtscale = 1.0;
};

// One slot of a database: the object it holds (null once deleted) and its database.
struct TsDbStub {
    TsDbObject* object = nullptr;
    TsDbDatabase* database = nullptr;
};

#endif
