/*
 * Times Transf3d on a million points: in-place transformation and perspective projection, plus a
 * single matrix product and a general inverse. The points are generated once before timing, and
 * DoNotOptimize with ClobberMemory makes the results count as observed, so the loops are not
 * dropped.
 */
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Transf3d.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Facetron;

namespace {

// A rotation by 0.7 about the line through (1, 2, 3) along (1, 1, 1), combined with a translation.
Transf3d sampleMotion() {
    return Transf3d::translation(Vector3d(1, -2, 3)) *
           Transf3d::rotation(Line3d(Point3d(1, 2, 3), Vector3d(1, 1, 1)), 0.7);
}

std::vector<Point3d> samplePoints(int n) {
    std::vector<Point3d> pts;
    pts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // x grows by 0.001 per point, y cycles through 97 values and z through 13, so coordinates
        // do not repeat in a short pattern.
        pts.emplace_back(i * 0.001, (i % 97) * 0.5, (i % 13) * -2.0);
    }
    return pts;
}

void BM_TransformMillionPoints(benchmark::State& state) {
    const Transf3d t = sampleMotion();
    std::vector<Point3d> pts = samplePoints(1000000);
    for (auto _ : state) {
        for (Point3d& p : pts) {
            // Transforms in place, so each iteration works on the previous one's output; the
            // values drift but the work per point is the same.
            p *= t;
        }
        benchmark::DoNotOptimize(pts.data());
        benchmark::ClobberMemory();
    }
    // Items are points, a million per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_TransformMillionPoints)->Unit(benchmark::kMillisecond);

void BM_ProjectMillionPointsInPerspective(benchmark::State& state) {
    const Transf3d view(Transf3d::kPerspective, Point3d(300, 200, 500), Point3d(0, 0, 0),
                        Vector3d(0, 0, 1));
    const std::vector<Point3d> pts = samplePoints(1000000);
    std::vector<Point3d> out(pts.size());
    for (auto _ : state) {
        for (size_t i = 0; i < pts.size(); ++i) {
            // The result goes to a separate array, so pts stays unchanged across iterations.
            out[i] = view.project(pts[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_ProjectMillionPointsInPerspective)->Unit(benchmark::kMillisecond);

void BM_MatrixProduct(benchmark::State& state) {
    const Transf3d a = sampleMotion();
    Transf3d b = Transf3d::kIsometricView;
    for (auto _ : state) {
        // Each product feeds the next, so iterations form a dependent chain instead of repeating
        // one independent product.
        b = a * b;
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_MatrixProduct);

void BM_GeneralInverse(benchmark::State& state) {
    // The unequal scale factors 2, 3 and 4 make a matrix that is no longer a pure rotation and
    // translation.
    const Transf3d a = sampleMotion() * Transf3d::scaling(Point3d(1, 1, 1), Vector3d(2, 3, 4));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.invert(false));
    }
}
BENCHMARK(BM_GeneralInverse);

}  // namespace
