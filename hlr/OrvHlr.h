#ifndef FACETRON_HLR_ORVHLR_H
#define FACETRON_HLR_ORVHLR_H

// The hidden-line service for drawing entities, as callers in the host see it.
//
//   OrvHlrCollector collector;           // the input entities (pointers or ids)
//   collector.addEntity(id);
//   OrvHlrEngine engine(target, viewDirection, kHlrDefaultControl);
//   engine.run(collector);               // 0, 3 (no input) or 180 (aborted)
//   for (OrvHlrData* r : collector.resultRecords) ... r->getResultEntity(), r->getVisibility()
//
// Notation used across the service's sources:
//   record      a ConversionRecord: one entity (or one member of a block) on its way to a body
//   converter   the OrvHiddenLineBase object attached to a host entity class
//   body step   record -> kernel body copy, clipped by the view, ready for the hidden-line call
//   capture     the draw contexts that turn what an entity draws into kernel edges and sheets
//   s           the scale factor of a large scene (results come back multiplied by 1 / s)

#include "platform/host/TeskErrorStatus.h"
#include "platform/host/TsArray.h"
#include "platform/host/db/TsDbEntity.h"
#include "platform/host/db/TsDbObjectId.h"
#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/ge/TsGeVector3d.h"

class TsDbViewport;
class BODY;

#define ORV_OCCLUS_EXPORT __attribute__((visibility("default")))

// The control word of a run.
enum OrvHlrControl : int {
    kHlrProjectResults = 0x0001,
    kHlrAllSegments = 0x0002,
    kHlrLinkSource = 0x0004,
    kHlrNestedPath = 0x0008,
    kHlrSubentIds = 0x0010,
    kHlrSmoothAngle = 0x0020,
    kHlrClearCacheAfter = 0x0040,
    kHlrSolidIsolines = 0x0080,
    kHlrUniteBodies = 0x0100,
    kHlrUseCache = 0x0200,
    kHlrReportProgress = 0x0400,
    kHlrPointResults = 0x0800,
    kHlrKeepHiddenLayers = 0x1000,
    kHlrMarkSeams = 0x2000,
    kHlrMarkMeshEdges = 0x4000,
    kHlrCacheAnyView = 0x8000,
    kHlrDefaultControl = 0x021E,
};

// One result: a piece of curve (or a point), its visibility and where it came from.
class ORV_OCCLUS_EXPORT OrvHlrData {
public:
    enum Visibility {
        kVisible = 0,        // visible
        kHiddenEdge = 1,     // hidden (the hidden-line code 1)
        kHiddenOutline = 2,  // hidden (the hidden-line code 2)
        kMarked = 3,         // on an edge drawn invisible, a seam or an interior mesh edge
        kNotSet = 4,
    };

    OrvHlrData() = default;
    // Copies hold their own copy of the result entity (two owners must never share one).
    OrvHlrData(const OrvHlrData& other);
    OrvHlrData& operator=(const OrvHlrData& other);
    // Deletes the result entity unless it was added to a database.
    virtual ~OrvHlrData();

    void setEntity(TsDbEntity* entity);
    void setResultEntity(TsDbEntity* entity) { mResultEntity = entity; }
    void setVisibility(Visibility v) { mVisibility = v; }
    void setHlrVisibility(Visibility v) { mHlrVisibility = v; }
    void setSubentId(TsDbSubentId id) { mSubentId = id; }
    void setObjectIds(TsArray<TsDbObjectId> ids) { mObjectIds = ids; }

    TsDbEntity* getEntity() const { return mEntity; }
    TsDbEntity* getResultEntity() const { return mResultEntity; }
    Visibility getVisibility() const { return mVisibility; }
    Visibility getHlrVisibility() const { return mHlrVisibility; }
    TsDbSubentId getSubentId() const { return mSubentId; }
    TsArray<TsDbObjectId>& getObjectIds() { return mObjectIds; }

private:
    TsDbEntity* mEntity = nullptr;
    TsArray<TsDbObjectId> mObjectIds{0, 8};
    TsDbSubentId mSubentId;
    Visibility mVisibility = kNotSet;
    Visibility mHlrVisibility = kNotSet;
    TsDbEntity* mResultEntity = nullptr;
};

