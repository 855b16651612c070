// The run: segment codes, scaling, projection, uniting, progress and abort, clipping and the
// body cache.

#include <cmath>

#include "hlr/OrvHiddenLineBase.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbCustomEntity.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbViewport.h"
#include "tests/hlr/HlrTestSupport.h"

using namespace hlrtest;

namespace {

// Most tests look along (1,1,1) onto the cube [0,10]^3. From there three faces show, so 9 of the
// 12 edges are visible and the 3 edges meeting at the far corner are hidden.
TsGeVector3d kDiagonal(1, 1, 1);
TsGePoint3d kOrigin(0, 0, 0);

// Adds the six faces of [lo,hi]^3 to model space and adds each one to the collector by id, then
// returns the same collector.
OrvHlrCollector& cube(Drawing& drawing, OrvHlrCollector& collector, double lo, double hi) {
    for (TsDbEntity* face : cubeFaces(lo, hi)) {
        collector.addEntity(drawing.add(face));
    }
    return collector;
}

TEST(HlrRun, HiddenCodesOnlyWithAllSegments) {
    Drawing drawing;
    OrvHlrCollector collector;
    cube(drawing, collector, 0, 10);
    // With the all-segments bit cleared, only visible pieces (code 0) are expected: the nine
    // visible edges.
    ASSERT_EQ(runView(collector, TsGePoint3d(), kDiagonal, kHlrDefaultControl & ~kHlrAllSegments),
              Tesk::eOk);
    for (const Piece& p : piecesOf(collector)) {
        EXPECT_EQ(p.visibility, 0);
    }
    EXPECT_EQ(distinctSegments(piecesOf(collector), isVisible), 9);
    // With the default control, hidden pieces come back as well with code 1, while hlrVisibility
    // stays kNotSet on every piece.
    ASSERT_EQ(runView(collector, TsGePoint3d(), kDiagonal, kHlrDefaultControl), Tesk::eOk);
    std::set<int> codes;
    for (const Piece& p : piecesOf(collector)) {
        codes.insert(p.visibility);
        EXPECT_EQ(p.hlrVisibility, OrvHlrData::kNotSet);
    }
    EXPECT_EQ(codes, (std::set<int>{0, 1}));
}

TEST(HlrRun, LargeScenesAreScaledAndComeBackAtFullSize) {
    // The same cube is placed at the origin and again 200000 away along each axis. The far copy is
    // expected to give the same edges at full size.
    for (double at : {0.0, 200000.0}) {
        Drawing drawing;
        OrvHlrCollector collector;
        cube(drawing, collector, at, at + 10);
        ASSERT_EQ(runView(collector, TsGePoint3d(at, at, at), kDiagonal, kHlrDefaultControl),
                  Tesk::eOk);
        const auto pieces = piecesOf(collector);
        // The tolerance grows with the distance from the origin: 1e-4 at 0, and 1e-4 * 201 =
        // 0.0201 at 200000.
        EXPECT_EQ(distinctSegments(pieces, isVisible, 1e-4 * (1 + at / 1000)), 9) << at;
        EXPECT_EQ(distinctSegments(pieces, isHidden, 1e-4 * (1 + at / 1000)), 3) << at;
        for (const Piece& p : pieces) {
            // Every piece lies on an edge of the cube: two of its coordinates are at a side.
            for (const TsGePoint3d& q : {p.a, p.b}) {
                // A point on a cube edge has two of its three coordinates at lo or hi. For
                // example, (at+5, at, at+10) counts 2. The 1e-3 band absorbs rounding at large
                // coordinates.
                int onSide = 0;
                for (int i = 0; i < 3; ++i) {
                    onSide += std::fabs(q[i] - at) < 1e-3 || std::fabs(q[i] - at - 10) < 1e-3;
                }
                EXPECT_GE(onSide, 2) << at;
            }
            // Every piece is expected to be a whole edge of length 10, so no edge comes back split
            // in this view.
            EXPECT_NEAR(p.length, 10, 1e-3) << at;
        }
    }
}

TEST(HlrRun, ProjectedEdgeOnCircleBecomesALine) {
    Drawing drawing;
    OrvHlrCollector collector;
    collector.addEntity(
        drawing.add(new TsDbCircle(TsGePoint3d(0, 0, 0), TsGeVector3d(0, 0, 1), 3)));
    // Viewed along y, the radius-3 circle in the XY plane is seen edge on. With projection on,
    // each result must be a line at y = 0, and the longest must span the diameter, 2 * 3 = 6.
    ASSERT_EQ(runView(collector, TsGePoint3d(0, 0, 0), TsGeVector3d(0, 1, 0),
                      kHlrDefaultControl | kHlrProjectResults),
              Tesk::eOk);
    ASSERT_FALSE(collector.resultRecords.isEmpty());
    double length = 0;
    for (OrvHlrData* r : collector.resultRecords) {
        const TsDbLine* line = TsDbLine::cast(r->getResultEntity());
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->startPoint().y, 0, 1e-9);
        EXPECT_NEAR(line->endPoint().y, 0, 1e-9);
        length = std::max(length, line->startPoint().distanceTo(line->endPoint()));
    }
    EXPECT_NEAR(length, 6, 1e-6);

