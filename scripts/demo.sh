#!/usr/bin/env bash
# Builds the facetron program and runs it without a command: it builds the example bracket and
# writes it into ./facetron-out/ (saved body and mesh), then prints its report. Arguments are
# passed on to the program, so "bash scripts/demo.sh report BODY.fct" works as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/prerequisites.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFACETRON_BUILD_TESTS=OFF -DFACETRON_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target facetron-tool -j "${JOBS:-2}"
"$build/tools/facetron/facetron" "$@"
