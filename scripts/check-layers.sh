#!/usr/bin/env bash
# The modeler's folders form layers, and a file includes only from its own layer or below:
# geometry <- topology <- construction <- boolean, query, tessellation, cleanup <- display <- module.
# Prints every include that runs upward and fails if there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/modeler"
rank() {
    case "$1" in
        geometry) echo 0 ;;
        topology) echo 1 ;;
        construction) echo 2 ;;
        boolean | query | tessellation | cleanup) echo 3 ;;
        display) echo 4 ;;
        module | include) echo 5 ;;
        *) echo "check-layers: unknown modeler folder '$1'; give it a layer here" >&2; exit 2 ;;
    esac
}
status=0
for dir in */; do
    dir=${dir%/}
    own=$(rank "$dir")
    while IFS=: read -r file line target; do
        [ -n "$file" ] || continue
        if [ "$(rank "$target")" -gt "$own" ]; then
            echo "upward include: $file:$line includes modeler/$target/"
            status=1
        fi
    done < <(grep -rnoE '#include "modeler/[a-z]+/' "$dir" | sed -E 's#:\#include "modeler/([a-z]+)/$#:\1#')
done
[ $status -eq 0 ] && echo "layers: every include runs downward"
exit $status