    // Seen from above, the projection keeps it a circle, moved onto the plane through the
    // target.
    OrvHlrCollector above;
    above.addEntity(drawing.add(new TsDbCircle(TsGePoint3d(0, 0, 5), TsGeVector3d(0, 0, 1), 3)));
    // The circle sits at z = 5 and is viewed along z with the target at z = 1. Projection moves
    // its center to z = 1 and keeps radius 3, so exactly one circle record comes back.
    ASSERT_EQ(runView(above, TsGePoint3d(0, 0, 1), TsGeVector3d(0, 0, 1),
                      kHlrDefaultControl | kHlrProjectResults),
              Tesk::eOk);
    ASSERT_EQ(above.resultRecords.length(), 1);
    const TsDbCircle* circle = TsDbCircle::cast(above.resultRecords[0]->getResultEntity());
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->center().z, 1, 1e-9);
    EXPECT_NEAR(circle->radius(), 3, 1e-9);
}

TEST(HlrRun, UnitedBodiesAreAttributedToTheFirstEntity) {
    Drawing drawing;
    OrvHlrCollector collector;
    cube(drawing, collector, 0, 10);
    // Uniting the six faces into one body is expected to attribute every piece to the first input
    // entity, while the count of visible edges stays at 9.
    ASSERT_EQ(runView(collector, TsGePoint3d(), kDiagonal, kHlrDefaultControl | kHlrUniteBodies),
              Tesk::eOk);
    const auto pieces = piecesOf(collector);
    ASSERT_FALSE(pieces.empty());
    TsDbEntity* first = nullptr;
    // The pointer is taken from an open for read and kept after close only to compare its address
    // with each piece's source.
    ASSERT_EQ(tsdbOpenObject(first, collector.getInputEntityIds()[0], TsDb::kForRead), Tesk::eOk);
    first->close();
    for (const Piece& p : pieces) {
        EXPECT_EQ(p.source, first);
    }
    EXPECT_EQ(distinctSegments(pieces, isVisible), 9);
}

// Holds one list per phase, in the order the three callbacks are set: conversion, hidden-line
// computation, results. Each test clears the lists before use.
std::vector<int> gProgress[3];
void conversion(int p) {
    gProgress[0].push_back(p);
}
void hiding(int p) {
    gProgress[1].push_back(p);
}
void results(int p) {
    gProgress[2].push_back(p);
}
// Requests a stop only once the hiding phase has reported, so the first stop request comes during
// the hidden-line computation.
void abortWhenHiding(bool* stop) {
    if (!gProgress[1].empty()) {
        *stop = true;
    }
}
// Requests a stop at its first call, whatever phase that is.
void abortAtOnce(bool* stop) {
    *stop = true;
}

TEST(HlrRun, ProgressRunsFromZeroToHundredInEachPhase) {
    Drawing drawing;
    OrvHlrCollector collector;
    cube(drawing, collector, 0, 10);
    for (auto& p : gProgress) {
        p.clear();
    }
    OrvHlrEngine engine(kOrigin, kDiagonal, kHlrDefaultControl | kHlrReportProgress);
    engine.setAcisConversionProgressCallBack(conversion);
    engine.setAhlProgressCallBack(hiding);
    engine.setTeskConversionProgressCallBack(results);
    ASSERT_EQ(engine.run(collector), Tesk::eOk);
    for (auto& p : gProgress) {
        ASSERT_FALSE(p.empty());
        // Within each phase the reports only rise, start at 0 or above and end at 100.
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
        EXPECT_GE(p.front(), 0);
        EXPECT_EQ(p.back(), 100);
    }
    // Six entities: preparation reports 0, 8, 16 ... then conversion 50 and up.
    EXPECT_EQ(gProgress[0][1], 8);
    // Index 6 is the seventh report, the first one after the six preparation steps, one per
    // entity.
    EXPECT_EQ(gProgress[0][6], 50);

    // Without the progress bit nothing is called.
    for (auto& p : gProgress) {
        p.clear();
    }
    // This engine has an abort callback that stops at once, yet the run is expected to succeed and
    // report nothing. Without the progress bit, neither callback is consulted.
    OrvHlrEngine quiet(kOrigin, kDiagonal, kHlrDefaultControl);
    quiet.setAcisConversionProgressCallBack(conversion);
    quiet.setAbortCallback(abortAtOnce);
    ASSERT_EQ(quiet.run(collector), Tesk::eOk);
    EXPECT_TRUE(gProgress[0].empty());
}

