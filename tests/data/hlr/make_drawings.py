#!/usr/bin/python3
"""Writes the drawings the hidden-line service's tests read, with ezdxf (another program than
ours). Run from this folder: python3 make_drawings.py"""

import ezdxf


def cube_faces(layout, lo, hi, dxfattribs=None):
    def p(x, y, z):
        return (hi[0] if x else lo[0], hi[1] if y else lo[1], hi[2] if z else lo[2])

    quads = [
        (p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)),
        (p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)),
        (p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)),
        (p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)),
        (p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)),
        (p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)),
    ]
    for q in quads:
        layout.add_3dface(q, dxfattribs=dxfattribs or {})


def new():
    return ezdxf.new("R2000")


def cube():
    doc = new()
    cube_faces(doc.modelspace(), (0, 0, 0), (10, 10, 10))
    doc.saveas("cube_3dfaces.dxf")


def polyface():
    # An L-shaped part: a 20 x 10 x 10 box with a 10 x 10 x 5 notch cut from its top, as one
    # polyface mesh of outward-turned faces (two of them quadrilaterals split in triangles).
    doc = new()
    mesh = doc.modelspace().add_polyface()
    outline = [(0, 0), (20, 0), (20, 5), (10, 5), (10, 10), (0, 10)]  # in the XZ plane
    back = 10.0
    front_pts = [(x, 0.0, z) for x, z in outline]
    back_pts = [(x, back, z) for x, z in outline]
    mesh.append_face([front_pts[0], front_pts[1], front_pts[2], front_pts[3]])
    mesh.append_face([front_pts[0], front_pts[3], front_pts[4], front_pts[5]])
    mesh.append_face([back_pts[0], back_pts[5], back_pts[4], back_pts[3]])
    mesh.append_face([back_pts[0], back_pts[3], back_pts[2], back_pts[1]])
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        mesh.append_face([front_pts[i], back_pts[i], back_pts[j], front_pts[j]])
    mesh.optimize()
    doc.saveas("polyface_part.dxf")


def blocks():
    doc = new()
    box = doc.blocks.new("BOX")
    cube_faces(box, (0, 0, 0), (4, 4, 4))
    pair = doc.blocks.new("PAIR")
    pair.add_blockref("BOX", (0, 0, 0))
    msp = doc.modelspace()
    msp.add_blockref("BOX", (0, 0, 0))
    msp.add_blockref("BOX", (10, 0, 0))
    msp.add_blockref("PAIR", (0, 10, 0))
    doc.saveas("blocks.dxf")


def circle_hides_line():
    doc = new()
    msp = doc.modelspace()
    # A tube of radius 5 and height 10 around the Z axis, and a line behind it (seen from +X).
    msp.add_circle((0, 0, 0), 5, dxfattribs={"thickness": 10})
    msp.add_line((-20, -2, 5), (-20, 2, 5))
    doc.saveas("circle_hides_line.dxf")


def far_away():
    doc = new()
    cube_faces(doc.modelspace(), (200000, 200000, 0), (200010, 200010, 10))
    doc.saveas("far_away.dxf")


def layers():
    doc = new()
    doc.layers.new("FROZEN").freeze()
    doc.layers.new("OFF").off()
    msp = doc.modelspace()
    cube_faces(msp, (0, 0, 0), (10, 10, 10))
    msp.add_line((20, 0, 0), (30, 0, 0), dxfattribs={"layer": "FROZEN"})
    msp.add_line((20, 5, 0), (30, 5, 0), dxfattribs={"layer": "OFF"})
    msp.add_line((20, 10, 0), (30, 10, 0))
    doc.saveas("layers.dxf")


def points():
    doc = new()
    msp = doc.modelspace()
    cube_faces(msp, (0, 0, 0), (10, 10, 10))
    msp.add_point((5, 5, 20))   # above the cube: seen from above, visible
    msp.add_point((5, 5, -20))  # below it: hidden
    doc.saveas("points.dxf")


def scene():
    # A small part drawing for people: a base plate, a post, a tube and an L-shaped bracket.
    doc = new()
    msp = doc.modelspace()
    cube_faces(msp, (0, 0, 0), (60, 40, 5))
    cube_faces(msp, (5, 5, 5), (15, 15, 35))
    msp.add_circle((40, 20, 5), 8, dxfattribs={"thickness": 20})
    msp.add_circle((40, 20, 25), 8)
    mesh = msp.add_polyface()
    outline = [(20, 5), (35, 5), (35, 10), (25, 10), (25, 25), (20, 25)]
    y0, y1 = 28.0, 36.0
    f = [(x, y0, z) for x, z in outline]
    b = [(x, y1, z) for x, z in outline]
    mesh.append_face([f[0], f[1], f[2], f[3]])
    mesh.append_face([f[0], f[3], f[4], f[5]])
    mesh.append_face([b[0], b[5], b[4], b[3]])
    mesh.append_face([b[0], b[3], b[2], b[1]])
    for i in range(len(outline)):
        j = (i + 1) % len(outline)
        mesh.append_face([f[i], b[i], b[j], f[j]])
    mesh.optimize()
    doc.saveas("scene.dxf")


if __name__ == "__main__":
    cube()
    polyface()
    blocks()
    circle_hides_line()
    far_away()
    layers()
    points()
    scene()
