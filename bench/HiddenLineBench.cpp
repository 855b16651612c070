// Speed of the hidden-line display on scenes of 10^3 to 10^5 facet edges, in an isometric and a
// perspective view; the counter edges/s is the number of geometric edges (partner rings) of the
// scene drawn per second.
#include "modeler/display/HiddenLineDrawingImprove.h"
#include "modeler/display/OutputPolylineCallback.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Facetron;

namespace {

// Counts what it is given.
class Counter : public OutputPolylineCallback {
public:
    // Adds the count passed with each polyline and one for each arc, so the total mixes both
    // kinds.
    void outputPolyline(Edge* const*, const Point3d*, const double*, int count, bool,
                        bool) override {
        segments += count;
    }
    void outputArc(Edge*, const Point3d&, double, double, double, bool) override { ++segments; }
    // Starts at zero, and run makes a new Counter per iteration, so the value covers exactly one
    // drawing.
    long segments = 0;
};

// Holds the bodies by value; chain links each to the next through addresses into the vector, so
// every push_back must come before chain, or a reallocation would leave the links dangling.
struct Scene {
    std::vector<Body> bodies;
    int edges = 0;

    void chain() {
        edges = 0;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i].setNext(i + 1 < bodies.size() ? &bodies[i + 1] : nullptr);
            bodies[i].setHiddenLineParams(kHiddenLinesShown, false, false);
            // Halves each body's edgeCount(); e.g. an edgeCount of 48 adds 24 to edges.
            edges += bodies[i].edgeCount() / 2;
        }
    }
};

// An n x n grid of cylinders and spheres (24 facets around) standing on a plate.
Scene grid(int n) {
    Scene s;
    // One plate plus n × n bodies, e.g. 257 for n = 16.
    s.bodies.reserve(n * n + 1);
    // The plate's top lies at z = 0, where the cylinders and spheres stand.
    s.bodies.push_back(Body::box(Point3d(0, 0, -2), Vector3d(20.0 * n, 20.0 * n, 2)));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Point3d c(10.0 + 20.0 * i, 10.0 + 20.0 * j, 0.0);
            // Checkerboard: cells with an even i + j get a cylinder, the rest a sphere; for n = 2
            // that is two of each.
            if ((i + j) % 2 == 0) {
                s.bodies.push_back(Body::cylinder(Line3d(c, Vector3d(0, 0, 15)), 6.0, 24));
            } else {
                // Raising the centre by the radius 7 sets the sphere on z = 0.
                s.bodies.push_back(Body::sphere(c + Vector3d(0, 0, 7), 7.0, 24));
            }
        }
    }
    s.chain();
    return s;
}

// A 200 x 200 x 10 plate drilled by a 10 x 10 grid of holes of 32 facets.
Scene drilledPlate() {
    Scene s;
    Body plate = Body::box(Point3d(0, 0, 0), Vector3d(200, 200, 10));
    Body drills;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            Body d = Body::cylinder(
                Line3d(Point3d(10.0 + 20.0 * i, 10.0 + 20.0 * j, -1.0), Vector3d(0, 0, 12.0)), 5.0,
                32);
            // drills starts as a default Body, so the first cylinder is taken as it is and only
            // the later ones are combined.
            drills = drills.isNull() ? d : drills.combine(d);
        }
    }
    // One difference for all 100 holes; the scene is this single drilled body.
    s.bodies.push_back(plate - drills);
    s.chain();
    return s;
}

Scene sphere256() {
    Scene s;
    s.bodies.push_back(Body::sphere(Point3d(0, 0, 0), 10.0, 256));
    s.chain();
    return s;
}

Transf3d viewOf(const Scene& s, bool perspective) {
    if (!perspective) {
        return Transf3d::kIsometricView;
    }
    // Starts from the first body's interval, which needs at least one body; every scene built here
    // has one.
    Interval3d box = s.bodies[0].interval();
    for (const Body& b : s.bodies) {
        box += b.interval();
    }
    const Point3d c = box.lower + (box.upper - box.lower) * 0.5;
    // The diagonal of the scene's box sets how far the eye stands from the centre, so every scene
    // fills the view alike.
    const double size = (box.upper - box.lower).length();
    // Eye at centre + (1, -1.2, 1.1) × diagonal, looking at the centre with z up.
    return Transf3d(Transf3d::kPerspective, c + Vector3d(1, -1.2, 1.1) * size, c,
                    Vector3d(0, 0, 1));
}

void run(benchmark::State& state, Scene& s, bool perspective, HiddenLineDrawingImprove improve) {
    const Transf3d view = viewOf(s, perspective);
    long segments = 0;
    for (auto _ : state) {
        Counter c;
        // Called on the first body, the head of the list that chain built.
        s.bodies[0].hideDisplay(view, &c, true, improve);
        // Only the last iteration's count is kept; each iteration draws the same scene, so it is
        // reported once.
        segments = c.segments;
    }
    state.counters["edges"] = s.edges;
    state.counters["segments"] = static_cast<double>(segments);
    // With kIsIterationInvariantRate the reported value is edges × iterations divided by elapsed
    // time, i.e. edges drawn per second.
    state.counters["edges/s"] = benchmark::Counter(static_cast<double>(s.edges),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GridIsometric(benchmark::State& state) {
    Scene s = grid(static_cast<int>(state.range(0)));
    run(state, s, false, kImproveNone);
}
// n takes 2, 4, 8 and 16, so the scene grows from 5 to 257 bodies.
BENCHMARK(BM_GridIsometric)->RangeMultiplier(2)->Range(2, 16)->Unit(benchmark::kMillisecond);

void BM_GridPerspective(benchmark::State& state) {
    Scene s = grid(static_cast<int>(state.range(0)));
    run(state, s, true, kImproveNone);
}
BENCHMARK(BM_GridPerspective)->RangeMultiplier(2)->Range(2, 16)->Unit(benchmark::kMillisecond);

void BM_GridIsometricArcs(benchmark::State& state) {
    Scene s = grid(static_cast<int>(state.range(0)));
    run(state, s, false, kImproveArcs);
}
BENCHMARK(BM_GridIsometricArcs)->RangeMultiplier(2)->Range(2, 16)->Unit(benchmark::kMillisecond);

void BM_DrilledPlate(benchmark::State& state) {
    Scene s = drilledPlate();
    // Arg 0 draws the isometric view, Arg 1 the perspective view.
    run(state, s, state.range(0) != 0, kImproveArcs);
}
BENCHMARK(BM_DrilledPlate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Sphere256(benchmark::State& state) {
    Scene s = sphere256();
    run(state, s, state.range(0) != 0, kImproveNone);
}
BENCHMARK(BM_Sphere256)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
