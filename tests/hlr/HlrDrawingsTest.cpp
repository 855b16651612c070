// End to end on drawings written by another program (ezdxf, tests/data/hlr/make_drawings.py):
// loaded into the host's database, every model-space entity collected, one run.

#include <cmath>

#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/dxf/TsDxfReader.h"
#include "tests/hlr/HlrTestSupport.h"
#include "tests/support/TestData.h"

using namespace hlrtest;

namespace {

struct Loaded {
    Drawing drawing;
    OrvHlrCollector collector;
    std::vector<TsDbObjectId> ids;

    explicit Loaded(const char* name) {
        TsDxfLoadReport report;
        std::string error;
        const std::string path = Facetron::testDataPath(std::string("hlr/") + name).string();
        EXPECT_EQ(tsDxfLoad(path, drawing.db(), report, error), Tesk::eOk) << error;
        TsDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(tsdbOpenObject(space, drawing.db().modelSpaceId(), TsDb::kForRead), Tesk::eOk);
        if (space != nullptr) {
            ids = space->entityIds();
            space->close();
        }
        for (const TsDbObjectId& id : ids) {
            collector.addEntity(id);
        }
    }
    std::vector<Piece> run(TsGeVector3d direction, int control = kHlrDefaultControl) {
        EXPECT_EQ(runView(collector, TsGePoint3d(), direction, control), Tesk::eOk);
        return piecesOf(collector);
    }
};

TEST(HlrDrawings, CubeOfThreeDFaces) {
    Loaded cube("cube_3dfaces.dxf");
    ASSERT_EQ(cube.ids.size(), 6u);
    const auto pieces = cube.run(TsGeVector3d(1, 1, 1));
    EXPECT_EQ(distinctSegments(pieces, isVisible), 9);
    EXPECT_EQ(distinctSegments(pieces, isHidden), 3);
    // The hidden ones meet at the corner farthest from the viewer.
    for (const Piece& p : pieces) {
        if (isHidden(p)) {
            EXPECT_TRUE(p.a.asVector().length() < 1e-9 || p.b.asVector().length() < 1e-9);
        }
    }
}

TEST(HlrDrawings, PolyfaceMeshPart) {
    Loaded part("polyface_part.dxf");
    ASSERT_EQ(part.ids.size(), 1u);
    // From the front (-Y) the L outline is seen whole, no triangle diagonal and nothing hidden
    // behind it but the back's outline.
    const auto front = part.run(TsGeVector3d(0, -1, 0));
    double visible = 0;
    for (const Piece& p : front) {
        if (p.visibility == 0 && std::fabs(p.a.y) < 1e-9 && std::fabs(p.b.y) < 1e-9) {
            visible += p.length;
        }
    }
    EXPECT_NEAR(visible, 20 + 5 + 10 + 5 + 10 + 10, 1e-6);
    // Along a diagonal: the 18 edges of the part, 3 of them hidden.
    const auto pieces = part.run(TsGeVector3d(1, -1, 1));
    EXPECT_EQ(distinctSegments(pieces, [](const Piece&) { return true; }), 18);
    EXPECT_EQ(distinctSegments(pieces, isHidden), 3);
}

TEST(HlrDrawings, BlocksInsertedTwiceAndNested) {
    Loaded blocks("blocks.dxf");
    ASSERT_EQ(blocks.ids.size(), 3u);
    const auto pieces = blocks.run(TsGeVector3d(1, 1, 1));
    std::map<TsDbEntity*, std::vector<Piece>> bySource;
    for (const Piece& p : pieces) {
        bySource[p.source].push_back(p);
    }
    ASSERT_EQ(bySource.size(), 3u);
    for (auto& entry : bySource) {
        const TsDbBlockReference* ref = TsDbBlockReference::cast(entry.first);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(distinctSegments(entry.second, isVisible), 9);
        EXPECT_EQ(distinctSegments(entry.second, isHidden), 3);
        for (const Piece& p : entry.second) {
            ASSERT_GE(p.path.size(), 2u);
            EXPECT_EQ(p.path.front(), ref->objectId());
            // The nested one holds both references' ids, then the face's.
            const bool nested = ref->position().y > 5;
            EXPECT_EQ(p.path.size(), nested ? 3u : 2u);
            // Its corners lie on the box placed at the reference's position.
            const TsGeVector3d offset = p.a - ref->position();
            EXPECT_GE(offset.x, -1e-9);
            EXPECT_LE(offset.x, 4 + 1e-9);
            EXPECT_GE(offset.y, -1e-9);
            EXPECT_LE(offset.y, 4 + 1e-9);
        }
    }
}

TEST(HlrDrawings, CircleWithThicknessHidesTheLineBehindIt) {
    Loaded drawing("circle_hides_line.dxf");
    const auto pieces = drawing.run(TsGeVector3d(1, 0, 0));
    int lineHidden = 0, lineVisible = 0;
    for (const Piece& p : pieces) {
        if (TsDbLine::cast(p.source) != nullptr) {
            (p.visibility == 0 ? lineVisible : lineHidden) += 1;
        }
    }
    EXPECT_EQ(lineVisible, 0);
    EXPECT_EQ(lineHidden, 1);
    // The tube's outlines: two silhouettes 10 long at y = -5 and 5.
    int silhouettes = 0;
    for (const Piece& p : pieces) {
        if (p.isLine && p.visibility == 0 && std::fabs(std::fabs(p.a.y) - 5) < 1e-6 &&
            std::fabs(p.length - 10) < 1e-6) {
            ++silhouettes;
        }
    }
    EXPECT_EQ(silhouettes, 2);
}

TEST(HlrDrawings, FarFromTheOriginAtFullSize) {
    Loaded far("far_away.dxf");
    const auto pieces = far.run(TsGeVector3d(1, 1, 1));
    EXPECT_EQ(distinctSegments(pieces, isVisible, 1e-3), 9);
    EXPECT_EQ(distinctSegments(pieces, isHidden, 1e-3), 3);
    for (const Piece& p : pieces) {
        EXPECT_NEAR(p.length, 10, 1e-3);
        EXPECT_GT(p.a.x, 200000 - 1e-3);
        EXPECT_LT(p.a.x, 200010 + 1e-3);
    }
}

TEST(HlrDrawings, FrozenAndOffLayersLeftOut) {
    Loaded layers("layers.dxf");
    // Lines at x from 20 to 30: y = 0 on a frozen layer, y = 5 on an off one, y = 10 on "0".
    auto linesAt = [](const std::vector<Piece>& pieces) {
        std::set<double> ys;
        for (const Piece& p : pieces) {
            if (p.a.x > 15) {
                ys.insert(p.a.y);
            }
        }
        return ys;
    };
    EXPECT_EQ(linesAt(layers.run(TsGeVector3d(0, 0, 1))), (std::set<double>{10.0}));
    EXPECT_EQ(linesAt(layers.run(TsGeVector3d(0, 0, 1), kHlrDefaultControl | kHlrKeepHiddenLayers)),
              (std::set<double>{0.0, 5.0, 10.0}));
}

TEST(HlrDrawings, PointResults) {
    Loaded points("points.dxf");
    const auto pieces = points.run(TsGeVector3d(0, 0, 1), kHlrDefaultControl | kHlrPointResults);
    std::map<double, int> byHeight;  // z of each point result and its visibility
    for (const Piece& p : pieces) {
        if (p.isPoint) {
            EXPECT_NE(TsDbPoint::cast(p.source), nullptr);
            EXPECT_NEAR(p.a.x, 5, 1e-9);
            EXPECT_NEAR(p.a.y, 5, 1e-9);
            byHeight[p.a.z] = p.visibility;
        }
    }
    EXPECT_EQ(byHeight, (std::map<double, int>{{-20.0, 1}, {20.0, 0}}));
    // Without the point bit the points come back as the short lines they are modelled by.
    const auto lines = points.run(TsGeVector3d(0, 0, 1));
    for (const Piece& p : lines) {
        EXPECT_FALSE(p.isPoint);
    }
}

}  // namespace
