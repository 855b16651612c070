// Hidden lines of scenes of 10 to 1000 bodies (boxes, cylinders, spheres, two-sided sheets):
// the kernel layer's exact and polygonal computations against the modeler's algorithms called
// directly (the layer's overhead). Memory is the growth of the resident set while the
// computation's data is alive.

#include <benchmark/benchmark.h>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <gp_Ax2.hxx>

#include <unistd.h>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelShape.h"

namespace {

double resident_mb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

BODY* square_sheet(const position& c, double half) {
    const position pts[] = {c + vector(-half, -half, 0), c + vector(half, -half, 0),
                            c + vector(half, half, 0), c + vector(-half, half, 0)};
    const curve* curves[4] = {};
    BODY* body = nullptr;
    ENTITY_LIST faces;
    api_build_wire(true, 4, pts, curves, body);
    api_cover_wires(body, nullptr, faces);
    api_body_to_2d(body);
    return body;
}

BODY* box_body(const position& c, double half) {
    BODY* body = square_sheet(c - vector(0, 0, half), half);
    api_rsw_face_vec(body->faces()[0], vector(0, 0, 2 * half));
    return body;
}

BODY* cylinder_body(const position& c, double r) {
    EDGE* circle = nullptr;
    api_mk_ed_ellipse(c - vector(0, 0, r), unit_vector(0, 0, 1), vector(r, 0, 0), 1, 0, 2 * M_PI,
                      circle);
    BODY* body = nullptr;
    ENTITY_LIST faces;
    api_make_ewire(1, &circle, body);
    api_cover_wires(body, nullptr, faces);
    api_rsw_face_vec(body->faces()[0], vector(0, 0, 2 * r));
    return body;
}

// n bodies on a square grid in the plane z = 0, spaced so that neighbours overlap in the view.
struct Scene {
    explicit Scene(int n) {
        const int side = static_cast<int>(std::ceil(std::sqrt(n)));
        for (int i = 0; i < n; ++i) {
            const position c(1.5 * (i % side), 1.5 * (i / side), 0.3 * (i % 3));
            switch (i % 4) {
                case 0:
                    bodies.push_back(box_body(c, 0.5));
                    break;
                case 1:
                    bodies.push_back(cylinder_body(c, 0.5));
                    break;
                case 2:
                    bodies.push_back(
                        KernelIndexer::make_body(BRepPrimAPI_MakeSphere(to_gp(c), 0.5).Shape()));
                    break;
                default:
                    bodies.push_back(square_sheet(c, 0.5));
                    break;
            }
        }
    }
    ~Scene() {
        for (BODY* b : bodies)
            api_del_entity(b);
    }
    std::vector<BODY*> bodies;
    const position eye{-30, -40, 50};
    const position target{0, 0, 0};
};

// The polygonal method meshes the faces once and keeps the meshes on them: one computation
// through the layer before timing, so that both polygonal benchmarks time the hidden lines on
// the same existing meshes.
void mesh_through_layer(const Scene& scene) {
    AHL ahl;
    ahl.set_method(AhlMethod::polygonal);
    ahl.set_view(scene.eye, scene.target, 0);
    ahl.set_bodies(static_cast<int>(scene.bodies.size()), scene.bodies.data());
    ahl.compute_hidden_line();
}

HLRAlgo_Projector projector(const Scene& scene) {
    return HLRAlgo_Projector(gp_Ax2(to_gp(scene.target), gp_Dir(to_gp(scene.eye - scene.target))));
}

// One computation through the layer, its results read and deleted by the caller's part.
// (Out of line, as is the polygonal one below, so that a profiler can single it out.)
__attribute__((noinline)) size_t layer_once(const Scene& scene, AhlMethod method, double& grown) {
    const double before = resident_mb();
    AHL ahl;
    ahl.set_method(method);
    ahl.set_view(scene.eye, scene.target, 0);
    ahl.set_bodies(static_cast<int>(scene.bodies.size()), scene.bodies.data());
    ahl.compute_hidden_line();
    ENTITY_LIST results;
    ahl.get_hidden_line_results(results);
    grown = resident_mb() - before;
    for (ENTITY* e : results)
        api_del_entity(e);
    return results.count();
}

void hidden_lines_through_layer(benchmark::State& state, AhlMethod method) {
    Scene scene(static_cast<int>(state.range(0)));
    if (method == AhlMethod::polygonal)
        mesh_through_layer(scene);
    double grown = 0;
    size_t entries = 0;
    for (auto _ : state)
        entries = layer_once(scene, method, grown);
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["rss_MB"] = grown;
}

void BM_HiddenLineExactLayer(benchmark::State& state) {
    hidden_lines_through_layer(state, AhlMethod::exact);
}

// The layer's polygonal method.
void BM_HiddenLinePolygonalLayer(benchmark::State& state) {
    hidden_lines_through_layer(state, AhlMethod::polygonal);
}

// The layer's computation without reading results.
void BM_HiddenLineExactLayerComputeOnly(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AHL ahl;
        ahl.set_view(scene.eye, scene.target, 0);
        ahl.set_bodies(static_cast<int>(scene.bodies.size()), scene.bodies.data());
        ahl.compute_hidden_line();
    }
}

// The modeler's exact algorithm alone, reading every edge's status once: what the layer adds
// on top of it is its overhead.
void BM_HiddenLineExactDirect(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    double segments = 0;
    for (auto _ : state) {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        for (BODY* b : scene.bodies)
            algo->Add(b->shape().shape, 0);
        algo->Projector(projector(scene));
        algo->Update();
        algo->Hide();
        Handle(HLRBRep_Data) ds = algo->DataStructure();
        segments = 0;
        for (int ie = 1; ie <= ds->NbEdges(); ++ie) {
            HLRAlgo_EdgeIterator it;
            for (it.InitVisible(ds->EDataArray().ChangeValue(ie).Status()); it.MoreVisible();
                 it.NextVisible()) {
                ++segments;
            }
        }
        benchmark::DoNotOptimize(segments);
    }
    state.counters["visible_segments"] = segments;
}

// The modeler's polygonal algorithm alone, on the same meshes as the layer's (made before the
// first iteration through the layer), reading every chord once.
__attribute__((noinline)) double polygonal_once(const Scene& scene, double& grown) {
    const double before = resident_mb();
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
    for (BODY* b : scene.bodies)
        algo->Load(b->shape().shape);
    algo->Projector(projector(scene));
    algo->Update();
    double chords = 0;
    HLRAlgo_EdgeStatus status;
    TopoDS_Shape shape;
    Standard_Boolean reg1, regn, outl, intl;
    for (algo->InitHide(); algo->MoreHide(); algo->NextHide()) {
        algo->Hide(status, shape, reg1, regn, outl, intl);
        ++chords;
    }
    grown = resident_mb() - before;
    return chords;
}

void BM_HiddenLinePolygonal(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    mesh_through_layer(scene);
    double grown = 0, chords = 0;
    for (auto _ : state)
        chords = polygonal_once(scene, grown);
    state.counters["chords"] = chords;
    state.counters["rss_MB"] = grown;
}

BENCHMARK(BM_HiddenLineExactLayer)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_HiddenLineExactLayerComputeOnly)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_HiddenLineExactDirect)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_HiddenLinePolygonalLayer)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_HiddenLinePolygonal)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
