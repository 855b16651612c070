#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Facetron;

namespace {

// Two unit spheres overlapping by about half: every band of facets near the seam meets a few
// facets of the other sphere.
void sphereOperation(benchmark::State& state, bool difference) {
    const int approx = static_cast<int>(state.range(0));
    const Body a0 = Body::sphere(Point3d(0, 0, 0), 1.0, approx);
    const Body b0 = Body::sphere(Point3d(0.5, 0.3, 0.2), 1.0, approx);
    for (auto _ : state) {
        // The operators consume both operands; copying (and freeing the result) stays out of
        // the timing.
        state.PauseTiming();
        Body a = a0.copy();
        Body b = b0.copy();
        state.ResumeTiming();
        Body r = difference ? a - b : a + b;
        benchmark::DoNotOptimize(r.faceList());
        state.PauseTiming();
        r = Body();
        state.ResumeTiming();
    }
}

void BM_SphereUnion(benchmark::State& state) {
    sphereOperation(state, false);
}
BENCHMARK(BM_SphereUnion)->RangeMultiplier(2)->Range(32, 256)->Unit(benchmark::kMillisecond);

void BM_SphereDifference(benchmark::State& state) {
    sphereOperation(state, true);
}
BENCHMARK(BM_SphereDifference)->RangeMultiplier(2)->Range(32, 256)->Unit(benchmark::kMillisecond);

// A 200 x 200 x 10 plate drilled by a 10 x 10 grid of holes, one difference per hole as a user
// drilling a part would write it. The cylinders stick out of the plate on both sides.
void BM_PlateWithHoles(benchmark::State& state) {
    const int approx = static_cast<int>(state.range(0));
    const Body plate0 = Body::box(Point3d(0, 0, 0), Vector3d(200, 200, 10));
    std::vector<Body> drills0;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const Line3d axis(Point3d(10.0 + 20.0 * i, 10.0 + 20.0 * j, -1.0),
                              Vector3d(0, 0, 12.0));
            drills0.push_back(Body::cylinder(axis, 5.0, approx));
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        Body plate = plate0.copy();
        std::vector<Body> drills;
        for (const Body& d : drills0) {
            drills.push_back(d.copy());
        }
        state.ResumeTiming();
        for (Body& d : drills) {
            plate -= d;
        }
        benchmark::DoNotOptimize(plate.faceList());
        state.PauseTiming();
        plate = Body();
        drills.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlateWithHoles)->Arg(64)->Unit(benchmark::kMillisecond);

// The same plate, with the 100 disjoint cylinders first gathered into one body by combine
// (no Boolean needed for bodies that do not meet) and taken away in a single difference, so
// the plate is walked once instead of once per hole.
void BM_PlateMinusGatheredHoles(benchmark::State& state) {
    const int approx = static_cast<int>(state.range(0));
    const Body plate0 = Body::box(Point3d(0, 0, 0), Vector3d(200, 200, 10));
    Body drills0;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const Line3d axis(Point3d(10.0 + 20.0 * i, 10.0 + 20.0 * j, -1.0),
                              Vector3d(0, 0, 12.0));
            Body drill = Body::cylinder(axis, 5.0, approx);
            drills0 = drills0.combine(drill);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        Body plate = plate0.copy();
        Body drills = drills0.copy();
        state.ResumeTiming();
        Body drilled = plate - drills;
        benchmark::DoNotOptimize(drilled.faceList());
        state.PauseTiming();
        drilled = Body();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlateMinusGatheredHoles)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
