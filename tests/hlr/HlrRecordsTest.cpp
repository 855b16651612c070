// Result records, the collector and the engine's construction.

#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbViewport.h"
#include "tests/hlr/HlrTestSupport.h"

using namespace hlrtest;

namespace {

int gDeletedLines = 0;

// A line that counts its deletions.
class CountedLine : public TsDbLine {
public:
    CountedLine() : TsDbLine(TsGePoint3d(0, 0, 0), TsGePoint3d(1, 0, 0)) {}
    ~CountedLine() override { ++gDeletedLines; }
};

TEST(HlrRecords, DataKeepsItsEntityAgainstNullAndOwnsFreeResults) {
    OrvHlrData data;
    EXPECT_EQ(data.getVisibility(), OrvHlrData::kNotSet);
    EXPECT_EQ(data.getHlrVisibility(), OrvHlrData::kNotSet);
    EXPECT_EQ(data.getSubentId(), TsDbSubentId(0, 0));
    TsDbLine source;
    data.setEntity(&source);
    // Passing null afterwards is expected to leave the earlier entity in place, so setEntity
    // cannot be used to clear the source.
    data.setEntity(nullptr);
    EXPECT_EQ(data.getEntity(), &source);

    // The counter is reset here so that only deletions inside the block below are counted.
    gDeletedLines = 0;
    {
        OrvHlrData owner;
        // The record takes this heap line as its own result. The copy and the assignment below are
        // each expected to hold a separate result object rather than share the pointer.
        owner.setResultEntity(new CountedLine());
        OrvHlrData copy(owner);
        EXPECT_NE(copy.getResultEntity(), owner.getResultEntity());
        OrvHlrData assigned;
        assigned = owner;
        EXPECT_NE(assigned.getResultEntity(), owner.getResultEntity());
    }
    // The original is a CountedLine; its copies are plain lines.
    EXPECT_EQ(gDeletedLines, 1);

    // A result added to a database is the database's.
    Drawing drawing;
    // The line is created before the counter is reset, so only deletions inside the block below
    // are counted.
    TsDbLine* kept = new CountedLine();
    gDeletedLines = 0;
    {
        OrvHlrData record;
        record.setResultEntity(kept);
        // The result is added to the database after the record has taken it, and this is expected
        // to move ownership: when the record goes out of scope nothing is deleted and the line
        // keeps a valid id.
        drawing.add(kept);
    }
    EXPECT_EQ(gDeletedLines, 0);
    EXPECT_TRUE(kept->objectId().isValid());
}

TEST(HlrRecords, CollectorDeletesExactlyItsInputOutsideADatabase) {
    Drawing drawing;
    gDeletedLines = 0;
    TsArray<TsDbEntity*> entities;
    // Of the three inputs only the middle one belongs to the database. With the delete state on,
    // clear() is expected to delete the other two (count 2), keep this one and empty the input
    // list.
    TsDbEntity* inDatabase = new CountedLine();
    drawing.add(inDatabase);
    entities.append(new CountedLine());
    entities.append(inDatabase);
    entities.append(new CountedLine());
    {
        OrvHlrCollector collector(entities, true);
        collector.clear();
        EXPECT_EQ(gDeletedLines, 2);
        EXPECT_TRUE(collector.getInputEntities().isEmpty());
        // This line is added after clear and is deleted with the collector under the same delete
        // state, which brings the count from 2 to 3.
        collector.addEntity(new CountedLine());
    }
    EXPECT_EQ(gDeletedLines, 3);
    EXPECT_TRUE(inDatabase->objectId().isValid());

    // Without the delete state nothing is deleted.
    CountedLine stack;
    gDeletedLines = 0;
    {
        TsArray<TsDbEntity*> one;
        one.append(&stack);
        // With the delete state off the collector must not delete what it was given. The entity
        // here lives on the stack, so the count is expected to stay at 0.
        OrvHlrCollector keeps(one, false);
    }
    EXPECT_EQ(gDeletedLines, 0);
}

TEST(HlrRecords, RemovingTakesTheFirstOccurrenceOnly) {
    TsDbLine a, b;
    OrvHlrCollector collector;
    collector.addEntity(&a);
    collector.addEntity(&b);
    collector.addEntity(&a);
    // The input is a, b, a. Removal drops only the first a, which leaves b, a.
    collector.removeEntity(&a);
    ASSERT_EQ(collector.getInputEntities().length(), 2);
    EXPECT_EQ(collector.getInputEntities()[0], &b);
    EXPECT_EQ(collector.getInputEntities()[1], &a);
    // The second removal takes the remaining a and leaves only b.
    collector.removeEntity(&a);
    collector.removeEntity(&a);  // no longer there: nothing happens
    EXPECT_EQ(collector.getInputEntities().length(), 1);

    Drawing drawing;
    const TsDbObjectId x = drawing.add(new TsDbLine());
    const TsDbObjectId y = drawing.add(new TsDbLine());
    TsArray<TsDbObjectId> ids;
    ids.append(x);
    ids.append(y);
    ids.append(x);
    OrvHlrCollector byId(ids);
    TsArray<TsDbObjectId> remove;
    remove.append(x);
    // Removing by id works the same way: x, y, x minus x leaves y, x.
    byId.removeEntities(remove);
    ASSERT_EQ(byId.getInputEntityIds().length(), 2);
    EXPECT_EQ(byId.getInputEntityIds()[0], y);
    EXPECT_EQ(byId.getInputEntityIds()[1], x);
    // A copy takes the input only.
    OrvHlrCollector copy(byId);
    EXPECT_EQ(copy.getInputEntityIds().length(), 2);
    EXPECT_FALSE(copy.getDeleteState());
}

TEST(HlrRecords, EnginesFromUnusableViewportIdsUseTheDefaultView) {
    Drawing drawing;
    TsDbObjectId layer = drawing.layer("L", false, false);
    // The line is opened for write and then deleted, so the engine below is given an id whose
    // object is gone.
    TsDbObjectId erased = drawing.add(new TsDbLine());
    {
        TsDbObject* object = nullptr;
        ASSERT_EQ(tsdbOpenTsDbObject(object, erased, TsDb::kForWrite), Tesk::eOk);
        delete object;
    }
    TsDbViewport* tilted = new TsDbViewport();
    tilted->setViewDirection(TsGeVector3d(1, 2, 3));
    tilted->setViewTarget(TsGePoint3d(4, 5, 6));
    tilted->setFrontClipOn();
    tilted->setFrontClipDistance(7);
    TsDbObjectId viewportId;
    ASSERT_EQ(drawing.db().addObject(viewportId, tilted), Tesk::eOk);

    // The null, deleted and layer ids are each expected to give an engine with the default view:
    // direction (0,0,1) and target at the origin.
    for (TsDbObjectId id : {TsDbObjectId(), erased, layer}) {
        OrvHlrEngine engine(id, kHlrDefaultControl);
        EXPECT_EQ(engine.viewport()->viewDirection(), TsGeVector3d(0, 0, 1));
        EXPECT_EQ(engine.viewport()->viewTarget(), TsGePoint3d(0, 0, 0));
    }
    // From a real viewport id the engine holds its own viewport object rather than the database's
    // pointer, and it carries the direction, target and front clip. Copying the engine gives yet
    // another viewport with the same settings.
    OrvHlrEngine fromId(viewportId, 0x21E);
    EXPECT_NE(fromId.viewport(), tilted);
    EXPECT_EQ(fromId.viewport()->viewDirection(), TsGeVector3d(1, 2, 3));
    EXPECT_EQ(fromId.viewport()->viewTarget(), TsGePoint3d(4, 5, 6));
    EXPECT_TRUE(fromId.viewport()->isFrontClipOn());
    EXPECT_EQ(fromId.viewport()->frontClipDistance(), 7);
    OrvHlrEngine copy(fromId);
    EXPECT_NE(copy.viewport(), fromId.viewport());
    EXPECT_EQ(copy.viewport()->viewTarget(), TsGePoint3d(4, 5, 6));
    // The control of a default-constructed engine is expected to equal the value passed to fromId
    // above.
    EXPECT_EQ(OrvHlrEngine().control(), 0x21E);
}

TEST(HlrRecords, RunWithoutUsableInputAnswersThreeAndMakesNoRecords) {
    Drawing drawing;
    OrvHlrCollector empty;
    // An empty collector has nothing to run on, so the run answers eInvalidInput.
    EXPECT_EQ(runView(empty, TsGePoint3d(), TsGeVector3d(0, 0, 1), kHlrDefaultControl),
              Tesk::eInvalidInput);
    OrvHlrCollector nonEntities;
    nonEntities.addEntity(drawing.layer("A", false, false));
    // A layer id and a null id are not entities, so this run is invalid as well and leaves
    // resultRecords empty.
    nonEntities.addEntity(TsDbObjectId());
    EXPECT_EQ(runView(nonEntities, TsGePoint3d(), TsGeVector3d(0, 0, 1), kHlrDefaultControl),
              Tesk::eInvalidInput);
    EXPECT_TRUE(nonEntities.resultRecords.isEmpty());
    // The layer record opened for the run was closed again.
    TsDbObject* layer = nullptr;
    ASSERT_EQ(tsdbOpenTsDbObject(layer, nonEntities.getInputEntityIds()[0], TsDb::kForWrite),
              Tesk::eOk);
    layer->close();
}

TEST(HlrRecords, EachRunReplacesTheRecordsOfThePreviousOne) {
    Drawing drawing;
    OrvHlrCollector collector;
    collector.addEntity(drawing.add(new TsDbLine(TsGePoint3d(0, 0, 0), TsGePoint3d(5, 0, 0))));
    ASSERT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(0, 0, 1), kHlrDefaultControl),
              Tesk::eOk);
    // One line gives one record. The second run must leave the same count, which shows that
    // records are replaced rather than appended.
    const int first = collector.resultRecords.length();
    EXPECT_EQ(first, 1);
    ASSERT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(0, 0, 1), kHlrDefaultControl),
              Tesk::eOk);
    EXPECT_EQ(collector.resultRecords.length(), first);
    // Entities opened by id are closed after the run: they can be opened for writing.
    TsDbObject* line = nullptr;
    ASSERT_EQ(tsdbOpenTsDbObject(line, collector.getInputEntityIds()[0], TsDb::kForWrite),
              Tesk::eOk);
    line->close();
    OrvHlrCollector assigned;
    // Assignment copies the records deeply: both the record and its result entity are objects
    // distinct from the source's.
    assigned = collector;
    ASSERT_EQ(assigned.resultRecords.length(), 1);
    EXPECT_NE(assigned.resultRecords[0], collector.resultRecords[0]);
    EXPECT_NE(assigned.resultRecords[0]->getResultEntity(),
              collector.resultRecords[0]->getResultEntity());
}

}  // namespace
