#!/usr/bin/env python3
"""The facetron program run as a process.

Usage: facetron_program_test.py FACETRON EXAMPLES_DIR

Checks every command, the error messages (model files with their line and column, modeler
failures with their code names, unreadable bodies, unwritable outputs) and the examples, whose
volumes and counts are worked out here independently of the program.
"""
import json
import math
import re
import os
import struct
import subprocess
import sys
import tempfile
import unittest

FACETRON = None
EXAMPLES = None


def run(*args, cwd=None):
    return subprocess.run([FACETRON, *args], cwd=cwd, capture_output=True, text=True, timeout=120)


def polygon_area(radius, n):
    """Area of the regular n-gon inscribed in a circle, as the modeler facets a circle."""
    return 0.5 * n * radius * radius * math.sin(2 * math.pi / n)


def inside_polygon(x, y, radius, n):
    """(x, y) inside the regular n-gon with a corner on the positive x axis."""
    d2 = x * x + y * y
    apothem = radius * math.cos(math.pi / n)
    if d2 <= apothem * apothem:
        return True
    if d2 > radius * radius:
        return False
    for k in range(n):
        phi = (k + 0.5) * 2 * math.pi / n
        if x * math.cos(phi) + y * math.sin(phi) > apothem:
            return False
    return True


def polygon_half_height(y, radius, n):
    """Half the chord at y of the regular n-gon with a corner on the y axis (None: no chord)."""
    apothem = radius * math.cos(math.pi / n)
    best = None
    for k in range(n):
        phi = (k + 0.5) * 2 * math.pi / n  # edge normal, measured from the y axis
        s = math.sin(phi)
        if s > 1e-12:
            h = (apothem - y * math.cos(phi)) / s
            best = h if best is None else min(best, h)
    return best if best is not None and best >= 0 else None


def interval_length(solids, holes):
    """Length of the union of solids minus the union of holes (lists of (lo, hi))."""
    def union(intervals):
        out = []
        for lo, hi in sorted(intervals):
            if out and lo <= out[-1][1]:
                out[-1][1] = max(out[-1][1], hi)
            else:
                out.append([lo, hi])
        return out
    total = 0.0
    for lo, hi in union(solids):
        length = hi - lo
        for hlo, hhi in union(holes):
            length -= max(0.0, min(hi, hhi) - max(lo, hlo))
        total += length
    return total


def manifold_volume():
    """The pipe manifold's volume by columns along z: exact in z, midpoint rule in x and y.

    Away from the branches the columns do not change with x, so those stretches are integrated
    in y alone; the manifold is symmetric in y, so only y >= 0 is summed.
    """
    h = 0.1

    def column(x, y, header_h, flange_h, bore_h):
        solids, holes = [], []
        if header_h is not None:
            solids.append((-header_h, header_h))
        if flange_h is not None and (x <= 12 or x >= 188):
            solids.append((-flange_h, flange_h))
        if bore_h is not None:
            holes.append((-bore_h, bore_h))
        for cx in (60.0, 140.0):
            if abs(x - cx) <= 24:
                if inside_polygon(x - cx, y, 15, 24):
                    solids.append((0.0, 60.0))
                if inside_polygon(x - cx, y, 24, 24):
                    solids.append((52.0, 60.0))
                if inside_polygon(x - cx, y, 11, 24):
                    holes.append((0.0, 61.0))
        return interval_length(solids, holes)

    volume = 0.0
    rows = int(40 / h)
    for j in range(rows):
        y = (j + 0.5) * h
        header_h = polygon_half_height(y, 25, 32)
        flange_h = polygon_half_height(y, 40, 32)
        bore_h = polygon_half_height(y, 20, 32)
        # Stretches without branches: [0, 12], [12, 36], [84, 116], [164, 188], [188, 200].
        plain = column(100.0, y, header_h, None, bore_h)
        flanged = column(6.0, y, header_h, flange_h, bore_h)
        strip = plain * (24 + 32 + 24) + flanged * 24
        for cx in (60.0, 140.0):
            for i in range(int(48 / h)):
                x = cx - 24 + (i + 0.5) * h
                strip += column(x, y, header_h, flange_h, bore_h) * h
        volume += 2 * strip * h
    return volume


# Independent figures for the examples: volume and genus (number of through holes).
def fillet_cut(radius, n):
    """Area between a square corner and its fillet of the given radius, the quarter circle
    faceted as n facets per full circle cut it (n / 4 chords from tangent point to tangent
    point)."""
    k = n // 4
    return radius * radius * (1 - 0.5 * k * math.sin(math.pi / 2 / k))


def bracket_volume():
    # The L profile: two legs, the heel rounded (r 15), the inside corner filled (r 8).
    profile = 100 * 10 + 10 * 70 - fillet_cut(15, 32) + fillet_cut(8, 32)
    rib = (0.5 * 45 * 45 - fillet_cut(8, 32)) * 10  # the gusset's part outside the angle
    return profile * 60 + rib - 4 * polygon_area(6, 32) * 10


def revolution_volume(profile, n):
    """Volume of the profile [(r, z), ...] (r piecewise linear in z, from the axis) turned
    about the axis in n steps: every section is the regular n-gon of circumradius r(z), so the
    volume is (n / 2) sin(2 pi / n) times the integral of r^2 dz."""
    integral = sum((z2 - z1) * (r1 * r1 + r1 * r2 + r2 * r2) / 3
                   for (r1, z1), (r2, z2) in zip(profile, profile[1:]))
    return 0.5 * n * math.sin(2 * math.pi / n) * integral


def pulley_volume():
    rim = [(30, 0), (30, 4), (24, 10), (30, 16), (30, 20)]
    return revolution_volume(rim, 48) - polygon_area(6, 48) * 20


def flange_volume():
    return (polygon_area(60, 64) * 12 + polygon_area(30, 64) * 18 - polygon_area(20, 64) * 30
            - 6 * polygon_area(6, 16) * 12)


EXAMPLES_EXPECTED = {
    # name: (volume function, relative tolerance, genus, box min, box max)
    "bracket": (bracket_volume, 1e-9, 4, [0, 0, 0], [100, 60, 80]),
    # 64 facets put corners of the disc on both axes.
    "flange": (flange_volume, 1e-9, 7, [-60, -60, 0], [60, 60, 30]),
    "manifold": (manifold_volume, 2e-3, 3, None, None),
    "pulley": (pulley_volume, 1e-9, 1, [-30, -30, 0], [30, 30, 20]),
}


