#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Vertex.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Facetron;

namespace {

// Many full blocks of the entity pool, and one freed slot in the oldest: the next entity must
// find that block among all the others, which should cost the same however many there are.
void BM_EntityPoolRefillOldestBlock(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Vertex*> held;
    held.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        held.push_back(new Vertex(Point3d(i, 0, 0), nullptr));
    }
    size_t k = 0;
    for (auto _ : state) {
        // A slot in the first block made, then filled again at once.
        delete held[k];
        held[k] = new Vertex(Point3d(0, 0, 0), nullptr);
        k = (k + 7) % 64;
    }
    for (Vertex* v : held) {
        delete v;
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_EntityPoolRefillOldestBlock)->RangeMultiplier(8)->Range(1 << 12, 1 << 18);

}  // namespace
