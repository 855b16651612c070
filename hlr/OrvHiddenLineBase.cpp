/*
 * Turns host entities into kernel bodies for hidden-line work and keeps a cache of converted
 * records. The prepare step makes one ConversionRecord per entity, or takes copies from the cache.
 * bodyStep then asks the entity's converter for a body through getBody when the record has none
 * yet, saves a copy to the cache when caching is on, and hands the body, clipped by the view's
 * front and back planes, to the run. getBody applies the record's pending matrix, captures the
 * entity's world and, when needed, viewport drawing into a body, and fills the marker map. The
 * cache lives in the converter attached to TsDbEntity's class and is keyed by entity pointer; each
 * cached record owns its body and viewport copies, which the clear overloads and the destructor
 * free.
 */
#include "hlr/OrvHiddenLineBase.h"

#include <vector>

#include "hlr/OrvCapture.h"
#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxRuntime.h"
#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbViewport.h"

// --- Records

ConversionRecord::ConversionRecord(const ConversionRecord& other)
    : workMatrix(other.workMatrix),
      objectIdPath(other.objectIdPath),
      sourceEntity(other.sourceEntity),
      pointPosition(other.pointPosition),
      hasSubentMap(other.hasSubentMap) {
    // Members left out of the initializer list keep their defaults, so body stays null when the
    // source has none or its copy fails; the marked edges and the marker map are filled by
    // copyBodyWithMarks for the copied entities only.
    if (other.body != nullptr) {
        BODY* copy = nullptr;
        if (copyBodyWithMarks(other.body, other, *this, copy)) {
            body = copy;
        }
    }
    // A deep copy, so the cached record stays usable after the engine's viewport is gone.
    if (other.viewport != nullptr) {
        viewport = copyViewport(*other.viewport);
        ownsViewport = true;
    }
    // Only the body-ownership bit is set, so the copy never owns a working entity; the destructor
    // also tests body for null.
    flags = kRecordOwnsBody;
}

// Frees only what the flags and ownsViewport say the record owns; a record from newRecordFor frees
// nothing but a body that getBody gave it.
ConversionRecord::~ConversionRecord() {
    if ((flags & kRecordOwnsBody) != 0 && body != nullptr) {
        api_del_entity(body);
    }
    if ((flags & kRecordOwnsEntity) != 0) {
        delete workEntity;
    }
    if (ownsViewport) {
        delete viewport;
    }
}

namespace {

// Every edge and face of a body, in the walk order a copy repeats.
void walk(BODY* body, std::vector<ENTITY*>& out) {
    for (LUMP* lump : body->lumps()) {
        for (SHELL* shell : lump->shells()) {
            for (WIRE* wire : shell->wires()) {
                for (COEDGE* c : wire->coedges()) {
                    out.push_back(c->edge());
                }
            }
            for (FACE* face : shell->faces()) {
                out.push_back(face);
                for (LOOP* loop : face->loops()) {
                    for (COEDGE* c : loop->coedges()) {
                        out.push_back(c->edge());
                    }
                }
            }
        }
    }
}

}  // namespace

bool copyBodyWithMarks(BODY* body, const ConversionRecord& source, ConversionRecord& target,
                       BODY*& copy) {
    copy = nullptr;
    if (body == nullptr || !api_copy_body(body, copy).ok()) {
        return false;
    }
    std::vector<ENTITY*> from, to;
    walk(body, from);
    walk(copy, to);
    // The body itself may carry a marker, which goes to the copy as a whole.
    if (source.subentMap.count(body) != 0) {
        target.subentMap[copy] = source.subentMap.at(body);
    }
    // Entry i of the original is paired with entry i of the copy; the loop stops at the shorter
    // list, so mismatched counts cannot index past either vector.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        // lookup gives a non-negative index only for an edge in the list.
        if (source.markedEdges.lookup(from[i]) >= 0) {
            target.markedEdges.add(to[i]);
        }
        const auto found = source.subentMap.find(from[i]);
        if (found != source.subentMap.end()) {
            target.subentMap[to[i]] = found->second;
        }
    }
    return true;
}