def stl_volume(path):
    """Signed volume enclosed by a binary STL's triangles."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<I", data, 80)[0]
    assert len(data) == 84 + 50 * count, "binary STL size does not match its triangle count"
    volume = 0.0
    for t in range(count):
        v = struct.unpack_from("<12f", data, 84 + 50 * t)
        a, b, c = v[3:6], v[6:9], v[9:12]
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                   + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
    return volume


def ascii_stl_volume(path):
    points = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if words and words[0] == "vertex":
                points.append(tuple(float(w) for w in words[1:]))
    volume = 0.0
    for i in range(0, len(points), 3):
        a, b, c = points[i:i + 3]
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                   + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
    return volume


def obj_volume(path):
    vertices, volume = [], 0.0
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "v":
                vertices.append(tuple(float(w) for w in words[1:4]))
            elif words[0] == "f":
                a, b, c = (vertices[int(w) - 1] for w in words[1:4])
                volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                           + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
    return volume


def svg_lengths(path):
    """Total length of the visible and of the hidden straight segments of an SVG drawing."""
    import xml.etree.ElementTree as ET
    ns = {"s": "http://www.w3.org/2000/svg"}
    lengths = {"visible": 0.0, "hidden": 0.0}
    for group in ET.parse(path).getroot().findall("s:g", ns):
        for p in group.findall("s:path", ns):
            words = re.findall(r"[A-Za-z]|-?[0-9.]+(?:e-?[0-9]+)?", p.get("d"))
            assert set(w for w in words if w.isalpha()) <= {"M", "L", "Z"}, p.get("d")
            points, i = [], 0
            while i < len(words):
                if words[i] in ("M", "L"):
                    points.append((float(words[i + 1]), float(words[i + 2])))
                    i += 3
                else:
                    points.append(points[0])
                    i += 1
            lengths[group.get("id")] += sum(math.dist(a, b) for a, b in zip(points, points[1:]))
    return lengths


def ezdxf_read(path, script):
    """Runs script with the DXF file read by ezdxf (the system Python's package) as doc; returns
    what it prints, parsed as JSON."""
    code = "import ezdxf, json, math, sys\ndoc = ezdxf.readfile(sys.argv[1])\n" + script
    r = subprocess.run(["/usr/bin/python3", "-c", code, path], capture_output=True, text=True,
                       timeout=60)
    assert r.returncode == 0, r.stderr
    return json.loads(r.stdout)


DXF_LENGTHS = """
lengths = {"FACETRON_VISIBLE": 0.0, "FACETRON_HIDDEN": 0.0}
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        lengths[e.dxf.layer] += math.dist((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))
    elif e.dxftype() == "POLYLINE":
        pts = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
        assert all(v.dxf.bulge == 0 for v in e.vertices)
        if e.is_closed:
            pts.append(pts[0])
        lengths[e.dxf.layer] += sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))
