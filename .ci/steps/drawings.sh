#!/usr/bin/env bash
# The demonstration part's drawings read by other programs: both DXF files (the complete
# drawing and the entities alone) must pass ezdxf's audit, and the SVG drawing, rendered by
# headless Chromium, must fill its box and show its hidden lines dashed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/scripts/prerequisites.sh" chromium python3-ezdxf
build="${BUILD_DIR:-$root/build/debug}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target facetron-demo -j "${JOBS:-2}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/tools/facetron-demo" demo.stl demo.fct part >/dev/null

# The system's Python carries the Debian package.
/usr/bin/python3 - part.dxf part-entities.dxf <<'PY'
import sys
import ezdxf
status = 0
for path in sys.argv[1:]:
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    entities = len(doc.modelspace())
    layers = sorted({e.dxf.layer for e in doc.modelspace()})
    print(f"{path}: {entities} entities on {layers}, audit: {len(auditor.errors)} errors")
    for error in auditor.errors:
        print("  ", error)
    if auditor.has_errors or entities == 0:
        status = 1
complete = ezdxf.readfile("part.dxf")
hidden = complete.layers.get("FACETRON_HIDDEN")
if hidden.dxf.linetype != "HIDDEN" or "HIDDEN" not in complete.linetypes:
    print("part.dxf: the hidden layer is not dashed")
    status = 1
sys.exit(status)
PY

# Render the drawing at its own size, and once more with solid hidden lines, to see the dashes.
sed 's/ stroke-dasharray="[^"]*"//' part.svg >solid.svg
size=$(/usr/bin/python3 -c '
import re
head = open("part.svg").read(600)
w, h = (float(v) * 96 / 25.4 for v in re.search(r"width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\"", head).groups())
print(f"{round(w)},{round(h)}")')
for name in part solid; do
    timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
        --window-size="$size" --screenshot="$work/$name.png" "file://$work/$name.svg" >/dev/null 2>&1
done
/usr/bin/python3 - part.png solid.png <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and color in (2, 6), "8-bit RGB or RGBA expected"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows

def inked(rows):
    # Grey ink: the hidden lines' colour and its anti-aliased shades, but not the black ones.
    box, grey = None, 0
    for y, row in enumerate(rows):
        for x, (r, g, b) in enumerate(row):
            if r < 230 or g < 230 or b < 230:
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
                if 90 <= r <= 200 and abs(r - g) < 8 and abs(g - b) < 8:
                    grey += 1
    return box, grey

dashed = read_png(sys.argv[1])
solid = read_png(sys.argv[2])
h, w = len(dashed), len(dashed[0])
box, grey_dashed = inked(dashed)
_, grey_solid = inked(solid)
print(f"rendered {w} x {h} px, drawing spans x {box[0]}..{box[2]}, y {box[1]}..{box[3]}; "
      f"grey pixels: {grey_dashed} dashed, {grey_solid} solid")
status = 0
# The margin is a twentieth of the larger extent on every side.
if box[0] > 0.08 * w or box[2] < 0.92 * w or box[1] > 0.08 * h or box[3] < 0.92 * h:
    print("the drawing does not fill its box")
    status = 1
if grey_dashed < 200 or grey_dashed > 0.9 * grey_solid:
    print("no dashed hidden lines")
    status = 1
sys.exit(status)
PY
echo "drawings: OK"
