// Sweeps of long profiles: extrusion (short, and scaled and twisted), end-point revolution and
// revolution about an axis of a profile of n points, and skins through 100 profiles. Time should
// grow linearly with the number of points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"

using namespace Facetron;

namespace {

// A wavy outline of n points round the origin in the XY plane, like a finely facetted profile
// (radius 10 with ripples of 0.1). Profiles whose every edge spans the whole outline, such as
// a star of long spikes, make the self-intersection check quadratic.
std::vector<Point3d> star(int n, double z = 0.0) {
    std::vector<Point3d> p(n);
    for (int k = 0; k < n; ++k) {
        const double a = kTwoPi * k / n;
        const double r = 10.0 + 0.1 * std::sin(50 * a);
        p[k] = Point3d(r * std::cos(a), r * std::sin(a), z);
    }
    return p;
}

void BM_Extrusion(benchmark::State& state) {
    const std::vector<Point3d> p = star(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Body b = Body::extrusion(p.data(), nullptr, static_cast<int>(p.size()), Vector3d::kZDir,
                                 Vector3d(0, 0, 5));
        benchmark::DoNotOptimize(b.faceList());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Extrusion)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The long form, growing to twice the size and turning by a quarter, made by the path
// extrusion.
void BM_ScaledTwistedExtrusion(benchmark::State& state) {
    const std::vector<Point3d> p = star(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Body b = Body::extrusion(p.data(), nullptr, static_cast<int>(p.size()), Vector3d::kZDir,
                                 Vector3d(0, 0, 5), Point3d::kNull, 2.0, kHalfPi);
        benchmark::DoNotOptimize(b.faceList());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScaledTwistedExtrusion)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The star outline moved 20 along x, turned about the y axis in 16 steps.
void BM_AxisRevolution(benchmark::State& state) {
    std::vector<Point3d> p = star(static_cast<int>(state.range(0)));
    for (Point3d& q : p) {
        q.x += 20;
    }
    const Line3d axis(Point3d::kNull, Vector3d::kYDir);
    for (auto _ : state) {
        Body b = Body::axisRevolution(p.data(), nullptr, static_cast<int>(p.size()),
                                      Vector3d::kZDir, axis, kTwoPi, 16);
        benchmark::DoNotOptimize(b.faceList());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AxisRevolution)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A profile of n points standing on the x axis: a half of the star outline above it, revolved
// in 16 steps.
void BM_EndpointRevolution(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Point3d> p(n);
    for (int k = 0; k < n; ++k) {
        const double a = kPi * k / (n - 1);
        const double r = 10.0 + 0.1 * std::sin(50 * a);
        p[k] = Point3d(-r * std::cos(a), r * std::sin(a), 0);
    }
    for (auto _ : state) {
        Body b = Body::endpointRevolution(p.data(), nullptr, n, Vector3d::kZDir, kTwoPi, 16);
        benchmark::DoNotOptimize(b.faceList());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EndpointRevolution)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// 100 profiles of n points each, stacked along z.
void BM_Skin100(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Body> bodies(100);
    std::vector<Body*> profiles;
    for (int i = 0; i < 100; ++i) {
        const std::vector<Point3d> p = star(n, i);
        new Face(p.data(), n, 0, false, &bodies[i], nullptr);
        profiles.push_back(&bodies[i]);
    }
    for (auto _ : state) {
        Body b = Body::skin(profiles.data(), 100, false, false, nullptr);
        benchmark::DoNotOptimize(b.faceList());
    }
    state.SetComplexityN(100 * state.range(0));
}
BENCHMARK(BM_Skin100)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