print(json.dumps({"audit": len(doc.audit().errors), "lengths": lengths}))
"""


class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)
        return self.path(name)

    def ok(self, *args, cwd=None):
        r = run(*args, cwd=cwd)
        self.assertEqual(r.returncode, 0, f"facetron {' '.join(args)}: {r.stderr}")
        return r

    def report(self, *bodies):
        return json.loads(self.ok("report", "--json", *bodies).stdout)

    def build_model(self, name, model):
        model_path = self.write(name + ".json", json.dumps(model))
        out = self.path(name + ".fct")
        self.ok("build", model_path, "-o", out)
        return out

    def box_model(self, corner, size):
        return {"bodies": {"b": {"box": {"corner": corner, "size": size}}}}

    def assert_only_files(self, names):
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(names))


class ExamplesTest(ProgramTest):
    def test_examples_match_independent_figures_and_their_expected_reports(self):
        for name, (volume, tolerance, genus, box_min, box_max) in EXAMPLES_EXPECTED.items():
            with self.subTest(example=name):
                out = self.path(name + ".fct")
                self.ok("build", os.path.join(EXAMPLES, name, name + ".json"), "-o", out)
                r = self.report(out)["bodies"][0]
                self.assertTrue(r["valid"])
                self.assertAlmostEqual(r["volume"] / volume(), 1.0, delta=tolerance)
                # Euler-Poincare: V - E + F = 2 - 2 * genus (bridge edges count as edges).
                self.assertEqual(r["vertices"] - r["halfEdges"] / 2 + r["faces"], 2 - 2 * genus)
                if box_min is not None:
                    for got, want in zip(r["box"]["min"] + r["box"]["max"], box_min + box_max):
                        self.assertAlmostEqual(got, want, places=9)
                with open(os.path.join(EXAMPLES, name, name + ".report.json")) as f:
                    expected = json.load(f)["bodies"][0]
                for key, want in expected.items():
                    if key == "file":
                        continue
                    got = r[key]
                    if isinstance(want, (int, bool)):
                        self.assertEqual(got, want, key)
                    elif isinstance(want, float):
                        self.assertAlmostEqual(got, want, delta=1e-9 * max(1.0, abs(want)))


    def test_readme_shows_the_bracket_model_as_it_is(self):
        with open(os.path.join(EXAMPLES, "..", "README.md")) as f:
            readme = f.read()
        block = readme[readme.index("```json\n") + 8:]
        with open(os.path.join(EXAMPLES, "bracket", "bracket.json")) as f:
            self.assertEqual(json.loads(block[:block.index("```")]), json.load(f))


class CommandsTest(ProgramTest):
    def test_help_on_every_command(self):
        for command in ([], ["build"], ["report"], ["mesh"], ["draw"], ["boolean"], ["section"]):
            with self.subTest(command=command):
                r = self.ok(*command, "--help")
                self.assertIn("Usage", r.stdout)

    def test_usage_errors_exit_2_with_a_hint(self):
        for args in (["--bogus"], ["build"], ["build", "m.json"], ["report"],
                     ["report", "a", "b", "c"], ["boolean", "xor", "a", "b", "-o", "c.fct"],
                     ["frobnicate"], ["section", "a.fct", "--plane", "1,2", "-o", "b.fct"],
                     ["section", "a.fct", "--plane", "1,0,0,x", "-o", "b.fct"],
                     ["mesh", "a.fct", "-o", "a.ply"], ["mesh", "a.fct", "--ascii", "-o", "a.dxf"],
                     ["draw", "a.fct", "-o", "a.png"], ["draw", "a.fct", "--view", "up", "-o", "a.svg"],
                     ["draw", "a.fct", "--view", "0,0,0", "-o", "a.svg"],
                     ["draw", "a.fct", "--view", "top", "--perspective", "1,2,3", "-o", "a.svg"],
                     ["draw", "a.fct", "--hidden", "grey", "-o", "a.svg"], ["draw", "-o", "a.svg"]):
            with self.subTest(args=args):
                r = run(*args, cwd=self.dir)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertTrue(r.stderr.startswith("facetron: "), r.stderr)
                self.assertIn("--help", r.stderr)

    def test_build_report_and_interference(self):
        a = self.build_model("a", self.box_model([0, 0, 0], [2, 3, 4]))
        b = self.build_model("b", self.box_model([1, 1, 1], [2, 2, 2]))
        c = self.build_model("c", self.box_model([2, 0, 0], [1, 1, 1]))
        d = self.build_model("d", self.box_model([5, 5, 5], [1, 1, 1]))
        r = self.report(a)["bodies"][0]
        self.assertEqual((r["vertices"], r["edges"], r["faces"]), (8, 12, 6))
        self.assertAlmostEqual(r["volume"], 24)
        self.assertAlmostEqual(r["area"], 2 * (6 + 8 + 12))
        for got, want in zip(r["centroid"], [1, 1.5, 2]):
            self.assertAlmostEqual(got, want)
        # Moments of inertia of a solid box about the axes through the origin, unit density.
        m = 24
        for got, want in zip(r["moments"], [m * (9 + 16) / 3, m * (4 + 16) / 3, m * (4 + 9) / 3]):
            self.assertAlmostEqual(got, want)
        for got, want in zip(r["products"], [m * 1.5 * 2, m * 1 * 2, m * 1 * 1.5]):
            self.assertAlmostEqual(got, want)
        self.assertEqual(self.report(a, b)["interference"], "interfering")
        self.assertEqual(self.report(a, c)["interference"], "touching")
        self.assertEqual(self.report(a, d)["interference"], "none")
        text = self.ok("report", a, d).stdout
        self.assertIn("interference none", text)
        self.assertIn("valid      yes", text)

    def test_boolean_and_section_round_trip(self):
        a = self.build_model("a", self.box_model([0, 0, 0], [2, 2, 2]))
        b = self.build_model("b", self.box_model([1, 0, 0], [2, 2, 2]))
        for op, volume in (("union", 12), ("difference", 4), ("intersection", 4)):
            with self.subTest(op=op):
                out = self.path(op + ".fct")
                self.ok("boolean", op, a, b, "-o", out)
                r = self.report(out)["bodies"][0]
                self.assertTrue(r["valid"])
                self.assertAlmostEqual(r["volume"], volume)
        out = self.path("cut.fct")
        # Scaled plane equation: 2x - 1 > 0 keeps x > 0.5.
        self.ok("section", a, "--plane", "2,0,0,-1", "-o", out)
        r = self.report(out)["bodies"][0]
        self.assertTrue(r["valid"])
        self.assertAlmostEqual(r["volume"], 6)
        self.assertAlmostEqual(r["box"]["min"][0], 0.5)

    def test_meshes_enclose_the_bodys_volume(self):
        fct = self.path("flange.fct")
        self.ok("build", os.path.join(EXAMPLES, "flange", "flange.json"), "-o", fct)
        volume = self.report(fct)["bodies"][0]["volume"]
        self.ok("mesh", fct, "-o", self.path("f.stl"))
        self.assertAlmostEqual(stl_volume(self.path("f.stl")) / volume, 1, delta=1e-5)
        self.ok("mesh", fct, "--ascii", "-o", self.path("a.stl"))
        self.assertAlmostEqual(ascii_stl_volume(self.path("a.stl")) / volume, 1, delta=1e-12)
        self.ok("mesh", fct, "-o", self.path("f.obj"))
        self.assertAlmostEqual(obj_volume(self.path("f.obj")) / volume, 1, delta=1e-12)

    def test_drawings_of_a_cube_have_the_lengths_its_edges_project_to(self):
        cube = self.build_model("cube", self.box_model([0, 0, 0], [1, 1, 1]))
        # Seen along a body diagonal, 9 edges show and the 3 at the far corner are hidden; each
        # edge projects to sqrt(2/3).
        edge = math.sqrt(2 / 3)
        for hidden, expected_hidden in (("dashed", 3 * edge), ("off", 0.0)):
            with self.subTest(hidden=hidden):
                svg, dxf = self.path(hidden + ".svg"), self.path(hidden + ".dxf")
                self.ok("draw", cube, "--view", "1,1,1", "--hidden", hidden, "-o", svg)
                self.ok("draw", cube, "--view", "1,1,1", "--hidden", hidden, "-o", dxf)
                lengths = svg_lengths(svg)
                self.assertAlmostEqual(lengths["visible"], 9 * edge, places=6)
                self.assertAlmostEqual(lengths["hidden"], expected_hidden, places=6)
                read = ezdxf_read(dxf, DXF_LENGTHS)
                self.assertEqual(read["audit"], 0)
                self.assertAlmostEqual(read["lengths"]["FACETRON_VISIBLE"], 9 * edge, places=6)
                self.assertAlmostEqual(read["lengths"]["FACETRON_HIDDEN"], expected_hidden, places=6)
        for view in ("top", "bottom", "front", "back", "left", "right"):
            with self.subTest(view=view):
                self.ok("draw", cube, "--view", view, "-o", self.path("v.svg"))
                # Straight on, a unit cube is a unit square: the far square hides behind it.
                self.assertAlmostEqual(svg_lengths(self.path("v.svg"))["visible"], 4, places=6)
        self.ok("draw", cube, "--view", "dimetric", "-o", self.path("d.svg"))
        self.ok("draw", cube, "--perspective", "4,3,5", "-o", self.path("p.svg"))
        self.assertGreater(svg_lengths(self.path("p.svg"))["visible"], 0)

    def test_bodies_drawn_together_hide_one_another(self):
        top = self.build_model("top", self.box_model([0, 0, 1], [1, 1, 1]))
        under = self.build_model("under", self.box_model([0.25, 0.25, 0], [0.5, 0.5, 0.5]))
        self.ok("draw", top, under, "--view", "top", "-o", self.path("both.svg"))
        lengths = svg_lengths(self.path("both.svg"))
        self.assertAlmostEqual(lengths["visible"], 4, places=6)
        self.assertAlmostEqual(lengths["hidden"], 2, places=6)
        self.ok("draw", under, "--view", "top", "-o", self.path("under.svg"))
        self.assertAlmostEqual(svg_lengths(self.path("under.svg"))["visible"], 2, places=6)

    def test_drawn_circles_are_arcs_of_the_right_radii(self):
        fct = self.path("flange.fct")
        self.ok("build", os.path.join(EXAMPLES, "flange", "flange.json"), "-o", fct)
        self.ok("draw", fct, "--view", "top", "-o", self.path("top.dxf"))
        read = ezdxf_read(self.path("top.dxf"), """
circles, length = [], 0.0
for e in doc.modelspace():
    if e.dxf.layer != "FACETRON_VISIBLE":
        continue
    if e.dxftype() == "CIRCLE":
        circles.append(round(e.dxf.radius, 6))
        length += 2 * math.pi * e.dxf.radius
    elif e.dxftype() == "ARC":
        sweep = (e.dxf.end_angle - e.dxf.start_angle) % 360
        length += math.radians(sweep) * e.dxf.radius
    elif e.dxftype() in ("LINE", "POLYLINE"):
        if e.dxftype() == "LINE":
            segments = [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y), 0.0)]
        else:
            vs = list(e.vertices)
            ends = vs[1:] + vs[:1] if e.is_closed else vs[1:]
            segments = [((a.dxf.location.x, a.dxf.location.y), (b.dxf.location.x, b.dxf.location.y),
                         a.dxf.bulge) for a, b in zip(vs, ends)]
        for a, b, bulge in segments:
            chord = math.dist(a, b)
            half = 2 * math.atan(abs(bulge))  # half the included angle
            length += chord if bulge == 0 else chord * half / math.sin(half)
