// Runs of the hidden-line service over drawings of 3D faces, polyface meshes, extruded circles,
// polylines and block references. Each run's time is split by the engine's progress callbacks:
// conversion (until the conversion callback reaches 100), the kernel's hidden-line call (until
// the first result callback) and the making of results (the rest). The service's own share is
// everything but the kernel's call.
//
// Each part is measured twice: in elapsed time (*_s, service_share) and in the processor time
// of the running thread (*_cpu_s, service_share_cpu). On a shared machine elapsed time also
// counts the time other programs hold the processor; thread time does not. The module is
// loaded and run once on a small drawing before anything is measured, so that the first
// benchmark does not pay the process's one-time costs (binding the libraries' symbols, the
// modeler's first allocations).

#include <benchmark/benchmark.h>

#include <time.h>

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

// A moment in elapsed time and in the thread's processor time.
struct Stamp {
    Clock::time_point wall;
    double cpu = 0;

    static Stamp now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return {Clock::now(),
                static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec)};
    }
};

// Seconds between two stamps: elapsed and processor.
struct Span {
    double wall = 0, cpu = 0;
    void add(const Stamp& from, const Stamp& to) {
        wall += std::chrono::duration<double>(to.wall - from.wall).count();
        cpu += to.cpu - from.cpu;
    }
};

Stamp gConverted, gHidden;
bool gSeenConverted = false, gSeenResults = false;

void onConversion(int percent) {
    if (percent >= 100 && !gSeenConverted) {
        gConverted = Stamp::now();
        gSeenConverted = true;
    }
}
void onResults(int) {
    if (!gSeenResults) {
        gHidden = Stamp::now();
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

void runOnce(Scene& scene, int extraControl, bool polygonal) {
    TsGePoint3d target(0, 0, 0);
    TsGeVector3d direction(1, -1, 1);
    OrvHlrEngine engine(target, direction,
                        (kHlrDefaultControl & ~kHlrUseCache) | kHlrReportProgress | extraControl);
    engine.setPolygonalHiddenLines(polygonal);
    engine.setAcisConversionProgressCallBack(onConversion);
    engine.setTeskConversionProgressCallBack(onResults);
    gSeenConverted = gSeenResults = false;
    engine.run(scene.collector);
}

void loadModule() {
    if (gModule == nullptr) {
        auto* linker = TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
        gModule = linker->loadModule(ORV_OCCLUS_MODULE_PATH);
        Scene warmUp(10);
        runOnce(warmUp, 0, false);
    }
}

void run(benchmark::State& state, int extraControl, bool polygonal) {
    loadModule();
    Scene scene(static_cast<int>(state.range(0)));
    Span conversion, hidden, results;
    int records = 0;
    for (auto _ : state) {
        const Stamp start = Stamp::now();
        runOnce(scene, extraControl, polygonal);
        const Stamp end = Stamp::now();
        if (!gSeenConverted) {
            gConverted = end;
        }
        if (!gSeenResults) {
            gHidden = end;
        }
        conversion.add(start, gConverted);
        hidden.add(gConverted, gHidden);
        results.add(gHidden, end);
        records = scene.collector.resultRecords.length();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["conversion_s"] = conversion.wall / n;
    state.counters["kernel_hlr_s"] = hidden.wall / n;
    state.counters["results_s"] = results.wall / n;
    state.counters["service_share"] =
        (conversion.wall + results.wall) / (conversion.wall + hidden.wall + results.wall);
    state.counters["conversion_cpu_s"] = conversion.cpu / n;
    state.counters["kernel_hlr_cpu_s"] = hidden.cpu / n;
    state.counters["results_cpu_s"] = results.cpu / n;
    state.counters["service_share_cpu"] =
        (conversion.cpu + results.cpu) / (conversion.cpu + hidden.cpu + results.cpu);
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
    ->Arg(10000)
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
