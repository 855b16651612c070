/*
 * Times the creation of faceted primitives and convex hulls, turning each result's faceList() into
 * an observed value so the work is kept. Sphere and torus sizes come from the facet count
 * argument; hulls are built from point clouds that are made once before timing, so only the hull
 * itself is measured.
 */
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Facetron;

namespace {

void BM_Sphere(benchmark::State& state) {
    const int approx = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Body b = Body::sphere(Point3d(1, 2, 3), 10.0, approx);
        benchmark::DoNotOptimize(b.faceList());
    }
    // Integer division: approx 32 gives 32 × 16 = 512 items per iteration, 33 would give 33 × 17.
    state.SetItemsProcessed(state.iterations() * approx * ((approx + 1) / 2));
}
BENCHMARK(BM_Sphere)->RangeMultiplier(2)->Range(32, 256)->Unit(benchmark::kMillisecond);

void BM_Torus(benchmark::State& state) {
    const int approx = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Body b =
            Body::torus(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 10.0, 2.0, approx, approx / 2);
        benchmark::DoNotOptimize(b.faceList());
    }
}
BENCHMARK(BM_Torus)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// Points spread through a cube (a hull of a few hundred corners) or over a sphere (every
// point a corner).
std::vector<Point3d> cloud(int n, bool onSphere) {
    // A fixed seed gives the same cloud on every run, so timings stay comparable.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<> u(-1.0, 1.0);
    std::vector<Point3d> p;
    p.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vector3d v(u(rng), u(rng), u(rng));
        if (onSphere) {
            // Scaling the normalized vector to length 5 puts every point on a sphere of radius 5;
            // without it points stay inside the cube [-1, 1]³.
            v = v.normalize() * 5.0;
        }
        p.push_back(Point3d(v.x, v.y, v.z));
    }
    return p;
}

void BM_ConvexHullInCube(benchmark::State& state) {
    const std::vector<Point3d> p = cloud(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        Body b = Body::convexHull(p.data(), static_cast<int>(p.size()));
        benchmark::DoNotOptimize(b.faceList());
    }
}
BENCHMARK(BM_ConvexHullInCube)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ConvexHullOnSphere(benchmark::State& state) {
    const std::vector<Point3d> p = cloud(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        Body b = Body::convexHull(p.data(), static_cast<int>(p.size()));
        benchmark::DoNotOptimize(b.faceList());
    }
}
BENCHMARK(BM_ConvexHullOnSphere)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
