#!/usr/bin/env bash
# The examples' kept outputs (expected reports and drawings) must be what the facetron program makes now.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# The test build made by scripts/test.sh earlier in the run serves when it is there.
built="$root/build/debug/tools/facetron/facetron"
if [ -x "$built" ]; then
    FACETRON="$built" bash "$root/scripts/examples.sh" --check
else
    bash "$root/scripts/examples.sh" --check
fi