// The new viewport belongs to no database; the caller owns it and must delete it, as the record
// destructor does when ownsViewport is set.
TsDbViewport* copyViewport(const TsDbViewport& s) {
    TsDbViewport* v = new TsDbViewport();
    v->setViewTarget(s.viewTarget());
    v->setViewDirection(s.viewDirection());
    v->setHeight(s.height());
    v->setWidth(s.width());
    v->setViewHeight(s.viewHeight());
    v->setViewCenter(s.viewCenter());
    v->setTwistAngle(s.twistAngle());
    v->setLensLength(s.lensLength());
    s.isFrontClipOn() ? v->setFrontClipOn() : v->setFrontClipOff();
    s.isBackClipOn() ? v->setBackClipOn() : v->setBackClipOff();
    s.isFrontClipAtEyeOn() ? v->setFrontClipAtEyeOn() : v->setFrontClipAtEyeOff();
    v->setFrontClipDistance(s.frontClipDistance());
    v->setBackClipDistance(s.backClipDistance());
    s.isPerspectiveOn() ? v->setPerspectiveOn() : v->setPerspectiveOff();
    v->setCircleSides(s.circleSides());
    s.isTransparent() ? v->setTransparent() : v->setOpaque();
    v->setCustomScale(s.customScale());
    v->setStandardScale(s.standardScale());
    v->setElevation(s.elevation());
    v->setUcsPerViewport(s.isUcsSavedWithViewport());
    v->setRenderMode(s.renderMode());
    // Left at its default when the source is not an orthographic view.
    if (s.orthographicView() != TsDb::kNonOrthoView) {
        v->setOrthographicView(s.orthographicView());
    }
    s.isNonRectClipOn() ? v->setNonRectClipOn() : v->setNonRectClipOff();
    if (!s.nonRectClipEntityId().isNull()) {
        v->setNonRectClipEntityId(s.nonRectClipEntityId());
    }
    // Reset to world first, so a source with a world UCS ends with one; otherwise an orthographic
    // UCS or the source's origin and axes replace it.
    v->setUcsToWorld();
    if (s.ucsOrthographic() != TsDb::kNonOrthoView) {
        v->setUcs(s.ucsOrthographic());
    } else if (!s.isUcsWorld()) {
        TsGePoint3d origin;
        TsGeVector3d x, y;
        if (s.getUcs(origin, x, y) == Tesk::eOk) {
            v->setUcs(origin, x, y);
        }
    }
    v->setNumber(s.number());
    return v;
}

// A null on either side counts as different, even when both are null; height, size and clipping
// are not compared.
bool sameView(const TsDbViewport* a, const TsDbViewport* b) {
    return a != nullptr && b != nullptr && a->viewTarget() == b->viewTarget() &&
           a->viewDirection() == b->viewDirection();
}

// On success body is taken into result; on failure it is deleted, so the caller holds body no
// longer in either case. A null body leaves result unchanged.
void accumulateBody(BODY*& result, BODY* body, bool unite) {
    if (body == nullptr) {
        return;
    }
    if (result == nullptr) {
        result = body;
        return;
    }
    const outcome done = unite ? api_unite(body, result) : api_combine_body(body, result);
    if (!done.ok()) {
        api_del_entity(body);
    }
}

// --- The converter class

TsRxClass* OrvHiddenLineBase::gpDesc = nullptr;

// Looked up by name in the class dictionary on first use; while the class is not registered the
// lookup is retried on every call.
TsRxClass* OrvHiddenLineBase::desc() {
    if (gpDesc == nullptr) {
        TsRxDictionary* classes = TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxClassDictionary));
        gpDesc = classes != nullptr ? TsRxClass::cast(classes->at("OrvHiddenLineBase")) : nullptr;
    }
    return gpDesc;
}

