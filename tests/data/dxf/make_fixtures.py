#!/usr/bin/env python3
"""Writes the drawing-exchange fixtures of the loader tests with ezdxf, a program independent of
the loader. The tests check the loaded entities against the coordinates written here, so keep
both in step. Run from anywhere: python3 make_fixtures.py [output folder]."""

import math
import os
import sys

import ezdxf


def entities_drawing(version):
    doc = ezdxf.new(version)
    doc.layers.new("WALLS")
    doc.layers.new("FROZEN").freeze()
    doc.layers.new("OFF").off()
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"layer": "WALLS", "thickness": 2.5})
    msp.add_circle((1, 2, 3), 4, dxfattribs={"layer": "FROZEN"})
    # An arc in a tilted plane: its centre is given in the plane's own coordinate system.
    msp.add_arc((5, 0, 1), 2, 0, 90, dxfattribs={"layer": "OFF", "extrusion": (0, -1, 0)})
    msp.add_point((7, 8, 9))
    if version != "R12":
        msp.add_ellipse((0, 0, 0), major_axis=(3, 0, 0), ratio=0.5, start_param=0,
                        end_param=math.pi)
        msp.add_open_spline([(0, 0, 0), (1, 2, 0), (3, 2, 0), (4, 0, 0)], degree=3)
        msp.add_lwpolyline([(0, 0, 0, 0, 1), (2, 0, 0, 0, 0), (2, 2, 0, 0, 0)], format="xyseb",
                           close=True, dxfattribs={"elevation": 1.5})
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)], close=False)
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)], close=True)
    face = msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    face.dxf.invisible = 2 | 8
    mesh = msp.add_polymesh(size=(2, 3))
    for m in range(2):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, m * n))
    pface = msp.add_polyface()
    pface.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    pface.append_face([(1, 0, 0), (2, 0, 0), (1, 1, 0)])
    return doc


def blocks_drawing():
    doc = ezdxf.new("R2010")
    inner = doc.blocks.new("INNER", base_point=(1, 0, 0))
    inner.add_line((1, 0, 0), (2, 0, 0))
    outer = doc.blocks.new("OUTER")
    outer.add_blockref("INNER", (10, 0, 0), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2})
    outer.add_circle((0, 0, 0), 1)
    msp = doc.modelspace()
    msp.add_blockref("OUTER", (100, 0, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("INNER", (0, 0, 0), dxfattribs={"xscale": 3, "yscale": 1})
    return doc


def skipped_drawing():
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0))
    msp.add_text("hello")
    msp.add_mtext("world")
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])
    msp.add_linear_dim(base=(0, 2), p1=(0, 0), p2=(3, 0)).render()
    for kind in ("add_3dsolid", "add_body", "add_region"):
        getattr(msp, kind)()
    return doc


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for version in ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"):
        entities_drawing(version).saveas(os.path.join(out, f"entities_{version}.dxf"))
    blocks_drawing().saveas(os.path.join(out, "blocks.dxf"))
    skipped_drawing().saveas(os.path.join(out, "skipped.dxf"))


if __name__ == "__main__":
    main()
