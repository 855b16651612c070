#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (.clang-format).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null 2>&1 || bash scripts/prerequisites.sh clang-format
if git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror 2>/tmp/facetron-format.log; then
    echo "format: every file is clang-formatted"
else
    grep -E 'error:' /tmp/facetron-format.log | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    exit 1
fi
