#!/usr/bin/env bash
# The examples' kept outputs (expected reports and drawings) must be what the facetron program makes now.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/scripts/examples.sh" --check
