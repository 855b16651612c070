#include <benchmark/benchmark.h>

#include <vector>

#include "modeler/tessellation/OutputTriangleCallback.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

using namespace Facetron;

namespace {

// Counts triangles, also those inside strips, and touches every corner.
class Counter : public OutputTriangleCallback {
public:
    void outputTriangle(Edge* const* edges, int count) override {
        triangles += count - 2;
        for (int i = 0; i < count; ++i) {
            corners += edges[i]->vertex()->tag();
        }
    }
    void outputTriStrip(Edge* const* edges, int count, bool) override {
        triangles += count - 2;
        for (int i = 0; i < count; ++i) {
            corners += edges[i]->vertex()->tag();
        }
    }
    long triangles = 0;
    long corners = 0;
};

// An n x n grid of unit boxes in one body, joined pairwise so that no join walks long lists
// more than log n times.
Body boxRange(int first, int last, int n) {
    if (first == last) {
        return Body::box(Point3d(2.0 * (first % n), 2.0 * (first / n), 0), Vector3d(1, 1, 1));
    }
    const int mid = (first + last) / 2;
    Body a = boxRange(first, mid, n);
    Body b = boxRange(mid + 1, last, n);
    return a.combine(b);
}

Body boxGrid(int n) {
    return boxRange(0, n * n - 1, n);
}

// One square face with n x n square holes; each column of holes hangs by a chain of bridges on
// a corner of the bottom side, as Booleans leave them.
Body holedFace(int n) {
    Body b;
    auto at = [&b](double x, double y) { return new Vertex(Point3d(x, y, 0), &b); };
    std::vector<Vertex*> bottom;
    for (int i = 0; i < n; ++i) {
        bottom.push_back(at(2 * i + 1, 0));
    }
    Vertex* const corner[4] = {at(0, 0), at(2 * n, 0), at(2 * n, 2 * n), at(0, 2 * n)};
    std::vector<Vertex*> loop = {corner[0]};
    for (int i = 0; i < n; ++i) {
        // Up the column: into each hole at its lower left corner, round it clockwise, on to the
        // next one above from its upper left corner, and back down the same way.
        std::vector<std::vector<Vertex*>> holes;
        for (int j = 0; j < n; ++j) {
            const double x = 2 * i + 1;
            const double y = 2 * j + 1;
            holes.push_back({at(x, y), at(x, y + 0.5), at(x + 0.5, y + 0.5), at(x + 0.5, y)});
        }
        std::vector<Vertex*> path;
        for (int j = 0; j < n; ++j) {
            path.push_back(holes[j][0]);
            path.push_back(holes[j][1]);
        }
        for (int j = n - 1; j >= 0; --j) {
            path.push_back(holes[j][2]);
            path.push_back(holes[j][3]);
            path.push_back(holes[j][0]);
            if (j > 0) {
                path.push_back(holes[j - 1][1]);
            }
        }
        loop.push_back(bottom[i]);
        loop.insert(loop.end(), path.begin(), path.end());
        loop.push_back(bottom[i]);
    }
    loop.push_back(corner[1]);
    loop.push_back(corner[2]);
    loop.push_back(corner[3]);
    new Face(loop.data(), nullptr, nullptr, static_cast<int>(loop.size()), 0, false, &b, nullptr);
    return b;
}

void report(benchmark::State& state, const Counter& c) {
    state.counters["triangles"] = static_cast<double>(c.triangles) / state.iterations();
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(c.triangles), benchmark::Counter::kIsRate);
}

void run(benchmark::State& state, const Body& body, TriangulationType type, bool cache,
         bool rebuild) {
    Counter c;
    if (cache && !rebuild) {
        Counter warm;
        body.triangulate(&warm, type, true);
    }
    for (auto _ : state) {
        if (rebuild) {
            body.setTriangleCache(nullptr);
        }
        body.triangulate(&c, type, cache);
    }
    benchmark::DoNotOptimize(c.corners);
    report(state, c);
}

const Body& grid200() {
    static const Body b = boxGrid(200);
    return b;
}

void BM_BoxGridUncached(benchmark::State& state) {
    run(state, grid200(), eTriangles, false, false);
}
void BM_BoxGridCacheBuiltAndRead(benchmark::State& state) {
    run(state, grid200(), eTriangles, true, true);
}
void BM_BoxGridCachedTriangles(benchmark::State& state) {
    run(state, grid200(), eTriangles, true, false);
}
void BM_BoxGridCachedStrips(benchmark::State& state) {
    run(state, grid200(), eTriStrips, true, false);
}
BENCHMARK(BM_BoxGridUncached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxGridCacheBuiltAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxGridCachedTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxGridCachedStrips)->Unit(benchmark::kMillisecond);

void BM_HoledFaceUncached(benchmark::State& state) {
    const Body b = holedFace(static_cast<int>(state.range(0)));
    run(state, b, eTriangles, false, false);
}
void BM_HoledFaceCacheBuiltAndRead(benchmark::State& state) {
    const Body b = holedFace(static_cast<int>(state.range(0)));
    run(state, b, eTriangles, true, true);
}
void BM_HoledFaceCachedTriangles(benchmark::State& state) {
    const Body b = holedFace(static_cast<int>(state.range(0)));
    run(state, b, eTriangles, true, false);
}
BENCHMARK(BM_HoledFaceUncached)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoledFaceCacheBuiltAndRead)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoledFaceCachedTriangles)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
