#!/usr/bin/env bash
# Builds the modeler and runs the demonstration program on its built-in example data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/prerequisites.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFACETRON_BUILD_TESTS=OFF -DFACETRON_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target facetron-demo -j "${JOBS:-2}"
"$build/tools/facetron-demo" "$@"