TsRxClass* OrvHiddenLineBase::isA() const {
    return desc();
}

OrvHiddenLineBase* OrvHiddenLineBase::cast(TsRxObject* object) {
    return object != nullptr && desc() != nullptr && object->isKindOf(desc())
               ? static_cast<OrvHiddenLineBase*>(object)
               : nullptr;
}

void OrvHiddenLineBase::rxInit() {
    desc();
}

// Each cache entry owns its list and every record in it.
OrvHiddenLineBase::~OrvHiddenLineBase() {
    for (auto& entry : mCache) {
        for (ConversionRecord* r : *entry.second) {
            delete r;
        }
        delete entry.second;
    }
}

OrvHiddenLineBase* converterOf(const TsDbEntity* entity) {
    if (entity == nullptr || OrvHiddenLineBase::desc() == nullptr) {
        return nullptr;
    }
    return OrvHiddenLineBase::cast(entity->x(OrvHiddenLineBase::desc()));
}

// Entities with no layer, or whose layer cannot be opened, pass; only a layer that opens and is
// frozen or off rejects the entity.
bool passesLayerTest(const TsDbEntity* entity, int control) {
    if ((control & kHlrKeepHiddenLayers) != 0 || entity->layerId().isNull()) {
        return true;
    }
    TsDbObject* object = nullptr;
    if (tsdbOpenTsDbObject(object, entity->layerId(), TsDb::kForRead) != Tesk::eOk) {
        return true;
    }
    const TsDbLayerTableRecord* layer = TsDbLayerTableRecord::cast(object);
    const bool hidden = layer != nullptr && (layer->isFrozen() || layer->isOff());
    object->close();
    return !hidden;
}

// The record borrows the entity and viewport: no ownership flag is set and ownsViewport stays
// false.
ConversionRecord* newRecordFor(TsDbEntity* entity, const TsDbViewport* viewport) {
    ConversionRecord* record = new ConversionRecord();
    record->sourceEntity = entity;
    record->workEntity = entity;
    record->viewport = const_cast<TsDbViewport*>(viewport);
    if (!entity->objectId().isNull()) {
        record->objectIdPath.insertAt(0, entity->objectId());
    }
    return record;
}

// A rejected layer and a null entity both return eInvalidInput. A fresh record is appended only
// when caching is off or the cache has nothing for this entity and view.
Tesk::ErrorStatus OrvHiddenLineBase::prepare(TsDbEntity* entity, TsArray<void*>& records,
                                             int control, const TsDbViewport* viewport) {
    if (entity == nullptr) {
        return Tesk::eInvalidInput;
    }
    if (!passesLayerTest(entity, control)) {
        return Tesk::eInvalidInput;
    }
    if ((control & kHlrUseCache) != 0 &&
        retrieveData(entity, records, (control & kHlrCacheAnyView) != 0 ? nullptr : viewport)) {
        return Tesk::eOk;
    }
    records.append(newRecordFor(entity, viewport));
    return Tesk::eOk;
}