TEST(HlrRun, AbortDuringTheHiddenLineComputationGivesNoRecords) {
    Drawing drawing;
    OrvHlrCollector collector;
    cube(drawing, collector, 0, 10);
    for (auto& p : gProgress) {
        p.clear();
    }
    // Clear-after is set so the test can check below that an aborted run still leaves no cache
    // entry for the input.
    OrvHlrEngine engine(kOrigin, kDiagonal,
                        kHlrDefaultControl | kHlrReportProgress | kHlrClearCacheAfter);
    engine.setAhlProgressCallBack(hiding);
    engine.setAbortCallback(abortWhenHiding);
    // The abort is expected to give eUserBreak and no records, after at least one hiding report.
    EXPECT_EQ(engine.run(collector), Tesk::eUserBreak);
    EXPECT_TRUE(collector.resultRecords.isEmpty());
    EXPECT_FALSE(gProgress[1].empty());
    TsDbEntity* first = nullptr;
    ASSERT_EQ(tsdbOpenObject(first, collector.getInputEntityIds()[0], TsDb::kForRead), Tesk::eOk);
    first->close();
    EXPECT_EQ(OrvHiddenLineBase::cachedCount(first), 0);
    // Aborted during preparation.
    engine.setAbortCallback(abortAtOnce);
    // The same engine with an immediate abort stops during preparation, again with no records.
    EXPECT_EQ(engine.run(collector), Tesk::eUserBreak);
    EXPECT_TRUE(collector.resultRecords.isEmpty());
}

TEST(HlrRun, BodiesOutsideTheClippingPlanesGiveNothing) {
    Drawing drawing;
    OrvHlrCollector collector;
    cube(drawing, collector, 0, 10);
    // Builds a view from above (direction (0,0,1), target at the origin) with the given clip
    // planes, with caching off for every call. It returns the visible pieces longer than 1e-6.
    auto visible = [&](bool front, double frontAt, bool back, double backAt) {
        TsDbViewport view;
        view.setViewTarget(TsGePoint3d(0, 0, 0));
        view.setViewDirection(TsGeVector3d(0, 0, 1));
        front ? view.setFrontClipOn() : view.setFrontClipOff();
        back ? view.setBackClipOn() : view.setBackClipOff();
        view.setFrontClipDistance(frontAt);
        view.setBackClipDistance(backAt);
        OrvHlrEngine engine(&view, kHlrDefaultControl & ~kHlrUseCache);
        EXPECT_EQ(engine.run(collector), Tesk::eOk);
        std::vector<Piece> seen;
        for (const Piece& p : piecesOf(collector)) {
            if (p.visibility == 0 && p.length > 1e-6) {
                seen.push_back(p);
            }
        }
        return seen;
    };
    // From above without clipping: the top square.
    auto all = visible(false, 0, false, 0);
    // From above only the top face is seen: its four edges, all at z = 10.
    EXPECT_EQ(distinctSegments(all, isVisible), 4);
    for (const Piece& p : all) {
        EXPECT_NEAR(p.a.z, 10, 1e-9);
    }
    // Everything in front of the front plane or behind the back plane: nothing.
    EXPECT_TRUE(visible(true, -5, false, 0).empty());
    EXPECT_TRUE(visible(false, 0, true, 20).empty());
    // A slab through the middle keeps the sides between z = 3 and 7 (seen edge-on, their cuts
    // at both heights project onto the same square).
    auto slab = visible(true, 7, true, 3);
    // Every end point must lie between 3 and 7 (with 1e-6 slack), and the highest must reach 7,
    // the front plane.
    ASSERT_FALSE(slab.empty());
    double highest = 0;
    for (const Piece& p : slab) {
        for (double z : {p.a.z, p.b.z}) {
            EXPECT_GE(z, 3 - 1e-6);
            EXPECT_LE(z, 7 + 1e-6);
            highest = std::max(highest, z);
        }
    }
    EXPECT_NEAR(highest, 7, 1e-6);
}