print(json.dumps({"circles": sorted(circles), "length": length}))
""")
        # The bolt holes, the bore and the hub are full circles (facet corners lie on them).
        for radius in [6.0] * 6 + [20.0, 30.0]:
            self.assertIn(radius, read["circles"])
            read["circles"].remove(radius)
        self.assertIn(read["circles"], ([], [60.0]))
        # The rim, whichever way it is drawn, lies between the 64-gon and its circle.
        inner = 6 * 2 * math.pi * 6 + 2 * math.pi * 20 + 2 * math.pi * 30
        rim = read["length"] - inner
        self.assertGreaterEqual(rim, 64 * 2 * 60 * math.sin(math.pi / 64) - 1e-6)
        self.assertLessEqual(rim, 2 * math.pi * 60 + 1e-6)

    def test_dxf_mesh_is_read_by_ezdxf_with_the_bodys_triangles(self):
        fct = self.path("bracket.fct")
        self.ok("build", os.path.join(EXAMPLES, "bracket", "bracket.json"), "-o", fct)
        report = self.report(fct)["bodies"][0]
        self.ok("mesh", fct, "-o", self.path("m.dxf"))
        read = ezdxf_read(self.path("m.dxf"), """
faces = [e for e in doc.modelspace() if e.dxftype() == "3DFACE"]
volume = 0.0
for f in faces:
    a, b, c = f.dxf.vtx0, f.dxf.vtx1, f.dxf.vtx2
    volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
               + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