// The record's matrix is applied first, then the entity's drawing is captured into a new body that
// replaces the record's owned one.
Tesk::ErrorStatus OrvHiddenLineBase::getBody(void* r, int control) {
    ConversionRecord* record = static_cast<ConversionRecord*>(r);
    if (record == nullptr || record->workEntity == nullptr) {
        return Tesk::eInvalidInput;
    }
    if (!record->workMatrix.isEqualTo(TsGeMatrix3d::kIdentity)) {
        // An in-place transform is tried only on an entity the record owns, so the host's own
        // entity is never changed; otherwise a transformed copy replaces the working entity, and
        // an owned previous one is deleted.
        if ((control & kHlrUseCache) != 0 && (record->flags & kRecordOwnsEntity) != 0 &&
            record->workEntity->transformBy(record->workMatrix) == Tesk::eOk) {
            // transformed in place
        } else {
            TsDbEntity* copy = nullptr;
            const Tesk::ErrorStatus status =
                record->workEntity->getTransformedCopy(record->workMatrix, copy);
            if (status != Tesk::eOk || copy == nullptr) {
                return status != Tesk::eOk ? status : Tesk::eInvalidInput;
            }
            if ((record->flags & kRecordOwnsEntity) != 0) {
                delete record->workEntity;
            }
            record->workEntity = copy;
            record->flags |= kRecordOwnsEntity;
        }
        // Reset so a later call does not apply the same matrix a second time.
        record->workMatrix.setToIdentity();
    }
    // The capture refills the map for the new body's entities.
    record->subentMap.clear();
    BODY* body = nullptr;
    {
        OrvCustomWorldDraw world(&record->subentMap);
        // When worldDraw returns true or there is no viewport, only the world capture is used.
        // Otherwise the viewport drawing is captured too, and the world part is combined, not
        // united, into it.
        if (record->workEntity->worldDraw(&world) || record->viewport == nullptr) {
            body = world.collect(record->markedEdges);
        } else {
            BODY* separate = world.collect(record->markedEdges);
            OrvCustomViewportDraw view(record->viewport, &record->subentMap);
            record->workEntity->viewportDraw(&view);
            body = view.collect(record->markedEdges);
            if (separate != nullptr) {
                // If the viewport capture gave nothing, the world part becomes the whole body.
                accumulateBody(body, separate, false);
            }
        }
    }
    if (record->body != nullptr && (record->flags & kRecordOwnsBody) != 0) {
        api_del_entity(record->body);
    }
    record->body = body;
    record->flags |= kRecordOwnsBody;
    record->hasSubentMap = true;
    // eNotApplicable when neither capture produced geometry.
    return body != nullptr ? Tesk::eOk : Tesk::eNotApplicable;
}

// --- The body step

