// Side by side: our hidden-line display and OpenCASCADE's polygonal hidden-line algorithm
// (HLRBRep_PolyAlgo) on the same planar facets, sewn into shells, isometric view. Our side draws
// every facet edge (showApproxEdges), as OpenCASCADE does for sewn planar faces. Prints, per
// scene, the edges, both times (the hidden-line computation and the extraction of the lines;
// building and meshing the shapes is not timed) and both visible line lengths.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "modeler/display/HiddenLineDrawingImprove.h"
#include "modeler/display/OutputPolylineCallback.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

using namespace Facetron;

namespace {

// Collects the summed length of the visible polylines that hideDisplay reports, measured in x and
// y only, so z never adds to the total; hidden polylines return at once.
class VisibleLength : public OutputPolylineCallback {
public:
    void outputPolyline(Edge* const*, const Point3d* p, const double*, int count, bool closed,
                        bool visible) override {
        if (!visible) {
            return;
        }
        // An open polyline of count points gives count - 1 segments; a closed one adds a last
        // segment back to the start through the modulo. With count 4, closed joins p[3] to p[0]
        // for 4 segments, open stops at 3. An open polyline of fewer than two points adds nothing.
        for (int i = 0; i + (closed ? 0 : 1) < count; ++i) {
            const Point3d& a = p[i];
            const Point3d& b = p[(i + 1) % count];
            length += std::hypot(b.x - a.x, b.y - a.y);
        }
    }
    // Arcs add nothing, so the length covers polyline output only.
    void outputArc(Edge*, const Point3d&, double, double, double, bool) override {}
    double length = 0.0;
};

// Bodies are linked by pointers into this vector once chain runs, so nothing may be added to it
// afterwards, or a reallocation would leave the links dangling.
struct Scene {
    const char* name;
    std::vector<Body> bodies;
};

// Links every body to the one after it, so bodies[0] heads a list ending in nullptr, and gives
// each the same hidden-line parameters. It must run after the last push_back.
void chain(Scene& s) {
    for (std::size_t i = 0; i < s.bodies.size(); ++i) {
        s.bodies[i].setNext(i + 1 < s.bodies.size() ? &s.bodies[i + 1] : nullptr);
        s.bodies[i].setHiddenLineParams(kHiddenLinesHidden, true, false);
    }
}

Scene grid(int n, const char* name) {
    Scene s{name, {}};
    s.bodies.reserve(n * n + 1);
    // The base slab spans 20n by 20n with its top at z = 0, the plane the items stand on; for n =
    // 2 it is 40 by 40.
    s.bodies.push_back(Body::box(Point3d(0, 0, -2), Vector3d(20.0 * n, 20.0 * n, 2)));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Each item sits in the middle of its 20-unit cell. Cells where i + j is even get a
            // cylinder of radius 6 and height 15, the others a sphere of radius 7 centred at z =
            // 7, resting on the slab. For n = 2 that puts cylinders at (10,10) and (30,30) and
            // spheres at (30,10) and (10,30).
            const Point3d c(10.0 + 20.0 * i, 10.0 + 20.0 * j, 0.0);
            if ((i + j) % 2 == 0) {
                s.bodies.push_back(Body::cylinder(Line3d(c, Vector3d(0, 0, 15)), 6.0, 24));
            } else {
                s.bodies.push_back(Body::sphere(c + Vector3d(0, 0, 7), 7.0, 24));
            }
        }
    }
    chain(s);
    return s;
}

Scene sphere(int approx, const char* name) {
    Scene s{name, {}};
    s.bodies.push_back(Body::sphere(Point3d(0, 0, 0), 10.0, approx));
    chain(s);
    return s;
}

