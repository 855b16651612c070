#!/usr/bin/python3
"""Writes the DXF polyline fixtures with ezdxf (Debian's python3-ezdxf), a writer other than ours.

Run from this folder: /usr/bin/python3 make_fixtures.py
Each file's expected reading is in expected.txt: name, then the world points and bulges that
ezdxf itself derives (its own OCS-to-WCS conversion), or the error the reader must give.
"""
import ezdxf
from ezdxf.math import OCS

SLOT = [(0, -1, 0, 0, 0), (4, -1, 0, 0, 1.0), (4, 1, 0, 0, 0), (0, 1, 0, 0, 1.0)]
expected = []


def polyline_doc(version, points, flags_closed=True, extrusion=None, elevation=0.0, kind="2d"):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    attribs = {}
    if extrusion is not None:
        attribs["extrusion"] = extrusion
    if kind == "2d":
        attribs["elevation"] = (0, 0, elevation)
        pl = msp.add_polyline2d([(x, y) for x, y, *_ in points], close=flags_closed,
                                dxfattribs=attribs)
        for v, p in zip(pl.vertices, points):
            v.dxf.bulge = p[4]
    else:
        pl = msp.add_polyline3d([(x, y, 0) for x, y, *_ in points], close=flags_closed)
    return doc, pl


def record(name, doc, pl, error=None):
    doc.saveas(name)
    if error:
        expected.append(f"{name} error {error}")
        return
    ocs = OCS(pl.dxf.extrusion)
    elevation = pl.dxf.elevation.z
    line = [name, "points"]
    for v in pl.vertices:
        x, y = v.dxf.location.x, v.dxf.location.y
        w = ezdxf.math.Vec3(ocs.to_wcs((x, y, elevation)))
        line += [f"{w.x:.12g}", f"{w.y:.12g}", f"{w.z:.12g}", f"{v.dxf.bulge:.12g}"]
    expected.append(" ".join(line))


# A slot of two half circles in the XY plane, as AutoCAD R12 writes it.
doc, pl = polyline_doc("R12", SLOT)
record("slot_r12.dxf", doc, pl)
# The same in a 2000 file (POLYLINE still allowed there), tilted by an extrusion direction and
# raised by an elevation: the points come out in the arbitrary-axis frame.
doc, pl = polyline_doc("R2000", SLOT, extrusion=(1, 2, 3), elevation=2.5)
record("slot_tilted_r2000.dxf", doc, pl)
# Mirrored drawings carry the extrusion (0, 0, -1).
doc, pl = polyline_doc("R12", SLOT, extrusion=(0, 0, -1))
record("slot_mirrored_r12.dxf", doc, pl)
# Open, 3D and lightweight polylines.
doc, pl = polyline_doc("R12", SLOT, flags_closed=False)
record("open_r12.dxf", doc, pl, "ePolylineMustBeClosed")
doc, pl = polyline_doc("R12", SLOT, kind="3d")
record("polyline3d_r12.dxf", doc, pl, "e3dPolylineOrMeshNotAllowed")
doc = ezdxf.new("R2000")
doc.modelspace().add_lwpolyline([(0, 0, 0), (4, 0, 1), (4, 2, 0), (0, 2, 0)], format="xyb",
                                close=True)
doc.saveas("lwpolyline_r2000.dxf")
expected.append("lwpolyline_r2000.dxf error ePolylineEntityNotFoundInDxfFile")

# Variants of the R12 slot as other programs write it: CR LF line ends, lower-case names.
with open("slot_r12.dxf", "rb") as f:
    text = f.read()
with open("slot_crlf_r12.dxf", "wb") as f:
    f.write(text.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
with open("slot_lowercase_r12.dxf", "wb") as f:
    f.write(text.lower())
slot_line = next(e for e in expected if e.startswith("slot_r12.dxf"))
for variant in ("slot_crlf_r12.dxf", "slot_lowercase_r12.dxf"):
    expected.append(slot_line.replace("slot_r12.dxf", variant, 1))

with open("expected.txt", "w") as f:
    f.write("\n".join(expected) + "\n")