namespace {

// Clips the body by the view's front and back planes; the body stays as it was on any failure.
void clipByView(BODY*& body, const TsDbViewport* viewport) {
    // Nothing to do unless at least one clip plane is on.
    if (viewport == nullptr || (!viewport->isFrontClipOn() && !viewport->isBackClipOn())) {
        return;
    }
    box bodyBox;
    if (!get_body_box(body, bodyBox).ok() || bodyBox.is_empty()) {
        return;
    }
    const TsGeVector3d d = viewport->viewDirection().normal();
    if (d.isZeroLength()) {
        return;
    }
    const TsGeVector3d u = d.perpVector();
    const TsGeVector3d v = d.crossProduct(u).normal();
    const double size = 2 * (toHost(bodyBox.low()).asVector().length() +
                             toHost(bodyBox.high()).asVector().length());
    const double front = viewport->isFrontClipOn() ? viewport->frontClipDistance() : size;
    const double back = viewport->isBackClipOn() ? viewport->backClipDistance() : -size;
    // Distances run along the view direction from the target; with front 2 and back 5 no space is
    // left, so the body is deleted.
    if (!(front > back)) {
        // Nothing lies between the planes.
        api_del_entity(body);
        body = nullptr;
        return;
    }
    const TsGePoint3d onFront = viewport->viewTarget() + d * front;
    const TsGePoint3d mid = toHost(bodyBox.mid());
    // The box centre projected onto the front plane, so the square is centred on the body.
    const TsGePoint3d c = mid - d * d.dotProduct(mid - onFront);
    const position corners[4] = {
        toKernel(c - u * size - v * size), toKernel(c + u * size - v * size),
        toKernel(c + u * size + v * size), toKernel(c - u * size + v * size)};
    const curve* straight[4] = {nullptr, nullptr, nullptr, nullptr};
    BODY* slab = nullptr;
    // Null curves give straight edges between the four corners.
    if (!api_build_wire(true, 4, corners, straight, slab).ok()) {
        return;
    }
    const plane surface(toKernel(c), unit_vector(toKernel(d)));
    ENTITY_LIST faces;
    // The square is covered by the front plane, made a sheet, and swept by front minus back
    // against the view direction, so the slab spans from the front plane back to the back plane.
    if (!api_cover_wires(slab, &surface, faces).ok() || faces.count() != 1 ||
        !api_body_to_2d(slab).ok() ||
        !api_rsw_face_vec(static_cast<FACE*>(faces[0]), toKernel(-d * (front - back))).ok()) {
        api_del_entity(slab);
        return;
    }
    // On success the intersection is left in body; on failure body is kept and the slab is
    // deleted.
    if (!api_intersect(slab, body).ok()) {
        api_del_entity(slab);
    }
}

// An edge used twice by the same face, as on a closed surface; coedges of wires, which have no
// loop, are skipped.
bool isSeam(const EDGE* edge) {
    const std::vector<COEDGE*>& uses = edge->coedges();
    for (size_t i = 0; i < uses.size(); ++i) {
        for (size_t j = i + 1; j < uses.size(); ++j) {
            if (uses[i]->loop() != nullptr && uses[j]->loop() != nullptr &&
                uses[i]->loop()->face() == uses[j]->loop()->face()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

Tesk::ErrorStatus bodyStep(ConversionRecord& record, int control, BODY*& copy) {
    copy = nullptr;
    // The body is built on first use through the converter attached to the working entity's class.
    if (record.body == nullptr) {
        if (record.workEntity == nullptr) {
            return Tesk::eInvalidInput;
        }
        OrvHiddenLineBase* converter = converterOf(record.workEntity);
        if (converter == nullptr) {
            return Tesk::eInvalidInput;
        }
        const Tesk::ErrorStatus status = converter->getBody(&record, control);
        // saveData stores a copy, so the record keeps its body for the handover below.
        if (status == Tesk::eOk && (control & kHlrUseCache) != 0 && record.body != nullptr &&
            record.sourceEntity != nullptr) {
            OrvHiddenLineBase::saveData(record.sourceEntity, &record);
        }
    }
    if (record.body == nullptr) {
        return Tesk::eNoBody;
    }
    if ((record.flags & kRecordOwnsBody) != 0) {
        // The record's own body goes to the run as it is: the record ends with the run, and the
        // cache holds a copy of its own, so a second copy would only cost time.
        copy = record.body;
        record.body = nullptr;
        record.flags &= ~kRecordOwnsBody;
    } else if (!copyBodyWithMarks(record.body, record, record, copy)) {
        return Tesk::eNoBody;
    }
    clipByView(copy, record.viewport);
    if (copy != nullptr && copy->lumps().empty()) {
        // Clipped away entirely.
        api_del_entity(copy);
        copy = nullptr;
    }
    if (copy == nullptr) {
        return Tesk::eNoBody;
    }
    // Only for 3D solids and bodies: the marks are replaced by the copy's seam edges.
    if ((control & kHlrMarkSeams) != 0 && record.sourceEntity != nullptr &&
        (TsDb3dSolid::cast(record.sourceEntity) != nullptr ||
         TsDbBody::cast(record.sourceEntity) != nullptr)) {
        record.markedEdges.clear();
        for (EDGE* edge : copy->edges()) {
            if (isSeam(edge)) {
                record.markedEdges.add(edge);
            }
        }
    }
    return Tesk::eOk;
}

// --- The body cache

namespace {

// The converter attached to TsDbEntity's class holds the one cache that every converter shares;
// null when the class is not registered.
OrvHiddenLineBase* cacheOwner() {
    return OrvHiddenLineBase::desc() != nullptr
               ? OrvHiddenLineBase::cast(TsDbEntity::desc()->getX(OrvHiddenLineBase::desc()))
               : nullptr;
}

}  // namespace

// Returns eOk even when nothing is stored. A copy is appended, so repeated saves for one entity
// add further records.
Tesk::ErrorStatus OrvHiddenLineBase::saveData(TsDbEntity* entity, void* record) {
    OrvHiddenLineBase* owner = cacheOwner();
    if (owner == nullptr || entity == nullptr || record == nullptr) {
        return Tesk::eOk;
    }
    TsArray<ConversionRecord*>*& list = owner->mCache[entity];
    if (list == nullptr) {
        list = new TsArray<ConversionRecord*>(0, 8);
    }
    list->append(new ConversionRecord(*static_cast<ConversionRecord*>(record)));
    return Tesk::eOk;
}

bool OrvHiddenLineBase::retrieveData(TsDbEntity* entity, TsArray<void*>& records,
                                     const TsDbViewport* viewport) {
    OrvHiddenLineBase* owner = cacheOwner();
    if (owner == nullptr) {
        return false;
    }
    const auto found = owner->mCache.find(entity);
    if (found == owner->mCache.end()) {
        return false;
    }
    bool any = false;
    // Any view will do, but only one: records cached for two views would draw the entity twice.
    const TsDbViewport* wanted = viewport;
    // With no view asked for, the first cached record's view is taken, so records of one view only
    // are returned.
    if (wanted == nullptr && !found->second->isEmpty()) {
        wanted = (*found->second)[0]->viewport;
    }
    for (ConversionRecord* cached : *found->second) {
        // A null wanted view, possible when the first record has none, takes every record. Each
        // match is a new copy that the caller owns.
        if (wanted == nullptr || cached->viewport == wanted || sameView(cached->viewport, wanted)) {
            records.append(new ConversionRecord(*cached));
            any = true;
        }
    }
    return any;
}

void OrvHiddenLineBase::clear() {
    OrvHiddenLineBase* owner = cacheOwner();
    if (owner == nullptr) {
        return;
    }
    for (auto& entry : owner->mCache) {
        for (ConversionRecord* r : *entry.second) {
            delete r;
        }
        delete entry.second;
    }
    owner->mCache.clear();
}

// A null entity, or no cache owner, falls back to clearing the whole cache.
void OrvHiddenLineBase::clear(TsDbEntity* entity) {
    OrvHiddenLineBase* owner = cacheOwner();
    if (entity == nullptr || owner == nullptr) {
        clear();
        return;
    }
    const auto found = owner->mCache.find(entity);
    if (found == owner->mCache.end()) {
        return;
    }
    for (ConversionRecord* r : *found->second) {
        delete r;
    }
    delete found->second;
    owner->mCache.erase(found);
}

void OrvHiddenLineBase::clear(TsDbEntity* entity, TsDbViewport* viewport) {
    if (entity == nullptr) {
        clear();
        return;
    }
    if (viewport == nullptr) {
        clear(entity);
        return;
    }
    OrvHiddenLineBase* owner = cacheOwner();
    if (owner == nullptr) {
        return;
    }
    const auto found = owner->mCache.find(entity);
    if (found == owner->mCache.end()) {
        return;
    }
    TsArray<ConversionRecord*>& list = *found->second;
    // Only the first record whose view matches is removed; the entity's entry goes when its list
    // is left empty.
    for (int i = 0; i < list.length(); ++i) {
        if (sameView(list[i]->viewport, viewport)) {
            delete list[i];
            list.removeAt(i);
            break;
        }
    }
    if (list.isEmpty()) {
        delete found->second;
        owner->mCache.erase(found);
    }
}

// Zero when there is no cache owner or nothing is cached for the entity.
int OrvHiddenLineBase::cachedCount(TsDbEntity* entity) {
    OrvHiddenLineBase* owner = cacheOwner();
    if (owner == nullptr) {
        return 0;
    }
    const auto found = owner->mCache.find(entity);
    return found == owner->mCache.end() ? 0 : found->second->length();
}
