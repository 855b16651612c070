#!/usr/bin/env bash
# occlus on a drawing written by ezdxf, its DXF output read back and audited by ezdxf, and its SVG
# checked as XML: a second program's reading of what the hidden-line service writes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/scripts/prerequisites.sh" python3-ezdxf libcli11-dev
program="$root/build/debug/tools/occlus/occlus"
[ -x "$program" ] || program="$root/build/dev/tools/occlus/occlus"
[ -x "$program" ] || { echo "occlus: not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" "$root/tests/data/hlr/scene.dxf" --quiet
/usr/bin/python3 - <<'PY'
import sys
import xml.etree.ElementTree as ET
import ezdxf

doc = ezdxf.readfile("scene.hlr.dxf")
auditor = doc.audit()
layers = {}
for e in doc.modelspace():
    layers[e.dxf.layer] = layers.get(e.dxf.layer, 0) + 1
if auditor.has_errors or set(layers) != {"VISIBLE", "HIDDEN"}:
    sys.exit(f"occlus DXF: errors {len(auditor.errors)}, layers {layers}")
root = ET.parse("scene.hlr.svg").getroot()
groups = [g.get("id") for g in root if g.tag.endswith("g")]
paths = sum(1 for _ in root.iter("{http://www.w3.org/2000/svg}path"))
if groups != ["hidden", "visible"] or paths != sum(layers.values()):
    sys.exit(f"occlus SVG: groups {groups}, {paths} paths for {sum(layers.values())} curves")
print(f"occlus: {layers['VISIBLE']} visible and {layers['HIDDEN']} hidden curves read back by ezdxf")
PY