// The input of a run (entities and ids) and, after it, the result records.
class ORV_OCCLUS_EXPORT OrvHlrCollector {
public:
    OrvHlrCollector() = default;
    explicit OrvHlrCollector(TsArray<TsDbObjectId>& ids);
    OrvHlrCollector(TsArray<TsDbEntity*>& entities, bool deleteState);
    // The input only: the delete state is false and there are no records.
    OrvHlrCollector(OrvHlrCollector& other);
    // Copies the input and the delete state; the records are copied too (each copy owns its
    // own result entity).
    OrvHlrCollector& operator=(const OrvHlrCollector& other);
    virtual ~OrvHlrCollector();

    void addEntity(TsDbEntity* entity) { mEntities.append(entity); }
    void addEntities(TsArray<TsDbEntity*>& entities) { mEntities.append(entities); }
    void addEntity(TsDbObjectId id) { mIds.append(id); }
    void addEntities(TsArray<TsDbObjectId>& ids) { mIds.append(ids); }
    void removeEntity(TsDbEntity* entity) { mEntities.remove(entity); }
    void removeEntity(TsDbObjectId id) { mIds.remove(id); }
    void removeEntities(TsArray<TsDbEntity*>& entities);
    void removeEntities(TsArray<TsDbObjectId>& ids);
    // Deletes the input entities outside a database when the delete state is set, empties the
    // input, and deletes the records.
    void clear();

    bool getDeleteState() const { return mDeleteState; }
    void setDeleteState(bool state) { mDeleteState = state; }
    TsArray<TsDbEntity*>& getInputEntities() { return mEntities; }
    TsArray<TsDbObjectId>& getInputEntityIds() { return mIds; }

    // Owned by the collector.
    TsArray<OrvHlrData*> resultRecords{0, 8};

protected:
    friend class OrvHlrEngine;
    // Deletes the previous records, then gathers the input entities followed by the entities
    // the ids open to (opened for reading); answers how many.
    virtual int initialize(TsArray<TsDbEntity*>& all);
    // Closes what initialize opened and empties all.
    virtual void close(TsArray<TsDbEntity*>& all);

private:
    void deleteRecords();

    TsArray<TsDbEntity*> mEntities{0, 8};
    bool mDeleteState = false;
    TsArray<TsDbObjectId> mIds{0, 8};
};

// A view, a control word and callbacks; run computes the hidden lines of a collector's input.
class ORV_OCCLUS_EXPORT OrvHlrEngine {
public:
    explicit OrvHlrEngine(int control = kHlrDefaultControl);
    OrvHlrEngine(TsDbObjectId viewportId, int control);
    OrvHlrEngine(TsDbViewport* viewport, int control);
    OrvHlrEngine(TsGePoint3d& target, TsGeVector3d& viewDirection, int control);
    OrvHlrEngine(const OrvHlrEngine& other);
    OrvHlrEngine& operator=(const OrvHlrEngine& other);
    virtual ~OrvHlrEngine();

    Tesk::ErrorStatus run(OrvHlrCollector& collector);

    void setAbortCallback(void (*callback)(bool*)) { mAbort = callback; }
    void setAcisConversionProgressCallBack(void (*callback)(int)) { mAcisProgress = callback; }
    void setAhlProgressCallBack(void (*callback)(int)) { mAhlProgress = callback; }
    void setTeskConversionProgressCallBack(void (*callback)(int)) { mTeskProgress = callback; }

    // The kernel's polygonal hidden-line method (on meshes of the faces, faster on large scenes,
    // visibility changes on curved edges placed to within the mesh's deflection) instead of the
    // exact one. Off by default.
    void setPolygonalHiddenLines(bool polygonal) { mPolygonal = polygonal; }
    bool polygonalHiddenLines() const { return mPolygonal; }

    static void cleanHlrCache();
    static void cleanHlrCache(TsDbEntity* entity, TsDbViewport* viewport);
    static void cleanHlrCache(TsDbEntity* entity, TsGePoint3d target, TsGeVector3d viewDirection);

    int control() const { return mControl; }
    const TsDbViewport* viewport() const { return mViewport; }

private:
    TsDbViewport* mViewport = nullptr;
    int mControl = kHlrDefaultControl;
    void (*mAbort)(bool*) = nullptr;
    void (*mAcisProgress)(int) = nullptr;
    void (*mAhlProgress)(int) = nullptr;
    void (*mTeskProgress)(int) = nullptr;
    bool mPolygonal = false;
};

// A sheet of triangles: every three consecutive indices name one triangle of points. Null for
// an empty index array.
ORV_OCCLUS_EXPORT BODY* createBodyFromTriangles(const TsArray<TsGePoint3d>& points,
                                                const TsArray<int>& indices);

#endif
