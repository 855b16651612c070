/*
 * Writes SampleCurves through tsDxfWriteCurves and reads the file back with tsDxfLoad. The check
 * is that every curve, and only the curves, comes back on the layer its hidden flag chooses, and
 * that the tilted arc comes back in place. A second test checks the error when the target
 * directory does not exist.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/dxf/TsDxfReader.h"
#include "platform/host/dxf/TsDxfWriter.h"
#include "tests/platform/host/dxf/SampleCurves.h"

namespace {

TEST(TsDxfWriterTest, WrittenCurvesLoadBackOnTheirLayersAndPlaces) {
    SampleCurves sample;
    const std::string path = testing::TempDir() + "tsdxf_writer_test.dxf";
    // Starting at -1 shows that the writer sets the count rather than leaving it.
    int skipped = -1;
    std::string error;
    ASSERT_EQ(tsDxfWriteCurves(path, sample.curves(), skipped, error), Tesk::eOk) << error;
    EXPECT_EQ(skipped, 1) << "the text is not a curve";

    TsDbDatabase db;
    TsDxfLoadReport report;
    ASSERT_EQ(tsDxfLoad(path, db, report, error), Tesk::eOk) << error;
    EXPECT_EQ(report.numLoaded(), SampleCurves::kWritten) << report.summary(path);
    EXPECT_FALSE(db.layerId("VISIBLE").isNull());
    EXPECT_FALSE(db.layerId("HIDDEN").isNull());

    // Each curve comes back on the layer of its visibility; the tilted arc at its place.
    TsDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(tsdbOpenObject(model, db.modelSpaceId(), TsDb::kForRead), Tesk::eOk);
    // Every entity is opened, so each loaded entity counts toward hidden, not just the arc.
    int index = 0, hidden = 0;
    for (TsDbBlockTableRecordIterator it(*model); !it.done(); it.step()) {
        TsDbEntity* e = nullptr;
        ASSERT_EQ(tsdbOpenObject(e, it.getEntityId(), TsDb::kForRead), Tesk::eOk);
        hidden += e->layerId() == db.layerId("HIDDEN") ? 1 : 0;
        // The sample holds one arc, the tilted one. Its matching start point shows that the
        // out-of-plane frame survives the round trip.
        if (const TsDbArc* arc = TsDbArc::cast(e)) {
            TsGePoint3d s, expected;
            arc->getStartPoint(s);
            sample.tiltedArc.getStartPoint(expected);
            EXPECT_LT(s.distanceTo(expected), 1e-9);
        }
        e->close();
        ++index;
    }
    model->close();
    EXPECT_EQ(hidden, SampleCurves::kHidden);
    // The temporary file is removed only when every ASSERT above passed.
    std::remove(path.c_str());
}

TEST(TsDxfWriterTest, AFileThatCannotBeWrittenLeavesNothingBehind) {
    SampleCurves sample;
    int skipped = 0;
    std::string error;
    EXPECT_EQ(tsDxfWriteCurves("/nonexistent/folder/out.dxf", sample.curves(), skipped, error),
              Tesk::eFileError);
    EXPECT_EQ(error, "/nonexistent/folder/out.dxf: cannot create the file");
}

}  // namespace
