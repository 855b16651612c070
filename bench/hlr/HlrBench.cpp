// Runs of the hidden-line service over drawings of 3D faces, polyface meshes, extruded circles,
// polylines and block references. Each run's time is split by the engine's progress callbacks:
// conversion (until the conversion callback reaches 100), the kernel's hidden-line call (until
// the first result callback) and the making of results (the rest). The service's own share is
// everything but the kernel's call.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "hlr/OrvHlr.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxRuntime.h"
#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbServices.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point gConverted, gHidden;
bool gSeenConverted = false, gSeenResults = false;

void onConversion(int percent) {
    if (percent >= 100 && !gSeenConverted) {
        gConverted = Clock::now();
        gSeenConverted = true;
    }
}
void onResults(int) {
    if (!gSeenResults) {
        gHidden = Clock::now();
        gSeenResults = true;
    }
}

std::vector<TsDbEntity*> boxFaces(double x, double y, double s) {
    auto P = [&](int i, int j, int k) { return TsGePoint3d(x + i * s, y + j * s, k * s); };
    return {new TsDbFace(P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0)),
            new TsDbFace(P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)),
            new TsDbFace(P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)),
            new TsDbFace(P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0)),
            new TsDbFace(P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0)),
            new TsDbFace(P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1))};
}

TsDbPolyFaceMesh* boxMesh(double x, double y, double s) {
    auto* mesh = new TsDbPolyFaceMesh();
    for (int i = 0; i < 8; ++i) {
        mesh->appendVertex(new TsDbPolyFaceMeshVertex(
            TsGePoint3d(x + (i & 1) * s, y + ((i >> 1) & 1) * s, ((i >> 2) & 1) * s)));
    }
    const std::int16_t quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                                      {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& q : quads) {
        mesh->appendFaceRecord(new TsDbFaceRecord(q[0], q[1], q[2], q[3]));
    }
    return mesh;
}

// A drawing of about n entities on a grid, each kind in turn.
struct Scene {
    TsDbDatabase db;
    OrvHlrCollector collector;

    explicit Scene(int n) {
        s_pServices->setWorkingDatabase(&db);
        TsDbObjectId blockId;
        db.addBlock(blockId, new TsDbBlockTableRecord("CUBE"));
        TsDbBlockTableRecord* block = nullptr;
        tsdbOpenObject(block, blockId, TsDb::kForWrite);
        for (TsDbEntity* f : boxFaces(0, 0, 3)) {
            TsDbObjectId unused;
            block->appendTsDbEntity(unused, f);
        }
        block->close();
        TsDbBlockTableRecord* space = nullptr;
        tsdbOpenObject(space, db.modelSpaceId(), TsDb::kForWrite);
        auto add = [&](TsDbEntity* e) {
            TsDbObjectId id;
            space->appendTsDbEntity(id, e);
            collector.addEntity(id);
        };
        const int side = static_cast<int>(std::ceil(std::sqrt(n / 2.0)));
        int made = 0;
        for (int cell = 0; made < n; ++cell) {
            const double x = (cell % side) * 10.0, y = (cell / side) * 10.0;
            switch (cell % 5) {
                case 0:
                    for (TsDbEntity* f : boxFaces(x, y, 4)) {
                        add(f);
                        ++made;
                    }
                    break;
                case 1:
                    add(boxMesh(x, y, 4));
                    ++made;
                    break;
                case 2: {
                    auto* c =
                        new TsDbCircle(TsGePoint3d(x + 2, y + 2, 0), TsGeVector3d(0, 0, 1), 2);
                    c->setThickness(5);
                    add(c);
                    ++made;
                    break;
                }
                case 3: {
                    auto* p = new TsDbPolyline();
                    p->addVertexAt(0, TsGePoint2d(x, y));
                    p->addVertexAt(1, TsGePoint2d(x + 4, y), 0.5);
                    p->addVertexAt(2, TsGePoint2d(x + 4, y + 4));
                    p->addVertexAt(3, TsGePoint2d(x, y + 4));
                    p->setClosed(true);
                    add(p);
                    ++made;
                    break;
                }
                default:
                    add(new TsDbBlockReference(TsGePoint3d(x, y, 0), blockId));
                    ++made;
                    break;
            }
        }
        space->close();
    }
    ~Scene() { s_pServices->setWorkingDatabase(nullptr); }
};

void* gModule = nullptr;

void loadModule() {
    if (gModule == nullptr) {
        auto* linker = TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
        gModule = linker->loadModule(ORV_OCCLUS_MODULE_PATH);
    }
}

void run(benchmark::State& state, int extraControl, bool polygonal) {
    loadModule();
    Scene scene(static_cast<int>(state.range(0)));
    double conversion = 0, hidden = 0, results = 0;
    int records = 0;
    for (auto _ : state) {
        TsGePoint3d target(0, 0, 0);
        TsGeVector3d direction(1, -1, 1);
        OrvHlrEngine engine(
            target, direction,
            (kHlrDefaultControl & ~kHlrUseCache) | kHlrReportProgress | extraControl);
        engine.setPolygonalHiddenLines(polygonal);
        engine.setAcisConversionProgressCallBack(onConversion);
        engine.setTeskConversionProgressCallBack(onResults);
        gSeenConverted = gSeenResults = false;
        const Clock::time_point start = Clock::now();
        engine.run(scene.collector);
        const Clock::time_point end = Clock::now();
        if (!gSeenResults) {
            gHidden = end;
        }
        conversion += std::chrono::duration<double>(gConverted - start).count();
        hidden += std::chrono::duration<double>(gHidden - gConverted).count();
        results += std::chrono::duration<double>(end - gHidden).count();
        records = scene.collector.resultRecords.length();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["conversion_s"] = conversion / n;
    state.counters["kernel_hlr_s"] = hidden / n;
    state.counters["results_s"] = results / n;
    state.counters["service_share"] = (conversion + results) / (conversion + hidden + results);
    state.counters["records"] = records;
}

void BM_HlrSeparateBodies(benchmark::State& state) {
    run(state, 0, false);
}
void BM_HlrSeparateBodiesPolygonal(benchmark::State& state) {
    run(state, 0, true);
}
void BM_HlrUnitedBodies(benchmark::State& state) {
    run(state, kHlrUniteBodies, false);
}
void BM_HlrUnitedBodiesPolygonal(benchmark::State& state) {
    run(state, kHlrUniteBodies, true);
}

BENCHMARK(BM_HlrSeparateBodies)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_HlrSeparateBodiesPolygonal)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_HlrUnitedBodies)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_HlrUnitedBodiesPolygonal)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
