#ifndef FACETRON_HLR_ORVHIDDENLINEBASE_H
#define FACETRON_HLR_ORVHIDDENLINEBASE_H

// Conversion records, the converter base class attached to the host's entity classes, the body
// step and the body cache. See OrvHlr.h for the notation.

#include <cstdint>
#include <map>

#include "hlr/OrvHlr.h"
#include "platform/host/TsRxObject.h"
#include "platform/host/ge/TsGeMatrix3d.h"
#include "platform/kernel/Kernel.h"

class TsDbViewport;

// Flag bits of a record.
enum : std::uint32_t {
    kRecordOwnsEntity = 0x1,
    kRecordOwnsBody = 0x2,
    kRecordIsPoint = 0x8,
};

// One entity (or one member of a block) on its way to a kernel body.
struct ORV_OCCLUS_EXPORT ConversionRecord {
    ConversionRecord() = default;
    // A record of the cache: its own body copy (with the marks and markers carried over), no
    // working entity, and its own copy of the viewport.
    ConversionRecord(const ConversionRecord& other);
    ConversionRecord& operator=(const ConversionRecord&) = delete;
    ~ConversionRecord();

    BODY* body = nullptr;
    ENTITY_LIST markedEdges;
    TsGeMatrix3d workMatrix;
    std::uint32_t flags = 0;
    TsArray<TsDbObjectId> objectIdPath{0, 8};
    TsDbEntity* sourceEntity = nullptr;
    TsDbEntity* workEntity = nullptr;
    TsGePoint3d pointPosition;
    bool ownsViewport = false;
    TsDbViewport* viewport = nullptr;
    bool hasSubentMap = false;
    std::map<ENTITY*, int> subentMap;
};

// The converter attached to a host entity class: the prepare step makes records, getBody gives
// a record its body. This class's own steps are the common ones (graphics capture).
class ORV_OCCLUS_EXPORT OrvHiddenLineBase : public TsRxObject {
public:
    static TsRxClass* gpDesc;
    static TsRxClass* desc();
    TsRxClass* isA() const override;
    static OrvHiddenLineBase* cast(TsRxObject* object);
    static void rxInit();

    OrvHiddenLineBase() = default;
    ~OrvHiddenLineBase() override;

    virtual Tesk::ErrorStatus prepare(TsDbEntity* entity, TsArray<void*>& records, int control,
                                      const TsDbViewport* viewport);
    virtual Tesk::ErrorStatus getBody(void* record, int control);

    // The body cache, kept by the converter attached to TsDbEntity.
    static Tesk::ErrorStatus saveData(TsDbEntity* entity, void* record);
    static bool retrieveData(TsDbEntity* entity, TsArray<void*>& records,
                             const TsDbViewport* viewport);
    static void clear();
    static void clear(TsDbEntity* entity);
    static void clear(TsDbEntity* entity, TsDbViewport* viewport);
    // How many records the cache holds for the entity (for tests and diagnostics).
    static int cachedCount(TsDbEntity* entity);

private:
    std::map<TsDbEntity*, TsArray<ConversionRecord*>*> mCache;
};

// The converter of an entity: the one attached to its class or to its nearest ancestor.
OrvHiddenLineBase* converterOf(const TsDbEntity* entity);

// The layer test of the prepare steps: false when the entity is on a frozen or off layer
// (unless the control word keeps such entities).
bool passesLayerTest(const TsDbEntity* entity, int control);

// A new record for entity as the common prepare makes it (source and working entity, the
// engine's viewport, the entity's id as path).
ConversionRecord* newRecordFor(TsDbEntity* entity, const TsDbViewport* viewport);

// The body step: gives back a copy of the record's body, clipped by its view, for the run.
Tesk::ErrorStatus bodyStep(ConversionRecord& record, int control, BODY*& copy);

// Copies body into copy and carries the source record's marked edges and markers over to the
// copy's edges and faces (entered into target).
bool copyBodyWithMarks(BODY* body, const ConversionRecord& source, ConversionRecord& target,
                       BODY*& copy);

// The viewport copy: everything a view takes over, into a new viewport outside any database.
TsDbViewport* copyViewport(const TsDbViewport& source);

// Whether two views look from the same direction at the same target.
bool sameView(const TsDbViewport* a, const TsDbViewport* b);

// Kernel values from host values and back.
inline position toKernel(const TsGePoint3d& p) {
    return position(p.x, p.y, p.z);
}
inline vector toKernel(const TsGeVector3d& v) {
    return vector(v.x, v.y, v.z);
}
inline TsGePoint3d toHost(const position& p) {
    return TsGePoint3d(p.x(), p.y(), p.z());
}
inline TsGeVector3d toHost(const vector& v) {
    return TsGeVector3d(v.x(), v.y(), v.z());
}

// Adds the body to result: the first body becomes the result, later ones are united into it
// (unite) or combined with it. A body that cannot be added is deleted.
void accumulateBody(BODY*& result, BODY* body, bool unite);

#endif