TEST(HlrRun, CacheServesTheSameViewAndKeepsOtherViewsApart) {
    Drawing drawing;
    int draws = 0;
    // The entity draws one 4-unit line and counts its draw calls, so draws shows whether a run
    // rebuilt the body or took it from the cache.
    auto* entity = new TsDbCustomEntity([&draws](TsGiWorldDraw* d) {
        ++draws;
        const TsGePoint3d a[2] = {{0, 0, 0}, {4, 0, 0}};
        d->geometry().polyline(2, a);
        return true;
    });
    OrvHlrCollector collector;
    collector.addEntity(drawing.add(entity));
    TsGePoint3d target(0, 0, 0), otherTarget(1, 0, 0);
    TsGeVector3d up(0, 0, 1);
    // Runs one engine for target t looking along z and expects exactly one record each time,
    // whether the body is cached or not.
    auto run = [&](TsGePoint3d& t, int control) {
        OrvHlrEngine engine(t, up, control);
        EXPECT_EQ(engine.run(collector), Tesk::eOk);
        EXPECT_EQ(collector.resultRecords.length(), 1);
    };
    // Two runs at target draw once (draws 1, one cache entry). otherTarget draws again (draws 2,
    // two entries). The any-view bit at a third target reuses an entry (draws stays 2).
    run(target, kHlrDefaultControl);
    run(target, kHlrDefaultControl);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(OrvHiddenLineBase::cachedCount(entity), 1);
    run(otherTarget, kHlrDefaultControl);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(OrvHiddenLineBase::cachedCount(entity), 2);
    // Any view will do with 0x8000.
    TsGePoint3d third(2, 0, 0);
    run(third, kHlrDefaultControl | kHlrCacheAnyView);
    EXPECT_EQ(draws, 2);
    // Clearing one view keeps the other.
    OrvHlrEngine::cleanHlrCache(entity, target, up);
    EXPECT_EQ(OrvHiddenLineBase::cachedCount(entity), 1);
    // After the target entry is cleared, otherTarget still hits the cache (draws 2) and target
    // draws anew (draws 3).
    run(otherTarget, kHlrDefaultControl);
    EXPECT_EQ(draws, 2);
    run(target, kHlrDefaultControl);
    EXPECT_EQ(draws, 3);
    // Clearing after the run, and without the cache bit, nothing is kept.
    run(target, kHlrDefaultControl | kHlrClearCacheAfter);
    EXPECT_EQ(OrvHiddenLineBase::cachedCount(entity), 0);
    run(target, kHlrDefaultControl & ~kHlrUseCache);
    EXPECT_EQ(OrvHiddenLineBase::cachedCount(entity), 0);
    EXPECT_EQ(draws, 4);
}

TEST(HlrRun, SubentitiesOfCapturedDrawingsCarryTheirMarkers) {
    Drawing drawing;
    // Draws a two-segment polyline with 20 passed as its marker. The run is expected to give
    // subentity ids of type 2 with indices 20 and 21, one per segment.
    auto* entity = new TsDbCustomEntity([](TsGiWorldDraw* d) {
        const TsGePoint3d a[3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
        d->geometry().polyline(3, a, nullptr, 20);
        return true;
    });
    OrvHlrCollector collector;
    collector.addEntity(drawing.add(entity));
    ASSERT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(0, 0, 1), kHlrDefaultControl),
              Tesk::eOk);
    std::set<std::int64_t> markers;
    for (const Piece& p : piecesOf(collector)) {
        EXPECT_EQ(p.subent.type, 2);
        markers.insert(p.subent.index);
    }
    EXPECT_EQ(markers, (std::set<std::int64_t>{20, 21}));
    // With the subentity-id bit cleared, every piece carries TsDbSubentId(0, 0).
    ASSERT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(0, 0, 1),
                      kHlrDefaultControl & ~kHlrSubentIds),
              Tesk::eOk);
    for (const Piece& p : piecesOf(collector)) {
        EXPECT_EQ(p.subent, TsDbSubentId(0, 0));
    }
}

}  // namespace

namespace {

TEST(HlrRun, PolygonalHiddenLinesAgreeOnFacets) {
    Drawing drawing;
    OrvHlrCollector collector;
    cube(drawing, collector, 0, 10);
    OrvHlrEngine engine(kOrigin, kDiagonal, kHlrDefaultControl);
    // The flag survives a copy of the engine, and the polygonal computation is expected to give
    // the same 9 visible and 3 hidden edges as the default one.
    engine.setPolygonalHiddenLines(true);
    EXPECT_TRUE(OrvHlrEngine(engine).polygonalHiddenLines());
    ASSERT_EQ(engine.run(collector), Tesk::eOk);
    const auto pieces = piecesOf(collector);
    EXPECT_EQ(distinctSegments(pieces, isVisible), 9);
    EXPECT_EQ(distinctSegments(pieces, isHidden), 3);
}

}  // namespace