// Every body as a shell of planar faces, sewn, all in one compound, meshed.
TopoDS_Shape toShape(const Scene& s) {
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (const Body& b : s.bodies) {
        // A separate sewing per body keeps each body its own shell in the compound, with facets
        // joined only within one body at a tolerance of 1e-6.
        BRepBuilderAPI_Sewing sewing(1e-6);
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            BRepBuilderAPI_MakePolygon polygon;
            const Edge* e = f->edgeLoop();
            // Takes each edge's vertex in turn until the loop comes back to its first edge, so the
            // polygon has one corner per edge of the face.
            do {
                const Point3d& p = e->vertex()->point();
                polygon.Add(gp_Pnt(p.x, p.y, p.z));
                e = e->next();
            } while (e != f->edgeLoop());
            polygon.Close();
            // Standard_True asks for a planar face only; a face that cannot be made is skipped
            // without a message, so the OpenCASCADE scene can lack facets that ours has.
            BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
            if (face.IsDone()) {
                sewing.Add(face.Face());
            }
        }
        sewing.Perform();
        builder.Add(all, sewing.SewedShape());
    }
    // The polygonal algorithm works on a triangulation, so the compound is meshed here, with
    // deflection 0.01, outside any timed region.
    BRepMesh_IncrementalMesh mesh(all, 0.01);
    return all;
}

double lengthOf(const TopoDS_Shape& lines) {
    double sum = 0.0;
    // A null compound means no lines of that kind and counts as zero.
    if (lines.IsNull()) {
        return sum;
    }
    for (TopExp_Explorer x(lines, TopAbs_EDGE); x.More(); x.Next()) {
        sum += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(TopoDS::Edge(x.Current())));
    }
    return sum;
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main() {
    std::printf("%-12s %8s %12s %12s %8s %14s %14s %8s\n", "scene", "edges", "ours ms", "OCCT ms",
                "ratio", "ours length", "OCCT length", "diff %");
    std::vector<Scene> scenes;
    scenes.push_back(grid(2, "grid 2x2"));
    scenes.push_back(grid(4, "grid 4x4"));
    scenes.push_back(grid(8, "grid 8x8"));
    scenes.push_back(sphere(64, "sphere 64"));
    scenes.push_back(sphere(128, "sphere 128"));
    // Our run and OpenCASCADE's projector both take their axes from this one transform, so the two
    // sides see the scene from the same direction.
    const Transf3d& view = Transf3d::kIsometricView;
    for (Scene& s : scenes) {
        int edges = 0;
        for (const Body& b : s.bodies) {
            // Integer division happens per body before the sum.
            edges += b.edgeCount() / 2;
        }
        // Ours: the best of a few runs.
        double ours = 1e30, ourLength = 0.0;
        // The best of five runs is kept; ourLength holds whatever the last run measured.
        for (int run = 0; run < 5; ++run) {
            VisibleLength v;
            const auto t0 = std::chrono::steady_clock::now();
            // Called only on bodies[0], the head of the list that chain built.
            s.bodies[0].hideDisplay(view, &v, true, kImproveNone);
            ours = std::min(ours, seconds(t0));
            ourLength = v.length;
        }
        const TopoDS_Shape shape = toShape(s);
        // The same view: x, y and the direction towards the viewer of the isometric view.
        const gp_Ax2 axes(gp_Pnt(0, 0, 0), gp_Dir(view(2, 0), view(2, 1), view(2, 2)),
                          gp_Dir(view(0, 0), view(0, 1), view(0, 2)));
        double occt = 1e30, occtLength = 0.0;
        for (int run = 0; run < 2; ++run) {
            const auto t0 = std::chrono::steady_clock::now();
            // A new algorithm object on each run, so no run reuses the previous one's loaded
            // state. The timed span covers loading, projection, Update and extraction of the three
            // visible compounds.
            Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
            algo->Load(shape);
            algo->Projector(HLRAlgo_Projector(axes));
            algo->Update();
            HLRBRep_PolyHLRToShape hlr;
            hlr.Update(algo);
            const TopoDS_Shape sharp = hlr.VCompound();
            const TopoDS_Shape outline = hlr.OutLineVCompound();
            const TopoDS_Shape smooth = hlr.Rg1LineVCompound();
            occt = std::min(occt, seconds(t0));
            // Lengths are summed after the time is taken, so measuring them is never timed.
            occtLength = lengthOf(sharp) + lengthOf(outline) + lengthOf(smooth);
        }
        // A ratio above 1 means ours took longer. The difference is relative to OpenCASCADE's
        // length, so a zero length there divides by zero.
        std::printf("%-12s %8d %12.2f %12.2f %8.3f %14.3f %14.3f %8.3f\n", s.name, edges,
                    ours * 1e3, occt * 1e3, ours / occt, ourLength, occtLength,
                    100.0 * (ourLength - occtLength) / occtLength);
    }
    return 0;
}
