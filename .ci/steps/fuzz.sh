#!/usr/bin/env bash
# Fuzz targets: builds every libFuzzer target (*_fuzzer) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and replays each folder fuzz/corpus/NAME/ against NAME_fuzzer:
# every input must run without a crash, a leak, undefined behaviour or a hang.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build="$root/build/fuzz"
compiler=clang++-14

# clang with the libFuzzer and sanitizer runtimes, and what the targets link (dxflib),
# installed only when missing.
bash scripts/prerequisites.sh clang-14 libclang-rt-14-dev libdxflib-dev >/dev/null || true
if ! command -v "$compiler" >/dev/null; then
    echo "fuzz: $compiler is not installed"
    exit 1
fi
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$compiler" "${launcher[@]}" -DFACETRON_BUILD_FUZZ=ON \
    -DFACETRON_BUILD_TESTS=OFF -DFACETRON_BUILD_BENCH=OFF >"$build.log" 2>&1; then
    cat "$build.log"
    echo "fuzz: configuring failed"
    exit 1
fi
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_]*_fuzzer\): .*/\1/p' | grep -v '^cmake_' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no fuzz targets"
    exit 1
fi
echo "fuzz: building ${targets[*]}"
if ! ninja -C "$build" -j 2 "${targets[@]}" >"$build/build.log" 2>&1; then
    tail -n 40 "$build/build.log"
    echo "fuzz: building failed"
    exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
replayed=0
for corpus in fuzz/corpus/*/; do
    [ -d "$corpus" ] || continue
    name=$(basename "$corpus")
    fuzzer=$(find "$build" -type f -name "${name}_fuzzer" -perm -u+x | head -n 1)
    if [ -z "$fuzzer" ]; then
        echo "fuzz: warning: fuzz/corpus/$name/ has no target ${name}_fuzzer; not replayed"
        continue
    fi
    mapfile -t inputs < <(find "$corpus" -type f ! -name 'README*' | sort)
    if [ ${#inputs[@]} -eq 0 ]; then
        echo "fuzz: fuzz/corpus/$name/ is empty"
        status=1
        continue
    fi
    # Given files, libFuzzer runs each once; -timeout turns a hang into a failure.
    if "$fuzzer" -timeout=20 -rss_limit_mb=2048 "${inputs[@]}" >"$build/$name.log" 2>&1; then
        echo "fuzz: ${name}_fuzzer replayed ${#inputs[@]} inputs: OK"
        replayed=$((replayed + ${#inputs[@]}))
    else
        tail -n 40 "$build/$name.log"
        echo "fuzz: ${name}_fuzzer FAILED on fuzz/corpus/$name/ (log: $build/$name.log)"
        status=1
    fi
done
for target in "${targets[@]}"; do
    name=${target%_fuzzer}
    if [ ! -d "fuzz/corpus/$name" ]; then
        echo "fuzz: warning: $target has no replay folder fuzz/corpus/$name/"
    fi
done
echo "fuzz: $replayed inputs replayed"
exit $status
