/*
 * Times two uses of Darray whose items are the addresses of ints in a std::vector; the int values
 * are never read, only their distinct addresses matter. The append benchmark builds a fresh Darray
 * each iteration, so growth from empty is timed, while the find benchmark fills one array before
 * timing and cycles through the items it looks for.
 */
#include "modeler/geometry/Darray.h"

#include <benchmark/benchmark.h>

#include <vector>

using Facetron::Darray;

namespace {

void BM_DarrayAppend(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> cells(static_cast<size_t>(n));
    for (auto _ : state) {
        Darray a;
        for (int i = 0; i < n; ++i) {
            a.add(&cells[static_cast<size_t>(i)]);
        }
        benchmark::DoNotOptimize(a.items);
    }
    // Counts every appended pointer, e.g. 64 items per iteration for Arg(64).
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DarrayAppend)->Arg(4)->Arg(64)->Arg(4096)->Arg(1 << 18);

void BM_DarrayFind(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> cells(static_cast<size_t>(n));
    Darray a;
    for (int i = 0; i < n; ++i) {
        a.add(&cells[static_cast<size_t>(i)]);
    }
    int k = 0;
    for (auto _ : state) {
        // Walk through the positions so the average search covers half the array.
        benchmark::DoNotOptimize(a.find(&cells[static_cast<size_t>(k)], 0));
        k = k + 1 == n ? 0 : k + 1;
    }
    // One find per iteration, so the rate is searches per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DarrayFind)->Arg(4)->Arg(64)->Arg(4096);

}  // namespace
