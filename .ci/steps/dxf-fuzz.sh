#!/usr/bin/env bash
# Builds the drawing loader's libFuzzer target with clang, replays the seed corpus (the ezdxf
# fixtures and the kept fuzz corpus) once, then fuzzes briefly from it. Any crash, leak,
# undefined behaviour or hang fails the step.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/fuzz-dxf"

missing=()
for package in clang libdxflib-dev; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
compiler=$(command -v clang++-14 || command -v clang++)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFACETRON_BUILD_FUZZ=ON -DFACETRON_BUILD_TESTS=OFF \
    -DFACETRON_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target dxf_loader_fuzzer -j 2

fuzzer="$build/fuzz/dxf_loader_fuzzer"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Every seed once: the fixtures and the corpus kept from earlier runs.
"$fuzzer" -runs=0 -rss_limit_mb=2048 -timeout=10 "$root/tests/data/dxf" "$root/fuzz/corpus/dxf"
# A short run from them, new inputs in a scratch folder.
"$fuzzer" -max_total_time="${DXF_FUZZ_SECONDS:-60}" -rss_limit_mb=2048 -timeout=10 \
    -max_len=65536 -artifact_prefix="$work/" "$work" "$root/tests/data/dxf" "$root/fuzz/corpus/dxf"
echo "dxf loader fuzzing: no failure"
