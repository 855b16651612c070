#!/usr/bin/env bash
# Regenerates what examples/ keeps beside each model file: its expected report
# (NAME.report.json) and its isometric drawing with hidden lines dashed (NAME.svg, shown in the
# README), both made by the facetron program. With --check, writes them into a scratch
# folder instead and fails when any differs from the committed one, so they never go stale.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=false
[ "${1:-}" = "--check" ] && check=true
# FACETRON names a program already built (CI passes the test build's); else one is built here.
facetron="${FACETRON:-}"
if [ -z "$facetron" ]; then
    bash "$root/scripts/prerequisites.sh"
    build="${BUILD_DIR:-$root/build/release}"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DFACETRON_BUILD_TESTS=OFF -DFACETRON_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target facetron-tool -j "${JOBS:-2}" >/dev/null
    facetron="$build/tools/facetron/facetron"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for model in "$root"/examples/*/*.json; do
    case "$model" in *.report.json) continue ;; esac
    folder=$(dirname "$model")
    name=$(basename "$model" .json)
    # Reports name the body file as it is given, so they are made from inside the scratch folder.
    (cd "$scratch" && "$facetron" build "$model" -o "$name.fct" >/dev/null &&
        "$facetron" report --json "$name.fct" >"$name.report.json" &&
        "$facetron" draw "$name.fct" --view isometric --hidden dashed -o "$name.svg" >/dev/null)
    for made in "$scratch/$name".report.json "$scratch/$name".svg; do
        kept="$folder/$(basename "$made")"
        if $check; then
            if ! cmp -s "$made" "$kept"; then
                echo "examples: $kept is stale; run scripts/examples.sh"
                diff "$kept" "$made" | head -20 || true
                status=1
            fi
        else
            cp "$made" "$kept"
        fi
    done
done
if $check && [ $status -eq 0 ]; then
    echo "examples: every kept report matches what the program makes"
fi
exit $status
