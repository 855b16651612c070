/*
 * Exercises the host drawing database through its public calls. Lines are appended to model space
 * through an opened block record, then reopened by id to check the opening rules, erasure on
 * delete, name lookup that ignores case, and the services' working-database pointer. Further tests
 * check that host classes sit in the runtime class dictionary under their parents, and that
 * protocol extensions resolve through the nearest ancestor. Solids reach their kernel body only
 * through the operations installed with tsdbSetKernelOps, and viewport settings survive clone.
 * Each test builds its own database on the stack; only FakeKernel's static counters and the
 * installed kernel operations outlive a test, and the solid test uninstalls the operations before
 * it ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxRuntime.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbServices.h"
#include "platform/host/db/TsDbViewport.h"

namespace {

// Returns the id of a new unit line along X in model space. It uses EXPECT rather than ASSERT
// because gtest's ASSERT macros can only be used in functions returning void.
TsDbObjectId appendLine(TsDbDatabase& db) {
    TsDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(tsdbOpenObject(model, db.modelSpaceId(), TsDb::kForWrite), Tesk::eOk);
    TsDbObjectId id;
    EXPECT_EQ(model->appendTsDbEntity(id, new TsDbLine({0, 0, 0}, {1, 0, 0})), Tesk::eOk);
    // Model space must be closed again, or a second call in the same test would be refused while
    // it is still open for write.
    model->close();
    return id;
}

TEST(TsDbDatabaseTest, IdsAreNullValidAndComparable) {
    TsDbDatabase db;
    // Two appends into one database give the distinct ids that the inequality and ordering checks
    // need.
    const TsDbObjectId a = appendLine(db), b = appendLine(db);
    EXPECT_TRUE(TsDbObjectId().isNull());
    EXPECT_FALSE(TsDbObjectId::kNull.isValid());
    EXPECT_TRUE(a.isValid());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, TsDbObjectId(a));
    // Distinct ids are ordered, so at least one direction of < holds.
    EXPECT_TRUE(a < b || b < a);
    EXPECT_EQ(a.database(), &db);

    TsDbLine outside;
    EXPECT_TRUE(outside.objectId().isNull()) << "an object outside any database has no id";
    // Closing an object that has no database returns eOk, unlike closing a database object that is
    // not open, which returns eWasNotOpen below.
    EXPECT_EQ(outside.close(), Tesk::eOk);

    TsDbEntity* line = nullptr;
    // tsdbOpenObject checks the class before handing back the pointer; a line is accepted as an
    // entity because it derives from TsDbEntity through TsDbCurve.
    ASSERT_EQ(tsdbOpenObject(line, a, TsDb::kForRead), Tesk::eOk);
    EXPECT_EQ(line->objectId(), a);
    EXPECT_EQ(line->layerId(), db.layerZero()) << "appended entities land on layer 0";
    line->close();
}

TEST(TsDbDatabaseTest, OpeningSharesReadingAndKeepsWritingExclusive) {
    TsDbDatabase db;
    const TsDbObjectId id = appendLine(db);
    TsDbObject *r1 = nullptr, *r2 = nullptr, *w = nullptr;
    ASSERT_EQ(tsdbOpenTsDbObject(r1, id, TsDb::kForRead), Tesk::eOk);
    ASSERT_EQ(tsdbOpenTsDbObject(r2, id, TsDb::kForRead), Tesk::eOk);
    // Read opens share one object and are counted: after two opens, two closes succeed and a third
    // returns eWasNotOpen.
    EXPECT_EQ(r1, r2);
    // Any open reader blocks a write open, and the output pointer is left null.
    EXPECT_EQ(tsdbOpenTsDbObject(w, id, TsDb::kForWrite), Tesk::eWasOpenForRead);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(r1->close(), Tesk::eOk);
    EXPECT_EQ(r2->close(), Tesk::eOk);
    EXPECT_EQ(r2->close(), Tesk::eWasNotOpen);
    // Once the last reader has closed, a write open succeeds and then blocks further read opens.
    ASSERT_EQ(tsdbOpenTsDbObject(w, id, TsDb::kForWrite), Tesk::eOk);
    EXPECT_EQ(tsdbOpenTsDbObject(r1, id, TsDb::kForRead), Tesk::eWasOpenForWrite);
    w->close();

    TsDbObject* none = nullptr;
    // A null id is refused with eNullObjectId.
    EXPECT_EQ(tsdbOpenTsDbObject(none, TsDbObjectId(), TsDb::kForRead), Tesk::eNullObjectId);
    TsDbLayerTableRecord* notALayer = nullptr;
    // Opening a line as a layer record is refused by class, and the output stays null.
    EXPECT_EQ(tsdbOpenObject(notALayer, id, TsDb::kForRead), Tesk::eNotThatKindOfClass);
    EXPECT_EQ(notALayer, nullptr);
    TsDbObject* again = nullptr;
    // This write open succeeds only if the refused typed open above left no read open behind.
    ASSERT_EQ(tsdbOpenTsDbObject(again, id, TsDb::kForWrite), Tesk::eOk)
        << "a refused typed opening closes what it opened";
    again->close();
}

TEST(TsDbDatabaseTest, DeletedObjectsLeaveTheirIdsInvalid) {
    TsDbDatabase db;
    const TsDbObjectId id = appendLine(db);
    TsDbObject* line = nullptr;
    ASSERT_EQ(tsdbOpenTsDbObject(line, id, TsDb::kForWrite), Tesk::eOk);
    // Deleting an object that is open for write erases it from the database, so its id becomes
    // invalid and erased, and any later open reports eWasErased.
    delete line;
    EXPECT_FALSE(id.isValid());
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(tsdbOpenTsDbObject(line, id, TsDb::kForRead), Tesk::eWasErased);
    EXPECT_EQ(db.numObjects(), 2) << "layer 0 and model space remain";
}

TEST(TsDbDatabaseTest, LayersAndBlocksAreFoundByNameWithoutRegardToCase) {
    TsDbDatabase db;
    // The layer is heap-allocated because addLayer takes a record it accepts; the refused twin
    // below can stay on the stack.
    auto* layer = new TsDbLayerTableRecord("Walls");
    layer->setIsFrozen(true);
    TsDbObjectId layerId;
    ASSERT_EQ(db.addLayer(layerId, layer), Tesk::eOk);
    EXPECT_EQ(db.layerId("WALLS"), layerId);
    // The name differs from "Walls" only in case, so addLayer refuses it as a duplicate.
    TsDbLayerTableRecord twin("walls");
    TsDbObjectId unused;
    EXPECT_EQ(db.addLayer(unused, &twin), Tesk::eDuplicateKey);
    EXPECT_TRUE(twin.objectId().isNull()) << "a refused record stays the caller's";

    TsDbLayerTableRecord* opened = nullptr;
    ASSERT_EQ(tsdbOpenObject(opened, layerId, TsDb::kForRead), Tesk::eOk);
    EXPECT_TRUE(opened->isFrozen());
    EXPECT_FALSE(opened->isOff());
    opened->close();
    EXPECT_FALSE(db.modelSpaceId().isNull());
    EXPECT_EQ(db.blockId("*model_space"), db.modelSpaceId());
    // A new database starts with isolines 4 and ltscale 1.0.
    EXPECT_EQ(db.isolines(), 4);
    EXPECT_EQ(db.ltscale(), 1.0);

    TsDbBlockTableRecord loose("loose");
    TsDbObjectId id;
    TsDbLine line;
    // A block record outside any database refuses appends with eNotInDatabase; the line is on the
    // stack because a refused entity stays with the caller.
    EXPECT_EQ(loose.appendTsDbEntity(id, &line), Tesk::eNotInDatabase);
}

TEST(TsDbDatabaseTest, ServicesForgetADeletedWorkingDatabase) {
    {
        TsDbDatabase db;
        s_pServices->setWorkingDatabase(&db);
        EXPECT_EQ(s_pServices->workingDatabase(), &db);
    }
    // Destroying the database clears the services' pointer, so it reads null rather than the
    // destroyed address.
    EXPECT_EQ(s_pServices->workingDatabase(), nullptr);
}

TEST(TsDbDatabaseTest, HostClassesAreInTheClassDictionaryBelowTheirParents) {
    // The class dictionary is found in the system registry; cast yields null if that entry is not
    // a dictionary.
    auto* classes = TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxClassDictionary));
    ASSERT_NE(classes, nullptr);
    struct Expected {
        const char* name;
        const char* parent;
    };
    const Expected expected[] = {
        {"TsDbLine", "TsDbCurve"},
        {"TsDbCurve", "TsDbEntity"},
        {"TsDbEntity", "TsDbObject"},
        {"TsDbObject", "TsGiDrawable"},
        {"TsDbPolyFaceMesh", "TsDbEntity"},
        {"TsDb3dSolid", "TsDbKernelBodyEntity"},
        {"TsDbViewport", "TsDbEntity"},
        {"TsGiWorldDraw", "TsGiCommonDraw"},
        {"TsGiWorldGeometry", "TsGiGeometry"},
    };
    // Each expected class is looked up by name, and its parent is compared by name.
    for (const Expected& e : expected) {
        TsRxClass* c = TsRxClass::cast(classes->at(e.name));
        ASSERT_NE(c, nullptr) << e.name;
        ASSERT_NE(c->myParent(), nullptr) << e.name;
        EXPECT_STREQ(c->myParent()->name(), e.parent);
    }
    // The dictionary entry and TsDbLine::desc() are the same object.
    EXPECT_EQ(classes->at("TsDbLine"), TsDbLine::desc());
    EXPECT_FALSE(deleteTsRxClass(TsDbLine::desc())) << "library classes stay";

    // A module's class made by name below a host class, and a converter found through it.
    TsRxClass* converter = newTsRxClass("DbTestConverter", "TsRxObject");
    ASSERT_NE(converter, nullptr);
    TsRxObject onEntity, onCurve;
    // Registering on both entity and curve shows that x() takes the nearest ancestor's extension:
    // a line gets onCurve, and a viewport, which is an entity but not a curve, gets onEntity.
    TsDbEntity::desc()->addX(converter, &onEntity);
    TsDbCurve::desc()->addX(converter, &onCurve);
    TsDbLine line;
    TsDbViewport viewport;
    EXPECT_EQ(line.x(converter), &onCurve);
    EXPECT_EQ(viewport.x(converter), &onEntity);
    // The extensions are removed before the converter class is deleted, so no host class keeps
    // pointers to it or to the stack objects.
    TsDbEntity::desc()->delX(converter);
    TsDbCurve::desc()->delX(converter);
    EXPECT_TRUE(deleteTsRxClass(converter));
    // cast returns null for a viewport taken as a line, and the same pointer for a line taken as a
    // curve.
    EXPECT_EQ(TsDbLine::cast(static_cast<TsRxObject*>(&viewport)), nullptr);
    EXPECT_EQ(TsDbCurve::cast(static_cast<TsRxObject*>(&line)), &line);
}

// A stand-in kernel whose bodies are counted integers.
struct FakeKernel {
    // live counts bodies made or copied minus bodies destroyed; transforms counts calls to
    // transform. Both are static, so their expected values assume no other test touches them.
    static int live;
    static int transforms;
    static BODY* make() {
        ++live;
        // Each body is a heap int; copy allocates a new int with the same value, so the two
        // pointers always differ.
        return reinterpret_cast<BODY*>(new int(7));
    }
    static BODY* copy(const BODY* b) {
        ++live;
        return reinterpret_cast<BODY*>(new int(*reinterpret_cast<const int*>(b)));
    }
    static void destroy(BODY* b) {
        --live;
        delete reinterpret_cast<int*>(b);
    }
    static bool transform(BODY*, const TsGeMatrix3d&) {
        ++transforms;
        return true;
    }
};
int FakeKernel::live = 0;
int FakeKernel::transforms = 0;

TEST(TsDbDatabaseTest, SolidsOwnTheirKernelBodyThroughTheInstalledOperations) {
    TsDb3dSolid bare;
    // A solid with no body transforms with eOk without any kernel operation being called.
    EXPECT_EQ(bare.transformBy(TsGeMatrix3d()), Tesk::eOk) << "no body, nothing to move";

    // Value-initialised, the operations are all null until copy, delete and transform are filled
    // in.
    TsDbKernelOps ops{};
    ops.copyBody = &FakeKernel::copy;
    ops.deleteBody = &FakeKernel::destroy;
    ops.transformBody = &FakeKernel::transform;
    tsdbSetKernelOps(&ops);
    {
        TsDbBody body;
        // setBody returns the previous body, which is null for a new TsDbBody.
        EXPECT_EQ(body.setBody(FakeKernel::make()), nullptr);
        TsDbEntity* copy = nullptr;
        // The copy calls copyBody and then transformBody once: live goes from 1 to 2 and
        // transforms from 0 to 1.
        ASSERT_EQ(body.getTransformedCopy(TsGeMatrix3d::scaling(2), copy), Tesk::eOk);
        EXPECT_EQ(FakeKernel::live, 2) << "the copy holds a body of its own";
        EXPECT_EQ(FakeKernel::transforms, 1);
        EXPECT_NE(TsDbBody::cast(copy)->body(), body.body());
        // Deleting the copy calls deleteBody, so live drops from 2 to 1.
        delete copy;
        EXPECT_EQ(FakeKernel::live, 1);
        // Emptying hands the body back without deleting it.
        BODY* held = body.setBody(nullptr);
        EXPECT_EQ(FakeKernel::live, 1);
        // With the body emptied, the TsDbBody destructor deletes nothing, so live reaches 0 only
        // through this explicit destroy.
        FakeKernel::destroy(held);
    }
    EXPECT_EQ(FakeKernel::live, 0);
    tsdbSetKernelOps(nullptr);
    TsDbRegion region;
    region.setBody(reinterpret_cast<BODY*>(&region));  // never dereferenced without a kernel
    // With a body but no installed kernel, transformBy refuses with eNoKernel.
    EXPECT_EQ(region.transformBy(TsGeMatrix3d()), Tesk::eNoKernel);
    // Emptying the region before it is destroyed leaves its destructor no body to delete.
    region.setBody(nullptr);
}

}  // namespace

namespace {

TEST(TsDbDatabaseTest, ViewportsCarryTheirViewClippingAndUcsIntoCopies) {
    // Every viewport setting is changed from its default, so the clone shows that each one is
    // copied, while the database id is not.
    TsDbViewport v;
    EXPECT_EQ(v.viewDirection(), TsGeVector3d::kZAxis) << "the default is the plan view";
    EXPECT_TRUE(v.isUcsWorld());
    v.setViewTarget({1, 2, 3});
    v.setViewDirection({0, -1, 1});
    v.setHeight(20);
    v.setWidth(30);
    v.setViewHeight(15);
    v.setViewCenter({4, 5});
    v.setTwistAngle(0.3);
    v.setLensLength(35);
    v.setFrontClipOn();
    v.setBackClipOn();
    v.setFrontClipAtEyeOn();
    v.setFrontClipDistance(7);
    v.setBackClipDistance(-9);
    v.setPerspectiveOn();
    v.setCircleSides(500);
    v.setTransparent();
    v.setCustomScale(0.5);
    v.setStandardScale(3);
    v.setElevation(2);
    // With setUcsPerViewport(false), the copy's isUcsSavedWithViewport reads false.
    v.setUcsPerViewport(false);
    v.setRenderMode(TsDb::kHiddenLine);
    v.setOrthographicView(TsDb::kFrontView);
    v.setNonRectClipOn();
    // The UCS is given as an origin and its X and Y axes; getUcs returns them, and isUcsWorld
    // turns false.
    v.setUcs({1, 1, 1}, {0, 1, 0}, {-1, 0, 0});
    std::unique_ptr<TsDbViewport> copy(v.clone());
    EXPECT_EQ(copy->viewTarget(), TsGePoint3d(1, 2, 3));
    EXPECT_EQ(copy->viewDirection(), TsGeVector3d(0, -1, 1));
    EXPECT_EQ(copy->height(), 20);
    EXPECT_EQ(copy->width(), 30);
    EXPECT_EQ(copy->viewHeight(), 15);
    EXPECT_EQ(copy->viewCenter(), TsGePoint2d(4, 5));
    EXPECT_EQ(copy->twistAngle(), 0.3);
    EXPECT_EQ(copy->lensLength(), 35);
    EXPECT_TRUE(copy->isFrontClipOn() && copy->isBackClipOn() && copy->isFrontClipAtEyeOn());
    EXPECT_EQ(copy->frontClipDistance(), 7);
    EXPECT_EQ(copy->backClipDistance(), -9);
    EXPECT_TRUE(copy->isPerspectiveOn());
    EXPECT_EQ(copy->circleSides(), 500);
    EXPECT_TRUE(copy->isTransparent());
    EXPECT_EQ(copy->customScale(), 0.5);
    EXPECT_EQ(copy->standardScale(), 3);
    EXPECT_EQ(copy->elevation(), 2);
    EXPECT_FALSE(copy->isUcsSavedWithViewport());
    EXPECT_EQ(copy->renderMode(), TsDb::kHiddenLine);
    EXPECT_EQ(copy->orthographicView(), TsDb::kFrontView);
    EXPECT_TRUE(copy->isNonRectClipOn());
    EXPECT_TRUE(copy->objectId().isNull()) << "a copy starts outside any database";
    TsGePoint3d origin;
    TsGeVector3d x, y;
    ASSERT_EQ(copy->getUcs(origin, x, y), Tesk::eOk);
    EXPECT_FALSE(copy->isUcsWorld());
    EXPECT_EQ(origin, TsGePoint3d(1, 1, 1));
    EXPECT_EQ(y, TsGeVector3d(-1, 0, 0));
    // An orthographic UCS replaces the axes; for the front view, Y becomes world Z.
    copy->setUcs(TsDb::kFrontView);
    EXPECT_EQ(copy->ucsOrthographic(), TsDb::kFrontView);
    copy->getUcs(origin, x, y);
    EXPECT_EQ(y, TsGeVector3d(0, 0, 1));
}

}  // namespace