print(json.dumps({"audit": len(doc.audit().errors), "faces": len(faces), "volume": volume}))
""")
        self.assertEqual(read["audit"], 0)
        self.assertEqual(read["faces"], report["triangles"])
        self.assertAlmostEqual(read["volume"] / report["volume"], 1, delta=1e-9)

    def test_no_command_builds_the_example_into_facetron_out(self):
        r = self.ok(cwd=self.dir)
        out = os.path.join(self.dir, "facetron-out")
        self.assertEqual(sorted(os.listdir(out)),
                         ["part-top.dxf", "part.fct", "part.stl", "part.svg"])
        self.assertGreater(svg_lengths(os.path.join(out, "part.svg"))["hidden"], 0)
        self.assertEqual(ezdxf_read(os.path.join(out, "part-top.dxf"), DXF_LENGTHS)["audit"], 0)
        self.assertIn("valid      yes", r.stdout)
        report = self.report(os.path.join(out, "part.fct"))["bodies"][0]
        self.assertAlmostEqual(report["volume"] / bracket_volume(), 1, delta=1e-9)
        self.assertAlmostEqual(stl_volume(os.path.join(out, "part.stl")) / bracket_volume(), 1,
                               delta=1e-5)


def dxf_polyline(vertices, closed=True):
    """A DXF file (R12, entities only) with one 2D POLYLINE of (x, y, bulge) vertices."""
    pairs = [(0, "SECTION"), (2, "ENTITIES"), (0, "POLYLINE"), (8, "0"), (66, 1),
             (70, 1 if closed else 0)]
    for x, y, bulge in vertices:
        pairs += [(0, "VERTEX"), (8, "0"), (10, x), (20, y), (30, 0.0), (42, bulge)]
    pairs += [(0, "SEQEND"), (0, "ENDSEC"), (0, "EOF")]
    return "".join(f"{code:3d}\n{value}\n" for code, value in pairs)


# A slot: the rectangle (0, -1)-(4, 1) with half circles of radius 1 on its short sides, as
# points with arcs given each way the library knows, and as a DXF polyline with bulges.
SLOT_DXF = dxf_polyline([(0, -1, 0), (4, -1, 1), (4, 1, 0), (0, 1, 1)])
SLOT_AREA_16 = 8 + polygon_area(1, 16)  # two half circles of 8 facets each make one 16-gon
SLOT_CORNERS = {
    "bulge": [[0, -1, 0], {"point": [4, -1, 0], "bulge": 1}, [4, 1, 0],
              {"point": [0, 1, 0], "bulge": 1}],
    "arcRadius": [[0, -1, 0], {"point": [4, -1, 0], "arcRadius": 1, "leftCenter": True},
                  [4, 1, 0], {"point": [0, 1, 0], "arcRadius": 1, "leftCenter": True}],
    "circle": [[0, -1, 0],
               {"point": [4, -1, 0], "circle": {"center": [4, 0, 0], "normal": [0, 0, 1],
                                                "radius": 1}},
               [4, 1, 0],
               {"point": [0, 1, 0], "circle": {"center": [0, 0, 0], "normal": [0, 0, 1],
                                               "radius": 1}}],
}
SQUARE = [[0, 0, 0], [2, 0, 0], [2, 2, 0], [0, 2, 0]]


class ProfileNodesTest(ProgramTest):
    def body(self, node, approx=16, files=None):
        """Builds the one-body model of node and returns its report."""
        for name, text in (files or {}).items():
            self.write(name, text)
        out = self.build_model("m", {"approx": approx, "bodies": {"a": node}})
        r = self.report(out)["bodies"][0]
        self.assertTrue(r["valid"])
        return r

    def test_sweeps_have_the_volumes_of_their_formulas(self):
        square_face = {"face": {"points": SQUARE}}
        big_face = {"face": {"points": [[-1, -1, 3], [3, -1, 3], [3, 3, 3], [-1, 3, 3]]}}
        # A plate 40 x 20 with two corners filleted (r 5, 32 facets a circle), 10 thick.
        plate = [[0, 0, 0], {"point": [40, 0, 0], "filletRadius": 5},
                 {"point": [40, 20, 0], "filletRadius": 5}, [0, 20, 0]]
        # A half disc (radius 1, 8 chords) from its diameter on the x axis, and a ring
        # section 2..3 x 0..4 in the x-z plane, turned about the z axis.
        half_disc = [{"point": [-1, 0, 0], "circle": {"center": [0, 0, 0], "normal": [0, 0, -1],
                                                     "radius": 1}}, [1, 0, 0]]
        half_disc_r = [(math.sin(math.pi * j / 8), -math.cos(math.pi * j / 8)) for j in range(9)]
        cases = [
            ("extrusion with fillets",
             {"extrusion": {"points": plate, "extrusion": [0, 0, 10], "approx": 32}},
             (800 - 2 * fillet_cut(5, 32)) * 10),
            ("slanted extrusion", {"extrusion": {"points": SQUARE, "extrusion": [1, 2, 3]}},
             4 * 3),
            ("pyramid", {"pyramid": {"points": SQUARE, "apex": [5, 5, 9]}}, 4 * 9 / 3),
            ("endpointRevolution of a rectangle",
             {"endpointRevolution": {"points": [[0, 0, 0], [3, 0, 0], [3, 0, 4], [0, 0, 4]],
                                     "normal": [0, -1, 0], "angle": 360, "approx": 32}},
             revolution_volume([(3, 0), (3, 4)], 32)),
            ("endpointRevolution of a half disc",
             {"endpointRevolution": {"points": half_disc, "normal": [0, 0, 1], "angle": 360}},
             revolution_volume(half_disc_r, 16)),
            ("half a turn", {"endpointRevolution": {
                "points": [[0, 0, 0], [3, 0, 0], [3, 0, 4], [0, 0, 4]], "normal": [0, -1, 0],
                "angle": 180, "approx": 32}}, revolution_volume([(3, 0), (3, 4)], 32) / 2),
            ("skin of two squares (a frustum)", {"skin": {"profiles": [square_face, big_face]}},
             3 / 3 * (4 + 16 + 8)),
            ("extrusionAlongPath",
             {"extrusionAlongPath": {"startProfile": square_face,
                                     "path": [[1, 1, 0], [1, 1, 5]]}}, 4 * 5),
            ("extrusionAlongPath growing (a frustum)",
             {"extrusionAlongPath": {"startProfile": square_face, "path": [[1, 1, 0], [1, 1, 5]],
                                     "scale": 2}}, 5 / 3 * (4 + 16 + 8)),
            ("extrusion growing (a frustum)",
             {"extrusion": {"points": SQUARE, "extrusion": [0, 0, 5], "scale": 2}},
             5 / 3 * (4 + 16 + 8)),
            ("extrusion growing about a given point",
             {"extrusion": {"points": SQUARE, "extrusion": [0, 0, 5], "scale": 0.5,
                            "fixedPoint": [1, 1, 0]}}, 5 / 3 * (4 + 1 + 2)),
            ("axisRevolution of a ring section",
             {"axisRevolution": {"points": [[2, 0, 0], [3, 0, 0], [3, 0, 4], [2, 0, 4]],
                                 "axis": {"point": [0, 0, 0], "direction": [0, 0, 1]},
                                 "angle": 360, "approx": 32}},
             revolution_volume([(3, 0), (3, 4)], 32) - revolution_volume([(2, 0), (2, 4)], 32)),
            ("axisRevolution, a quarter turn",
             {"axisRevolution": {"points": [[2, 0, 0], [3, 0, 0], [3, 0, 4], [2, 0, 4]],
                                 "axis": {"point": [0, 0, 0], "direction": [0, 0, 1]},
                                 "angle": 90, "approx": 32}},
             (revolution_volume([(3, 0), (3, 4)], 32)
              - revolution_volume([(2, 0), (2, 4)], 32)) / 4),
            ("extrusionAlongPath into an end profile (a frustum)",
             {"extrusionAlongPath": {"startProfile": square_face, "endProfile": big_face,
                                     "path": [[1, 1, 0], [1, 1, 3]]}}, 3 / 3 * (4 + 16 + 8)),
            ("extrusionAlongPath round a filleted corner",
             {"extrusionAlongPath": {"startProfile": {"face": {"points": [[-1, -1, 0], [1, -1, 0],
                                                                          [1, 1, 0], [-1, 1, 0]]}},
                                     "path": [[0, 0, 0], {"point": [0, 0, 10], "filletRadius": 4},
                                              [10, 0, 10]], "approx": 32}},
             None),
        ]
        for name, node, volume in cases:
            with self.subTest(node=name):
                r = self.body(node)
                if volume is not None:
                    self.assertAlmostEqual(r["volume"] / volume, 1.0, delta=1e-9)
                else:
                    # A square bar bent round a quarter circle: straight lengths 6 + 6, and a
                    # bend whose volume by Pappus lies between those of its chords' radii.
                    bend = 4 * math.pi / 2 * 4
                    self.assertLess(abs(r["volume"] - (4 * 12 + bend)), 0.05 * bend)

    def test_arcs_given_every_way_and_from_a_dxf_file_make_the_same_slot(self):
        for way, corners in SLOT_CORNERS.items():
            with self.subTest(way=way):
                r = self.body({"extrusion": {"points": corners, "extrusion": [0, 0, 2]}})
                self.assertAlmostEqual(r["volume"], SLOT_AREA_16 * 2, delta=1e-9)
        # The file is found beside the model wherever the program runs.
        self.write("slot.dxf", SLOT_DXF)
        model = self.write("m.json", json.dumps(
            {"approx": 16, "bodies": {"a": {"extrusion": {"dxf": "slot.dxf",
                                                        "extrusion": [0, 0, 2]}}}}))
        elsewhere = tempfile.TemporaryDirectory()
        self.addCleanup(elsewhere.cleanup)
        self.ok("build", model, "-o", self.path("m.fct"), cwd=elsewhere.name)
        self.assertAlmostEqual(self.report(self.path("m.fct"))["bodies"][0]["volume"],
                               SLOT_AREA_16 * 2, delta=1e-9)

    def test_reducer_is_the_convex_hull_of_its_rectangle_and_circle(self):
        r = self.body({"rectangleToCircleReducer": {
            "corner": [0, 0, 0], "sizes": [4, 2],
            "topCircle": {"center": [2, 1, 5], "normal": [0, 0, 1], "radius": 1}}}, approx=32)
        circle = [[2 + math.cos(2 * math.pi * k / 32), 1 + math.sin(2 * math.pi * k / 32), 5]
                  for k in range(32)]
        hull = self.body({"convexHull": {"points": [[0, 0, 0], [4, 0, 0], [4, 2, 0], [0, 2, 0]]
                                         + circle}})
        self.assertAlmostEqual(r["volume"], hull["volume"], delta=1e-9)
        # A frustum-like transition lies between the prism on the circle and that on the
        # rectangle.
        self.assertTrue(polygon_area(1, 32) * 5 < r["volume"] < 8 * 5)

    def test_skin_through_a_morphing_map_joins_a_triangle_to_a_square(self):
        triangle = {"face": {"points": [[0, 0, 0], [2, 0, 0], [2, 2, 0]]}}
        square = {"face": {"points": [[0, 0, 1], [2, 0, 1], [2, 2, 1], [0, 2, 1]]}}
        r = self.body({"skin": {"profiles": [triangle, square], "splitIfNotPlanar": True,
                                "maps": [[[0, 0, 0], [1, 1, 0], [2, 2, 0], [2, 3, 0]]]}})
        # Every vertex lies in z = 0 or z = 1: a prismatoid, whose volume is
        # (A0 + 4 M + A1) / 6 with M the middle section, the polygon of the side edges'
        # midpoints. The last side is not planar and is split along one diagonal or the other.
        def shoelace(p):
            return 0.5 * abs(sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(p, p[1:] + p[:1])))
        volumes = [(2 + 4 * shoelace([(0, 0), (2, 0), (2, 2), (1, 2), diagonal]) + 4) / 6
                   for diagonal in ((1, 1), (0, 1))]
        self.assertTrue(any(abs(r["volume"] - v) < 1e-9 for v in volumes), (r["volume"], volumes))


class FailuresTest(ProgramTest):
    def fails(self, *args, message):
        r = run(*args)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(r.stdout, "")
        self.assertTrue(r.stderr.startswith("facetron: "), r.stderr)
        self.assertIn(message, r.stderr)
        self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
        return r

    def test_malformed_models_name_line_and_column(self):
        # Each model marks with "@" the place its error must be reported at.
        deep = '{"bodies": {"a": ' + '{"translate": {"body": ' * 127 + '@{"translate": {"body": ' * 1
        cases = [
            ('{"bodies": {\n  "a": {"box": {"corner": [0,0,0] @"size": [1,1,1]}}}}', "syntax error"),
            ('{"bodies": {"a": {"box": {"corner": [0,0,0], "size": [1,1,1]}}}@', "syntax error"),
            ('@', "syntax error"),
            ('{"bodies": {"a": {"box": {"corner": [0,0,0], "size": [1,1,1]}},\n'
             '             @"a": {"box": {"corner": [0,0,0], "size": [1,1,1]}}}}',
             'the key "a" appears twice in one object'),
            ('{"bodies": {"a": {"box": {"corner": [0,0,0],\n  @"sise": [1,1,1]}}}}',
             'unknown key "sise" in a box (known keys: corner, size)'),
            ('{"bodies": {"a": {@"cube": {}}}}', 'unknown kind of body "cube"'),
            ('{@"bodys": {}}', 'unknown key "bodys" in a model'),
            ('{"bodies": {"a": {"box": {"corner": [0,0,0], "size": [1,@"1",1]}}}}',
             'expected a number, found a string'),
            ('{"bodies": {"a": {"box": {"corner": @[0,0], "size": [1,1,1]}}}}',
             'expected three coordinates [x, y, z], found an array'),
            ('{"bodies": {"a": {"sphere": {"center": [0,0,0], "radius": 1, "approx": @4.5}}}}',
             'expected a whole number, found a number'),
            ('{"approx": @100000, "bodies": {"a": {"sphere": {"center": [0,0,0], "radius": 1}}}}',
             'at most 1000 facets around a circle'),
            ('{"bodies": {"a": {"sphere": @{"center": [0,0,0], "radius": 1}}}}',
             'missing key "approx"'),
            ('{"bodies": {"a": {"box": @{"corner": [0,0,0]}}}}', 'missing key "size"'),
            ('{"bodies": {"a": {"union": ["b", @"c"]},\n "b": {"box": {"corner": [0,0,0], "size": [1,1,1]}}},\n'
             ' "output": "a"}', 'there is no body named "c"'),
            ('{"bodies": {"a": {"union": ["b", "b"]},\n'
             ' "b": {"translate": {"body": @"a", "vector": [1,0,0]}}}, "output": "a"}',
             'body "a" depends on itself (a -> b -> a)'),
            ('{"bodies": {"a": @"a"}}', 'body "a" depends on itself (a -> a)'),
            ('@{"bodies": {"a": {"box": {"corner": [0,0,0], "size": [1,1,1]}},\n'
             ' "b": {"box": {"corner": [0,0,0], "size": [1,1,1]}}}}',
             'a model of several bodies must name its "output" body'),
            ('{"bodies": {"a": {"box": {"corner": [0,0,0], "size": [1,1,1]}}}, "output": @"z"}',
             'there is no body named "z"'),
            ('{"bodies": {"a": {"union": @["a1"]}}}', 'a union needs at least two bodies'),
            ('{"bodies": {"a": {"box": {"corner": [0,0,0], "size": [1,1,1]}}}, '
             '"output": {"box": {"corner": [0,0,0], "size": [1,1,1]}, @"sphere": {}}}',
             'a body is made one way, but this one is both a box and a sphere'),
            ('{"bodies": {"a": @5}}', 'expected the name of a body or a body, found a number'),
            ('@[1, 2]', 'a model must be an object, not an array'),
            ('{"bodies": {"a": {"box": {"corner": [0,0,@1e999], "size": [1,1,1]}}}}',
             "number overflow"),
            ('{"bodies": @{}}', 'a model needs at least one body'),
            ('{"bodies": {"a": {"rotate": {"body": {"box": {"corner": [0,0,0], "size": [1,1,1]}},\n'
             '  "axis": {"point": [0,0,0], "direction": [0,0,1]}, @"angel": 5}}}}',
             'unknown key "angel" in a rotate'),
            (deep, 'values are nested too deeply'),
            # Profiles and sweeps.
            ('{"bodies": {"a": {"extrusion": @{"points": [[0,0,0],[1,0,0],[0,1,0]]}}}}',
             'missing key "extrusion"'),
            ('{"bodies": {"a": {"extrusion": @{"extrusion": [0,0,1]}}}}',
             'a profile needs "points" or "dxf"'),
            ('{"bodies": {"a": {"face": {"points": [[0,0,0],[1,0,0],[0,1,0]], @"dxf": "p.dxf"}}}}',
             'a profile is given by either "points" or "dxf", not both'),
            ('{"bodies": {"a": {"face": {"dxf": "p.dxf", @"normal": [0,0,1]}}}}',
             'a profile read from a DXF file takes its normal from the file'),
            ('{"bodies": {"a": {"face": {"dxf": @["p.dxf"]}}}}',
             'expected the name of a DXF file, found an array'),
            ('{"bodies": {"a": {"face": {"points": @{"point": [0,0,0]}}}}}',
             'expected a list of corners, found an object'),
            ('{"bodies": {"a": {"face": {"points": [[0,0,0],@5,[0,1,0]]}}}}',
             'expected a point or a corner object, found a number'),
            ('{"bodies": {"a": {"face": {"points": [[0,0,0],\n {"point": [1,0,0], @"fillet": 1}, [0,1,0]]}}}}',
             'unknown key "fillet" in a corner (known keys: point, filletRadius, bulge'),
            ('{"approx": 8, "bodies": {"a": {"face": {"points": [[0,0,0],\n'
             ' {"point": [1,0,0], "filletRadius": @"1"}, [0,1,0]]}}}}',
             'expected a number, found a string'),
            ('{"approx": 8, "bodies": {"a": {"face": {"points": [[0,0,0],\n'
             ' {"point": [1,0,0], "filletRadius": 1, @"bulge": 0.5}, [0,1,0]]}}}}',
             'a corner takes one of filletRadius, bulge, arcRadius, circle, but this one has'
             ' "filletRadius" and "bulge"'),
            ('{"approx": 8, "bodies": {"a": {"face": {"points": [[0,0,0],\n'
             ' {"point": [1,0,0], "bulge": 1, @"leftCenter": true}, [0,1,0]]}}}}',
             '"leftCenter" goes with "arcRadius"'),
            ('{"approx": 8, "bodies": {"a": {"face": {"points": [[0,0,0],\n'
             ' @{"point": [1,0,0], "arcRadius": 1}, [0,1,0]]}}}}',
             'missing key "leftCenter"'),
            ('{"bodies": {"a": {"face": {"points": [[0,0,0],\n'
             ' {"point": [1,0,0], @"approx": 8}, [0,1,0]]}}}}',
             '"approx" goes with an arc or a fillet'),
            ('{"bodies": {"a": {"face": @{"points": [[0,0,0],\n'
             ' {"point": [1,0,0], "filletRadius": 0.1}, [0,1,0]]}}}}',
             'missing key "approx" (or a model-wide "approx")'),
            ('{"approx": 8, "bodies": {"a": {"face": {"points": [[0,0,0],\n'
             ' {"point": [1,0,0], @"filletRadius": -1}, [0,1,0]]}}}}',
             'filletRadius failed: eFilletRadiusMustBePositive'),
            ('{"bodies": {"a": {"face": {"points": [[0,0,0],\n'
             ' {"point": [1,0,0], "bulge": 1, "approx": @3000}, [0,1,0]]}}}}',
             'at most 1000 facets around a circle'),
            ('{"bodies": {"a": {"face": {"points": [[0,0,0],\n'
             ' {"point": [1,0,0], "circle": @{"center": [0,0,0], "radius": 1}}, [0,1,0]]}}}}',
             'missing key "normal"'),
            ('{"bodies": {"a": {"axisRevolution": @{"points": [[2,0,0],[3,0,0],[3,0,4]],\n'
             ' "angle": 90, "approx": 8}}}}', 'missing key "axis"'),
            ('{"bodies": {"a": {"extrusion": {"points": [[2,0,0],[3,0,0],[3,0,4]],\n'
             ' "extrusion": [0,1,0], "scale": @"2"}}}}', 'expected a number, found a string'),
            ('{"bodies": {"a": {"skin": {"profiles": @"b"}}}}',
             'expected a list of profile bodies, found a string'),
            ('{"bodies": {"a": {"skin": {"profiles": ["b", "b"], "closed": @1}},\n'
             ' "b": {"face": {"points": [[0,0,0],[1,0,0],[0,1,0]]}}}, "output": "a"}',
             'expected true or false, found a number'),
            ('{"bodies": {"a": {"skin": {"profiles": ["b", "b"], "maps": @[null, null]}},\n'
             ' "b": {"face": {"points": [[0,0,0],[1,0,0],[0,1,0]]}}}, "output": "a"}',
             'a skin of 2 profiles takes 1 morphing maps (one per joint, null for vertex to'
             ' vertex), not 2'),
            ('{"bodies": {"a": {"skin": {"profiles": ["b", "b"], "maps": [[@[0, 1]]]}},\n'
             ' "b": {"face": {"points": [[0,0,0],[1,0,0],[0,1,0]]}}}, "output": "a"}',
             'expected an entry [from, to, flags], found an array'),
            ('{"bodies": {"a": {"skin": {"profiles": ["b", "b"], "maps": [[@[0, -1, 0]]]}},\n'
             ' "b": {"face": {"points": [[0,0,0],[1,0,0],[0,1,0]]}}}, "output": "a"}',
             'morphing map entry failed: eNegativeIndexInMorphingMap'),
            ('{"bodies": {"a": {"extrusionAlongPath": @{"path": [[0,0,0],[0,0,1]]}}}}',
             'missing key "startProfile"'),
            ('{"bodies": {"a": {"extrusionAlongPath": {"startProfile": "a", "path": [@0,0,1]}}}}',
             'expected a point or a corner object, found a number'),
            ('{"bodies": {"a": {"rectangleToCircleReducer": {"corner": [0,0,0], "sizes": @[1],\n'
             ' "topCircle": {"center": [0,0,1], "normal": [0,0,1], "radius": 1}, "approx": 8}}}}',
             'expected two sizes [x, y], found an array'),
        ]
        valid = '{"bodies": {"a": {"box": {"corner": [0,0,0], "size": [1,1,1]}}}}'
        self.ok("build", self.write("m.json", valid), "-o", self.path("m.fct"))
        os.remove(self.path("m.fct"))
        for marked, message in cases:
            with self.subTest(model=marked[:70]):
                at = marked.index("@")
                text = marked.replace("@", "", 1)
                line = marked.count("\n", 0, at) + 1
                column = at - (marked.rfind("\n", 0, at) + 1) + 1
                model = self.write("m.json", text)
                out = self.path("m.fct")
                self.fails("build", model, "-o", out,
                           message=f"{model}:{line}:{column}: {message}")
                self.assertFalse(os.path.exists(out))
        self.assert_only_files(["m.json"])

    def test_modeler_failures_name_their_codes(self):
        cases = [
            ({"bodies": {"a": {"sphere": {"center": [0, 0, 0], "radius": 0, "approx": 8}}}},
             '1:19: sphere failed: eRadiusMustBePositive'),
            ({"bodies": {"a": {"box": {"corner": [0, 0, 0], "size": [1, 0, 1]}}}},
             '1:19: box failed: eBoxSizesMustNotBeZero'),
            ({"bodies": {"a": {"section": {"body": {"box": {"corner": [0, 0, 0], "size": [1, 1, 1]}},
                                          "plane": {"normal": [0, 0, 0], "d": 1}}}}},
             '1:19: section failed: eBadPlane'),
            ({"bodies": {"a": {"convexHull": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]}}}},
             '1:19: convexHull failed: eAtLeast4NonCoplanarPointsRequired'),
            # Profiles that make no body: crossed, flat against the sweep, a fillet too large for
            # its corner, an apex in the plane, a path along the profile.
            ({"bodies": {"a": {"extrusion": {"points": [[0, 0, 0], [2, 0, 0], [0, 2, 0], [2, 2, 0]],
                                             "extrusion": [0, 0, 1]}}}},
             '1:19: extrusion failed: eBadNormal'),
            ({"bodies": {"a": {"extrusion": {"points": [[0, 0, 0], [2, 0, 0], [0, 2, 0]],
                                             "extrusion": [1, 0, 0]}}}},
             '1:19: extrusion failed: eExtrusionVectorMustNotBeParallelToPolygon'),
            ({"approx": 16, "bodies": {"a": {"extrusion": {
                "points": [[0, 0, 0], [2, 0, 0], {"point": [2, 2, 0], "filletRadius": 5}, [0, 2, 0]],
                "extrusion": [0, 0, 1]}}}},
             '1:33: extrusion failed: eCannotCreateFillet'),
            ({"bodies": {"a": {"face": {"points": [[0, 0, 0], [2, 0, 0], [0, 2, 0], [2, 2, 0]]}}}},
             '1:19: face failed: eBadNormal'),
            ({"approx": 16, "bodies": {"a": {"face": {
                "points": [[0, 0, 0], [2, 0, 0], {"point": [2, 2, 0], "filletRadius": 5}, [0, 2, 0]]}}}},
             '1:33: face failed: eCannotCreateFillet'),
            ({"bodies": {"a": {"axisRevolution": {
                "points": [[0, 0, 0], [3, 0, 0], [3, 0, 4], [0, 0, 4]],
                "axis": {"point": [0, 0, 0], "direction": [0, 0, 1]}, "angle": 360, "approx": 16}}}},
             '1:19: axisRevolution failed: eAxisOfRevolutionIntersectsPolygon'),
            ({"bodies": {"a": {"extrusion": {"points": [[0, 0, 0], [2, 0, 0], [2, 2, 0], [0, 2, 0]],
                                             "extrusion": [0, 0, 1], "scale": 2,
                                             "fixedPoint": [0, 0, 1]}}}},
             '1:19: extrusion failed: eFixedPointMustLieInPolygonPlane'),
            ({"bodies": {"a": {"pyramid": {"points": [[0, 0, 0], [2, 0, 0], [0, 2, 0]],
                                           "apex": [1, 1, 0]}}}},
             '1:19: pyramid failed: eApexMustNotLieInPolygon'),
            ({"bodies": {"a": {"extrusionAlongPath": {
                "startProfile": {"face": {"points": [[0, 0, 0], [2, 0, 0], [0, 2, 0]]}},
                "path": [[0, 0, 0], [3, 0, 0]]}}}},
             '1:19: extrusionAlongPath failed: eStartProfileIsParallelWithFirstPathSegment'),
            ({"approx": 16, "bodies": {"a": {"endpointRevolution": {
                "points": [[0, 0, 0], [3, 0, 0], [3, 0, 4], [0, 0, 4]], "angle": 0}}}},
             '1:33: endpointRevolution failed: eAngleMustNotBeZero'),
            ({"bodies": {"a": {"rectangleToCircleReducer": {
                "corner": [0, 0, 0], "sizes": [2, 2], "approx": 8,
                "topCircle": {"center": [1, 1, -1], "normal": [0, 0, 1], "radius": 1}}}}},
             '1:19: rectangleToCircleReducer failed: eTopCircleMustLieAboveBaseRectangle'),
        ]
        for model, expected in cases:
            with self.subTest(expected=expected):
                path = self.write("m.json", json.dumps(model))
                self.fails("build", path, "-o", self.path("m.fct"), message=path + ":" + expected)
        a = self.build_model("a", self.box_model([0, 0, 0], [1, 1, 1]))
        self.fails("section", a, "--plane", "0,0,0,1", "-o", self.path("s.fct"),
                   message="section of " + a + " failed: eBadPlane")
        self.assertFalse(os.path.exists(self.path("s.fct")))

    def test_bad_dxf_profiles_name_their_file(self):
        self.write("open.dxf", dxf_polyline([(0, 0, 0), (1, 0, 0), (0, 1, 0)], closed=False))
        self.write("text.dxf", "hello, world\n")
        self.write("cut.dxf", SLOT_DXF[:len(SLOT_DXF) // 2])
        os.mkdir(self.path("folder.dxf"))
        cases = [
            ("missing.dxf", "No such file or directory"),
            ("folder.dxf", "not a regular file"),
            ("open.dxf", "ePolylineMustBeClosed"),
            ("text.dxf", "eEntitiesSectionNotFoundInDxfFile"),
            ("cut.dxf", "eBadDxfFile"),
        ]
        for name, problem in cases:
            with self.subTest(file=name):
                model = self.write("m.json", '{"approx": 16, "bodies": {"a": {"extrusion":\n'
                                   f' {{"dxf": "{name}", "extrusion": [0, 0, 1]}}}}}}}}')
                self.fails("build", model, "-o", self.path("m.fct"),
                           message=f"{model}:2:10: cannot read a profile from "
                                   f"{self.path(name)}: {problem}")
                self.assertFalse(os.path.exists(self.path("m.fct")))

    def test_bad_body_files_give_their_read_error(self):
        good = self.build_model("a", self.box_model([0, 0, 0], [1, 1, 1]))
        with open(good, "rb") as f:
            data = f.read()
        cases = [
            ("missing.fct", None, "cannot read {}: No such file or directory"),
            ("text.fct", b"hello, world", "cannot read {}: eIncorrectFile"),
            ("empty.fct", b"", "cannot read {}: eFileReadError"),
            ("cut.fct", data[:len(data) // 2], "cannot read {}: eFileReadError"),
            ("newer.fct", data[:8] + struct.pack("<i", 5000) + data[12:],
             "cannot read {}: eFileIsNewerThanCurrentVersionOfModeler"),
        ]
        for name, content, message in cases:
            with self.subTest(file=name):
                path = self.path(name)
                if content is not None:
                    with open(path, "wb") as f:
                        f.write(content)
                # Every command reads bodies the same way; all of them are tried on one case.
                commands = [["report", path]]
                if name == "cut.fct":
                    commands += [["mesh", path, "-o", self.path("x.stl")],
                                 ["draw", good, path, "-o", self.path("x.svg")],
                                 ["boolean", "union", good, path, "-o", self.path("x.fct")],
                                 ["section", path, "--plane", "1,0,0,0", "-o", self.path("x.fct")]]
                for args in commands:
                    self.fails(*args, message=message.format(path))
                self.assertFalse(os.path.exists(self.path("x.stl")))
                self.assertFalse(os.path.exists(self.path("x.svg")))
                self.assertFalse(os.path.exists(self.path("x.fct")))
        self.fails("build", self.path("nothing.json"), "-o", self.path("x.fct"),
                   message="cannot read " + self.path("nothing.json"))

    def test_unwritable_output_leaves_no_file(self):
        model = self.write("m.json", json.dumps(self.box_model([0, 0, 0], [1, 1, 1])))
        good = self.build_model("a", self.box_model([0, 0, 0], [1, 1, 1]))
        os.mkdir(self.path("taken.fct"))
        os.mkdir(self.path("taken.stl"))
        before = sorted(os.listdir(self.dir))
        for args, target in ((["build", model, "-o"], "no/such/folder/x.fct"),
                             (["build", model, "-o"], "taken.fct"),
                             (["mesh", good, "-o"], "taken.stl"),
                             (["mesh", good, "-o"], "no/such/folder/x.stl"),
                             (["mesh", good, "-o"], "no/such/folder/x.dxf"),
                             (["draw", good, "-o"], "no/such/folder/x.svg"),
                             (["draw", good, "-o"], "a.fct/x.dxf"),
                             (["section", good, "--plane", "1,0,0,-0.5", "-o"], "taken.fct")):
            with self.subTest(target=target):
                self.fails(*args, self.path(target),
                           message="cannot write " + self.path(target) + ": ")
                self.assertEqual(sorted(os.listdir(self.dir)), before)


if __name__ == "__main__":
    FACETRON = os.path.abspath(sys.argv[1])
    EXAMPLES = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]], verbosity=2)
