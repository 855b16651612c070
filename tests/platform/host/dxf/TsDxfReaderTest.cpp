/*
 * Loads DXF fixtures and hand-built drawings through tsDxfLoad and tsDxfLoadFromMemory and checks
 * what reaches the database. One parameterised test loads the same entities from seven releases.
 * The other tests cover nested block transforms, the one-line report of skipped entity types, and
 * rejected drawings. A rejected drawing must return eBadDxfFile, give a single-line message
 * prefixed with the file name, and add no objects. Entities are inspected through clones held in a
 * keep vector, so that no database object stays open while the expectations run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDb3dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbSpline.h"
#include "platform/host/dxf/TsDxfReader.h"
#include "tests/platform/host/support/RecordingDraw.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Fixture files live in the directory the build passes as TSDXF_DATA_DIR.
std::string fixture(const std::string& name) {
    return std::string(TSDXF_DATA_DIR) + "/" + name;
}

// Binary mode keeps the bytes as they are in the file. A file that cannot be opened yields an
// empty string, which callers assert against.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void expectNear(const TsGePoint3d& a, const TsGePoint3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The entities of a block in order, opened for reading while the visit runs.
void forEachEntity(TsDbObjectId block, const std::function<void(TsDbEntity*)>& visit) {
    // ASSERT_* in a void helper returns from this helper only. The calling test goes on, with its
    // own failure already recorded.
    TsDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(tsdbOpenObject(record, block, TsDb::kForRead), Tesk::eOk);
    for (TsDbBlockTableRecordIterator it(*record); !it.done(); it.step()) {
        TsDbEntity* e = nullptr;
        ASSERT_EQ(tsdbOpenObject(e, it.getEntityId(), TsDb::kForRead), Tesk::eOk);
        visit(e);
        // Each entity is closed before the iterator opens the next one.
        e->close();
    }
    record->close();
}

// Walks model space from the start on every call and clones the first entity that casts to T. The
// clone goes into keep, so it outlives the close in forEachEntity. The result is nullptr when no
// entity of type T exists, and it is valid only as long as keep holds it.
template <class T>
T* first(TsDbDatabase& db, std::vector<std::unique_ptr<TsDbEntity>>& keep) {
    T* found = nullptr;
    forEachEntity(db.modelSpaceId(), [&](TsDbEntity* e) {
        if (found == nullptr && T::cast(e) != nullptr) {
            keep.emplace_back(static_cast<TsDbEntity*>(e->clone()));
            found = T::cast(keep.back().get());
        }
    });
    return found;
}

// Reads isFrozen when frozen is true and isOff otherwise. A layer that cannot be opened records a
// failure and reads as false.
bool layerFlag(TsDbDatabase& db, const char* name, bool frozen) {
    TsDbLayerTableRecord* layer = nullptr;
    EXPECT_EQ(tsdbOpenObject(layer, db.layerId(name), TsDb::kForRead), Tesk::eOk) << name;
    if (layer == nullptr) {
        return false;
    }
    const bool flag = frozen ? layer->isFrozen() : layer->isOff();
    layer->close();
    return flag;
}

class TsDxfReleaseTest : public testing::TestWithParam<const char*> {};

TEST_P(TsDxfReleaseTest, EveryReleaseLoadsTheSameEntitiesAndLayers) {
    const std::string release = GetParam();
    TsDbDatabase db;
    TsDxfLoadReport report;
    std::string error;
    ASSERT_EQ(tsDxfLoad(fixture("entities_" + release + ".dxf"), db, report, error), Tesk::eOk)
        << error;
    const bool r12 = release == "R12";
    // R12 has no ELLIPSE, SPLINE or LWPOLYLINE, so it loads three fewer entities. Those three are
    // exactly the ones checked after the R12 return below.
    EXPECT_EQ(report.numLoaded(), r12 ? 9 : 12) << report.summary(release);
    // The four POLYLINE entities are the 2D polyline, the 3D polyline, the polygon mesh and the
    // polyface mesh checked below.
    EXPECT_EQ(report.loaded["POLYLINE"], 4);
    EXPECT_EQ(report.numSkipped(), 0);
    // FROZEN is frozen but not off, OFF is off, and WALLS is not frozen. This shows that the two
    // flags are read separately.
    EXPECT_TRUE(layerFlag(db, "FROZEN", true));
    EXPECT_FALSE(layerFlag(db, "FROZEN", false));
    EXPECT_TRUE(layerFlag(db, "OFF", false));
    EXPECT_FALSE(layerFlag(db, "WALLS", true));

    std::vector<std::unique_ptr<TsDbEntity>> keep;
    TsDbLine* line = first<TsDbLine>(db, keep);
    ASSERT_NE(line, nullptr);
    expectNear(line->endPoint(), {10, 0, 0});
    EXPECT_EQ(line->thickness(), 2.5);
    EXPECT_EQ(line->layerId(), db.layerId("WALLS"));

    TsDbCircle* circle = first<TsDbCircle>(db, keep);
    ASSERT_NE(circle, nullptr);
    expectNear(circle->center(), {1, 2, 3});
    EXPECT_EQ(circle->radius(), 4);
    EXPECT_EQ(circle->layerId(), db.layerId("FROZEN"));

    // The arc lies in the plane normal to -Y: its frame is X = (1, 0, 0), Y = (0, 0, 1), so its
    // centre (5, 0, 1) in that frame is (5, -1, 0) in the world.
    TsDbArc* arc = first<TsDbArc>(db, keep);
    ASSERT_NE(arc, nullptr);
    expectNear(arc->center(), {5, -1, 0});
    TsGePoint3d s, e;
    arc->getStartPoint(s);
    arc->getEndPoint(e);
    expectNear(s, {7, -1, 0});
    expectNear(e, {5, -1, 2});

    // The result is not checked for null, so a missing POINT dereferences nullptr here.
    expectNear(first<TsDbPoint>(db, keep)->position(), {7, 8, 9});

    TsDbFace* face = first<TsDbFace>(db, keep);
    ASSERT_NE(face, nullptr);
    for (int i = 0; i < 4; ++i) {
        bool visible = true;
        face->isEdgeVisibleAt(i, visible);
        // Invisible-edge bits 2 and 8 hide edges 1 and 3, leaving 0 and 2 visible.
        EXPECT_EQ(visible, i == 0 || i == 2) << "invisible flags 2 | 8: edges 1 and 3";
    }

    TsDb2dPolyline* p2 = first<TsDb2dPolyline>(db, keep);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->numVertices(), 3);
    EXPECT_FALSE(p2->isClosed());
    TsDb3dPolyline* p3 = first<TsDb3dPolyline>(db, keep);
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(p3->numVertices(), 3);
    EXPECT_TRUE(p3->isClosed());
    TsGePoint3d end;
    p3->getEndPoint(end);
    expectNear(end, {0, 0, 0});  // closed: drawn back to the first vertex

    TsDbPolygonMesh* mesh = first<TsDbPolygonMesh>(db, keep);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mSize(), 2);
    EXPECT_EQ(mesh->nSize(), 3);
    ASSERT_EQ(mesh->numVertices(), 6);
    int index = 0;
    // Vertices come row by row, so index 5 is m = 1, n = 2, at position (1, 2, 2).
    for (TsDbVertexIterator it = mesh->vertexIterator(); !it.done(); it.step(), ++index) {
        const int m = index / 3, n = index % 3;
        expectNear(TsDbPolygonMeshVertex::cast(it.entity())->position(), TsGePoint3d(m, n, m * n));
    }

    // The polyface's face records come from the raw groups dxflib leaves out.
    TsDbPolyFaceMesh* pface = first<TsDbPolyFaceMesh>(db, keep);
    ASSERT_NE(pface, nullptr);
    EXPECT_EQ(pface->numFaces(), 2);
    RecordingDraw draw;
    pface->worldDraw(&draw);
    // The polyface draws as one shell whose face list starts with a count. ints[0] = 4 is followed
    // by four indices, so ints[5] is the next face's count, 3.
    ASSERT_EQ(draw.calls().size(), 1u);
    EXPECT_EQ(draw.calls()[0].ints[0], 4);
    EXPECT_EQ(draw.calls()[0].ints[5], 3) << "a quadrilateral and a triangle";

    if (r12) {
        return;
    }
    TsDbEllipse* ellipse = first<TsDbEllipse>(db, keep);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->radiusRatio(), 0.5);
    // An end parameter of pi with the default start draws half the ellipse.
    EXPECT_NEAR(ellipse->endParam(), kPi, 1e-12);
    TsDbSpline* spline = first<TsDbSpline>(db, keep);
    ASSERT_NE(spline, nullptr);
    ASSERT_TRUE(spline->isValidNurbs());
    EXPECT_EQ(spline->degree(), 3);
    spline->getStartPoint(s);
    spline->getEndPoint(e);
    expectNear(s, {0, 0, 0});
    expectNear(e, {4, 0, 0});
    TsDbPolyline* lw = first<TsDbPolyline>(db, keep);
    ASSERT_NE(lw, nullptr);
    EXPECT_EQ(lw->numVerts(), 3u);
    EXPECT_TRUE(lw->isClosed());
    EXPECT_EQ(lw->elevation(), 1.5);
    double bulge = 0;
    lw->getBulgeAt(0, bulge);
    // Bulge 1 makes the first segment a half circle.
    EXPECT_EQ(bulge, 1);
}

INSTANTIATE_TEST_SUITE_P(Releases, TsDxfReleaseTest,
                         testing::Values("R12", "R2000", "R2004", "R2007", "R2010", "R2013",
                                         "R2018"));

// Three INSERTs are involved: OUTER in model space, INNER inside OUTER, and INNER alone in model
// space.
TEST(TsDxfReaderTest, NestedScaledAndTurnedBlocksDrawWhereTheirTransformsPutThem) {
    TsDbDatabase db;
    TsDxfLoadReport report;
    std::string error;
    ASSERT_EQ(tsDxfLoad(fixture("blocks.dxf"), db, report, error), Tesk::eOk) << error;
    EXPECT_EQ(report.loaded["INSERT"], 3);
    EXPECT_FALSE(db.blockId("INNER").isNull());
    RecordingDraw draw;
    forEachEntity(db.modelSpaceId(), [&](TsDbEntity* e) { e->worldDraw(&draw); });
    // OUTER at (100, 0, 0) turned by 90 degrees holds INNER at (10, 0, 0) doubled, whose line
    // runs from its base point (1, 0, 0) to (2, 0, 0); then INNER alone at the origin, X x3.
    std::vector<RecordedCall> polylines;
    // Only polyline calls are kept, which is how the two block lines are drawn.
    for (const RecordedCall& c : draw.calls()) {
        if (c.name == "polyline") {
            polylines.push_back(c);
        }
    }
    ASSERT_EQ(polylines.size(), 2u);
    // Worked path: the line (1,0,0)-(2,0,0) is (0,0)-(1,0) relative to INNER's base. Doubled it is
    // (0,0)-(2,0), and placed at (10,0,0) it is (10,0)-(12,0). Turned by 90 degrees it is
    // (0,10)-(0,12), and moved by 100 it is (100,10)-(100,12).
    expectNear(polylines[0].points[0], {100, 10, 0});
    expectNear(polylines[0].points[1], {100, 12, 0});
    expectNear(polylines[1].points[0], {0, 0, 0});
    expectNear(polylines[1].points[1], {3, 0, 0});
}

TEST(TsDxfReaderTest, EntitiesTheDatabaseCannotHoldAreCountedAndReportedInOneLine) {
    TsDbDatabase db;
    TsDxfLoadReport report;
    std::string error;
    ASSERT_EQ(tsDxfLoad(fixture("skipped.dxf"), db, report, error), Tesk::eOk) << error;
    for (const char* type : {"3DSOLID", "BODY", "REGION", "TEXT", "HATCH", "DIMENSION"}) {
        EXPECT_EQ(report.skipped[type], 1) << type;
    }
    // Only a lower bound is checked for MTEXT.
    EXPECT_GE(report.skipped["MTEXT"], 1);
    const std::string line = report.summary("skipped.dxf");
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("1 3DSOLID"), std::string::npos) << line;
    // rfind with position 0 only matches at the start, so this tests that the summary begins with
    // the file name.
    EXPECT_EQ(line.rfind("skipped.dxf: ", 0), 0u) << line;
}

// Broken drawings: a clear one-line error naming the file and the problem, and a database
// left as it was.
struct BadCase {
    const char* name;
    std::function<std::string(const std::string&)> make;  // from a valid drawing's text
    const char* expected;                                 // part of the message
};

// Records a failure and returns the text unchanged when the pattern is absent. Otherwise a changed
// fixture would quietly turn a broken case into a valid drawing.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Builds a minimal drawing of only a BLOCKS and an ENTITIES section, with no header or tables.
std::string blocksDrawing(const std::string& blocks, const std::string& entities) {
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

// A block with its base point at the origin and, unless inserts is empty, one INSERT of the named
// block at the origin.
std::string block(const std::string& name, const std::string& inserts) {
    return "0\nBLOCK\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n" +
           (inserts.empty() ? "" : "0\nINSERT\n2\n" + inserts + "\n10\n0\n20\n0\n30\n0\n") +
           "0\nENDBLK\n";
}

TEST(TsDxfReaderTest, BrokenDrawingsGiveAClearErrorAndChangeNothing) {
    const std::string r2000 = readText(fixture("entities_R2000.dxf"));
    ASSERT_FALSE(r2000.empty());
    const BadCase cases[] = {
        {"empty", [](const std::string&) { return std::string(); }, "empty"},
        {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }, "truncated"},
        {"truncated after a code",
         [](const std::string& t) { return t.substr(0, t.find("LINE") - 1); }, "truncated"},
        {"garbage", [](const std::string&) { return std::string("\x01\x02garbage\xff\n\n\n"); },
         "is not a group code"},
        {"binary", [](const std::string&) { return std::string("AutoCAD Binary DXF\r\n\x1a"); },
         "binary"},
        {"absurd vertex count",
         [](const std::string& t) { return replaceFirst(t, "\n 90\n3\n", "\n 90\n999999999\n"); },
         "declares 999999999 vertices but has 3"},
        {"negative vertex count",
         [](const std::string& t) { return replaceFirst(t, "\n 90\n3\n", "\n 90\n-5\n"); },
         "LWPOLYLINE"},
        {"absurd knot count",
         [](const std::string& t) { return replaceFirst(t, "\n 72\n8\n", "\n 72\n2147483647\n"); },
         "knots"},
        {"coordinate not a number",
         [](const std::string& t) { return replaceFirst(t, "\n 11\n10.0\n", "\n 11\nten\n"); },
         "is not a finite number"},
        {"infinite coordinate",
         [](const std::string& t) { return replaceFirst(t, "\n 11\n10.0\n", "\n 11\n1e999\n"); },
         "is not a finite number"},
        {"overlong line",
         [](const std::string& t) { return replaceFirst(t, "WALLS", std::string(5000, 'W')); },
         "longer than"},
        {"self-inserting block",
         [](const std::string&) { return blocksDrawing(block("A", "A"), ""); },
         "block 'A' inserts itself"},
        {"block cycle",
         [](const std::string&) { return blocksDrawing(block("A", "B") + block("B", "A"), ""); },
         "inserts itself"},
        {"undefined block",
         [](const std::string&) {
             return blocksDrawing("", "0\nINSERT\n2\nNOWHERE\n10\n0\n20\n0\n30\n0\n");
         },
         "names block 'NOWHERE', which is not defined"},
        {"deep nesting",
         [](const std::string&) {
             std::string blocks;
             for (int i = 0; i < 80; ++i) {
                 blocks +=
                     block("B" + std::to_string(i), i < 79 ? "B" + std::to_string(i + 1) : "");
             }
             return blocksDrawing(blocks, "0\nINSERT\n2\nB0\n10\n0\n20\n0\n30\n0\n");
         },
         "nest deeper than 64"},
        {"blocks expanding without end",
         [](const std::string&) {
             // Each of 30 blocks inserts the next one ten times: 10^30 lines to draw.
             std::string blocks;
             for (int i = 0; i < 30; ++i) {
                 std::string b =
                     "0\nBLOCK\n2\nL" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
                 for (int k = 0; k < 10; ++k) {
                     b +=
                         i < 29
                             ? "0\nINSERT\n2\nL" + std::to_string(i + 1) + "\n10\n0\n20\n0\n30\n0\n"
                             : std::string("0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n");
                 }
                 blocks += b + "0\nENDBLK\n";
             }
             return blocksDrawing(blocks, "0\nINSERT\n2\nL0\n10\n0\n20\n0\n30\n0\n");
         },
         "expand to more than 10000000 entities"},
        {"unclosed section",
         [](const std::string&) { return std::string("0\nSECTION\n2\nENTITIES\n0\nEOF\n"); },
         "not closed"},
    };
    // Each case starts from a fresh database, so a case that leaked objects cannot hide another's.
    for (const BadCase& c : cases) {
        TsDbDatabase db;
        const int before = db.numObjects();
        TsDxfLoadReport report;
        std::string error;
        EXPECT_EQ(tsDxfLoadFromMemory(c.make(r2000), "bad.dxf", db, report, error),
                  Tesk::eBadDxfFile)
            << c.name;
        EXPECT_EQ(error.rfind("bad.dxf: ", 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(db.numObjects(), before) << c.name << ": nothing reaches the database";
        EXPECT_EQ(report.numLoaded(), 0) << c.name;
    }
    TsDbDatabase db;
    TsDxfLoadReport report;
    std::string error;
    // A missing file gives eFileNotFound rather than eBadDxfFile.
    EXPECT_EQ(tsDxfLoad("/nonexistent/drawing.dxf", db, report, error), Tesk::eFileNotFound);
    EXPECT_EQ(error, "/nonexistent/drawing.dxf: cannot open the file");
}

// Blocks B0 to B64, each inserting the next, sit at the boundary that the deep-nesting case above
// crosses, so the limit rejects only deeper chains.
TEST(TsDxfReaderTest, SixtyFourLevelsOfNestingStillLoad) {
    std::string blocks;
    for (int i = 0; i <= 64; ++i) {
        blocks += block("B" + std::to_string(i), i < 64 ? "B" + std::to_string(i + 1) : "");
    }
    TsDbDatabase db;
    TsDxfLoadReport report;
    std::string error;
    EXPECT_EQ(tsDxfLoadFromMemory(blocksDrawing(blocks, "0\nINSERT\n2\nB0\n10\n0\n20\n0\n30\n0\n"),
                                  "deep.dxf", db, report, error),
              Tesk::eOk)
        << error;
    EXPECT_EQ(report.blocks, 65);
}

}  // namespace
