#include "platform/kernel/KernelFacets.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/kernel/KernelShape.h"

namespace {

// Larger inputs go to the general builders: the checks here compare items pairwise.
constexpr int kMaxPolygon = 64;

// Points this close (relative to their size) are the same point: they come from the same
// coordinates.
bool same_point(const gp_Pnt& a, const gp_Pnt& b) {
    const double size = 1 + std::max({std::abs(a.X()), std::abs(a.Y()), std::abs(a.Z())});
    return a.Distance(b) <= 1e-12 * size;
}

// A straight, non-degenerate edge without placement.
bool is_line_edge(const TopoDS_Edge& e) {
    if (!e.Location().IsIdentity() || BRep_Tool::Degenerated(e)) {
        return false;
    }
    TopLoc_Location loc;
    double first = 0, last = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, loc, first, last);
    return !c.IsNull() && loc.IsIdentity() && c->DynamicType() == STANDARD_TYPE(Geom_Line);
}

// The plane of a planar face without placement; null otherwise.
Handle(Geom_Plane) plane_of(const TopoDS_Face& f) {
    if (!f.Location().IsIdentity()) {
        return nullptr;
    }
    TopLoc_Location loc;
    const Handle(Geom_Surface) s = BRep_Tool::Surface(f, loc);
    if (s.IsNull() || !loc.IsIdentity()) {
        return nullptr;
    }
    return Handle(Geom_Plane)::DownCast(s);
}

// Distance in the plane from p to the segment ab, and where along it (0 at a, 1 at b) the
// nearest point lies.
double segment_distance(const gp_XY& p, const gp_XY& a, const gp_XY& b, double& along) {
    const gp_XY ab = b - a;
    const double length2 = ab.SquareModulus();
    along = length2 > 0 ? std::clamp((p - a).Dot(ab) / length2, 0.0, 1.0) : 0.0;
    return (p - (a + ab * along)).Modulus();
}

// Whether two segments of the plane meet or come within eps of each other.
bool segments_meet(const gp_XY& a, const gp_XY& b, const gp_XY& c, const gp_XY& d, double eps) {
    const double d1 = (b - a) ^ (c - a), d2 = (b - a) ^ (d - a);
    const double d3 = (d - c) ^ (a - c), d4 = (d - c) ^ (b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    double t = 0;
    return segment_distance(a, c, d, t) <= eps || segment_distance(b, c, d, t) <= eps ||
           segment_distance(c, a, b, t) <= eps || segment_distance(d, a, b, t) <= eps;
}

}  // namespace

bool facet_chain_wire(const std::vector<TopoDS_Edge>& edges, TopoDS_Wire& wire,
                      std::vector<TopoDS_Edge>& images) {
    const size_t n = edges.size();
    if (n == 0 || n > static_cast<size_t>(kMaxPolygon)) {
        return false;
    }
    std::vector<TopoDS_Vertex> first(n), last(n);
    for (size_t i = 0; i < n; ++i) {
        const TopoDS_Edge& e = edges[i];
        if (e.Orientation() != TopAbs_FORWARD || !e.Location().IsIdentity() ||
            BRep_Tool::Degenerated(e)) {
            return false;
        }
        TopExp::Vertices(e, first[i], last[i]);
        if (first[i].IsNull() || last[i].IsNull() || (n > 1 && first[i].IsSame(last[i]))) {
            return false;
        }
    }
    BRep_Builder builder;
    if (n == 1) {
        builder.MakeWire(wire);
        builder.Add(wire, edges[0]);
        wire.Closed(first[0].IsSame(last[0]));
        images = edges;
        return true;
    }
    for (size_t i = 1; i < n; ++i) {
        if (!same_point(BRep_Tool::Pnt(last[i - 1]), BRep_Tool::Pnt(first[i]))) {
            return false;
        }
    }
    const bool closed = same_point(BRep_Tool::Pnt(last[n - 1]), BRep_Tool::Pnt(first[0]));
    // Every other pair of junctions must lie clearly apart: vertices near each other are the
    // wire builder's to merge or not.
    std::vector<gp_Pnt> junctions;
    for (size_t i = 0; i < n; ++i) {
        junctions.push_back(BRep_Tool::Pnt(first[i]));
    }
    if (!closed) {
        junctions.push_back(BRep_Tool::Pnt(last[n - 1]));
    }
    for (size_t a = 0; a < junctions.size(); ++a) {
        for (size_t b = a + 1; b < junctions.size(); ++b) {
            if (junctions[a].Distance(junctions[b]) <= 10 * resabs) {
                return false;
            }
        }
    }
    builder.MakeWire(wire);
    images.assign(n, TopoDS_Edge());
    for (size_t i = 0; i < n; ++i) {
        const TopoDS_Vertex& start = i == 0 ? first[0] : last[i - 1];
        const TopoDS_Vertex& end = closed && i == n - 1 ? first[0] : last[i];
        if (start.IsSame(first[i]) && end.IsSame(last[i])) {
            images[i] = edges[i];
        } else {
            // The same curve and range between the shared vertices.
            TopoDS_Edge copy = TopoDS::Edge(edges[i].EmptyCopied());
            builder.Add(copy, start.Oriented(TopAbs_FORWARD));
            builder.Add(copy, end.Oriented(TopAbs_REVERSED));
            images[i] = copy;
        }
        builder.Add(wire, images[i]);
    }
    wire.Closed(closed);
    return true;
}

bool facet_cover_polygon(const TopoDS_Wire& wire, const gp_Pln* on_plane, TopoDS_Face& face) {
    if (!wire.Location().IsIdentity()) {
        return false;
    }
    std::vector<TopoDS_Vertex> starts, ends;
    for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(it.Current());
        if (!is_line_edge(e) || starts.size() >= static_cast<size_t>(kMaxPolygon)) {
            return false;
        }
        starts.push_back(TopExp::FirstVertex(e, true));
        ends.push_back(TopExp::LastVertex(e, true));
        if (starts.back().IsNull() || ends.back().IsNull() || starts.back().IsSame(ends.back())) {
            return false;
        }
    }
    const size_t n = starts.size();
    if (n < 3) {
        return false;
    }
    std::vector<gp_XYZ> p(n);
    for (size_t i = 0; i < n; ++i) {
        if (!ends[i].IsSame(starts[(i + 1) % n])) {
            return false;  // not one closed chain in stored order
        }
        p[i] = BRep_Tool::Pnt(starts[i]).XYZ();
    }
    // The area vector (Newell): the wire runs anticlockwise about it.
    gp_XYZ area(0, 0, 0);
    double size = 0;
    for (size_t i = 0; i < n; ++i) {
        area += (p[i] - p[0]) ^ (p[(i + 1) % n] - p[0]);
        size = std::max(size, (p[i] - p[0]).Modulus());
    }
    if (!(size > 0) || area.Modulus() <= 1e-9 * size * size) {
        return false;
    }
    const gp_Dir normal(area);
    const gp_Ax3 axes(gp_Pnt(p[0]), normal);
    std::vector<gp_XY> q(n);
    for (size_t i = 0; i < n; ++i) {
        const gp_XYZ d = p[i] - p[0];
        if (std::abs(d.Dot(normal.XYZ())) > Precision::Confusion()) {
            return false;  // not flat enough to be sure: the face builder decides
        }
        q[i] = gp_XY(d.Dot(axes.XDirection().XYZ()), d.Dot(axes.YDirection().XYZ()));
    }
    // A simple polygon: sides that do not follow each other stay apart, and no side turns back
    // on the one before.
    const double eps = 1e-9 * size;
    for (size_t i = 0; i < n; ++i) {
        const gp_XY& a = q[i];
        const gp_XY& b = q[(i + 1) % n];
        const gp_XY& c = q[(i + 2) % n];
        if (std::abs((b - a) ^ (c - b)) <= eps * (b - a).Modulus() && (b - a).Dot(c - b) < 0) {
            return false;
        }
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;
            }
            if (segments_meet(a, b, q[j], q[(j + 1) % n], eps)) {
                return false;
            }
        }
    }
    BRep_Builder builder;
    const Handle(Geom_Plane) surface =
        on_plane != nullptr ? new Geom_Plane(*on_plane) : new Geom_Plane(axes);
    builder.MakeFace(face, surface, Precision::Confusion());
    builder.Add(face, wire);
    if (surface->Pln().Axis().Direction().Dot(normal) < 0) {
        face.Reverse();
    }
    return true;
}

namespace {

// The free boundary of the sheets being stitched: every edge with its uses, every vertex of a
// free edge with its point.
struct Boundary {
    TopTools_IndexedMapOfShape edges;  // as first met, orientation as used in its face
    std::vector<int> uses;             // per edge
    std::vector<bool> ofTool;          // per edge
    TopTools_IndexedMapOfShape vertices;
    std::vector<gp_Pnt> points;      // per vertex
    std::vector<bool> vertexOfTool;  // per vertex
};

// Enters the face's edges; false when the face is not faceted or shares an edge with the other
// sheet already.
bool enter_face(Boundary& b, const TopoDS_Face& face, bool tool) {
    if (plane_of(face).IsNull()) {
        return false;
    }
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(it.Current());
        if (!is_line_edge(e)) {
            return false;
        }
        const int k = b.edges.Add(e);
        if (k > static_cast<int>(b.uses.size())) {
            b.uses.push_back(0);
            b.ofTool.push_back(tool);
        }
        ++b.uses[k - 1];
        if (b.ofTool[k - 1] != tool) {
            return false;
        }
    }
    return true;
}

struct Box {
    gp_XYZ low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
    void add(const gp_XYZ& p) {
        low.SetCoord(std::min(low.X(), p.X()), std::min(low.Y(), p.Y()), std::min(low.Z(), p.Z()));
        high.SetCoord(std::max(high.X(), p.X()), std::max(high.Y(), p.Y()),
                      std::max(high.Z(), p.Z()));
    }
    bool meets(const Box& o, double margin) const {
        return low.X() <= o.high.X() + margin && o.low.X() <= high.X() + margin &&
               low.Y() <= o.high.Y() + margin && o.low.Y() <= high.Y() + margin &&
               low.Z() <= o.high.Z() + margin && o.low.Z() <= high.Z() + margin;
    }
};

double point_segment_distance(const gp_XYZ& p, const gp_XYZ& a, const gp_XYZ& b, double& along) {
    const gp_XYZ ab = b - a;
    const double length2 = ab.SquareModulus();
    along = length2 > 0 ? std::clamp((p - a).Dot(ab) / length2, 0.0, 1.0) : 0.0;
    return (p - (a + ab * along)).Modulus();
}

}  // namespace

bool facet_stitch(const TopoDS_Shape& blank, const TopoDS_Shape& tool, double tol,
                  FacetStitch& stitch) {
    std::vector<TopoDS_Shape> blankTops, toolTops;
    flatten_compound(blank, blankTops);
    flatten_compound(tool, toolTops);
    if (blankTops.empty() || toolTops.size() != 1) {
        return false;
    }
    const TopoDS_Shape& toolTop = toolTops[0];
    if (toolTop.ShapeType() != TopAbs_FACE || !toolTop.Location().IsIdentity()) {
        return false;
    }
    // The blank's pieces: faces and shells, each one connected sheet.
    std::vector<std::vector<TopoDS_Shape>> pieceFaces(blankTops.size());
    for (size_t p = 0; p < blankTops.size(); ++p) {
        const TopoDS_Shape& top = blankTops[p];
        if (!top.Location().IsIdentity()) {
            return false;
        }
        if (top.ShapeType() == TopAbs_FACE) {
            pieceFaces[p].push_back(top);
        } else if (top.ShapeType() == TopAbs_SHELL) {
            for (TopoDS_Iterator it(top); it.More(); it.Next()) {
                if (it.Value().ShapeType() != TopAbs_FACE) {
                    return false;
                }
                pieceFaces[p].push_back(it.Value());
            }
        } else {
            return false;
        }
    }
    Boundary b;
    const TopoDS_Face& toolFace = TopoDS::Face(toolTop);
    if (!enter_face(b, toolFace, true)) {
        return false;
    }
    const int toolEdges = b.edges.Extent();
    std::vector<int> pieceOfEdge(toolEdges, -1);  // per edge: the piece of its first use
    for (size_t p = 0; p < pieceFaces.size(); ++p) {
        for (const TopoDS_Shape& f : pieceFaces[p]) {
            if (!enter_face(b, TopoDS::Face(f), false)) {
                return false;
            }
            pieceOfEdge.resize(b.edges.Extent(), static_cast<int>(p));
        }
    }
    // The tool's edges are all free (one use each); of the blank only free edges near the tool
    // count: its boundary elsewhere is already as stitching leaves it.
    const double near = 10 * tol;
    Box toolBox;
    for (int k = 1; k <= toolEdges; ++k) {
        if (b.uses[k - 1] != 1) {
            return false;
        }
        const TopoDS_Edge& e = TopoDS::Edge(b.edges(k));
        toolBox.add(BRep_Tool::Pnt(TopExp::FirstVertex(e)).XYZ());
        toolBox.add(BRep_Tool::Pnt(TopExp::LastVertex(e)).XYZ());
    }
    std::vector<int> free;                  // edge indices (1-based) of the free edges that count
    std::vector<std::pair<int, int>> ends;  // their vertices' indices (0-based), forward
    for (int k = 1; k <= b.edges.Extent(); ++k) {
        if (b.uses[k - 1] != 1) {
            continue;
        }
        const TopoDS_Edge& e = TopoDS::Edge(b.edges(k));
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(e, v0, v1, false);
        if (v0.IsNull() || v1.IsNull() || v0.IsSame(v1)) {
            return false;
        }
        if (!b.ofTool[k - 1]) {
            Box edgeBox;
            edgeBox.add(BRep_Tool::Pnt(v0).XYZ());
            edgeBox.add(BRep_Tool::Pnt(v1).XYZ());
            if (!edgeBox.meets(toolBox, near)) {
                continue;
            }
        }
        int at[2];
        const TopoDS_Vertex* vs[2] = {&v0, &v1};
        for (int s = 0; s < 2; ++s) {
            at[s] = b.vertices.Add(*vs[s]) - 1;
            if (at[s] == static_cast<int>(b.points.size())) {
                b.points.push_back(BRep_Tool::Pnt(*vs[s]));
                b.vertexOfTool.push_back(b.ofTool[k - 1]);
            } else if (b.vertexOfTool[at[s]] != b.ofTool[k - 1]) {
                return false;  // a vertex shared already
            }
        }
        free.push_back(k);
        ends.emplace_back(at[0], at[1]);
    }
    // Vertices: a tool vertex on a blank vertex becomes it; any other pair must lie clearly
    // apart.
    const int nv = static_cast<int>(b.points.size());
    std::vector<int> image(nv, -1);  // tool vertex -> blank vertex
    std::vector<int> order(nv);
    for (int i = 0; i < nv; ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](int x, int y) { return b.points[x].X() < b.points[y].X(); });
    for (int i = 0; i < nv; ++i) {
        for (int j = i + 1; j < nv && b.points[order[j]].X() - b.points[order[i]].X() <= near;
             ++j) {
            const int x = order[i], y = order[j];
            const double d = b.points[x].Distance(b.points[y]);
            if (d > near) {
                continue;
            }
            if (!same_point(b.points[x], b.points[y]) || b.vertexOfTool[x] == b.vertexOfTool[y]) {
                return false;
            }
            const int t = b.vertexOfTool[x] ? x : y;
            const int k = b.vertexOfTool[x] ? y : x;
            if (image[t] >= 0) {
                return false;
            }
            image[t] = k;
        }
    }
    auto merged = [&](int v) { return image[v] >= 0 ? image[v] : v; };
    // No vertex may lie on another free edge's inside: stitching would cut that edge.
    for (size_t e = 0; e < free.size(); ++e) {
        const gp_XYZ a = b.points[ends[e].first].XYZ();
        const gp_XYZ c = b.points[ends[e].second].XYZ();
        for (int v = 0; v < nv; ++v) {
            if (merged(v) == merged(ends[e].first) || merged(v) == merged(ends[e].second)) {
                continue;
            }
            double along = 0;
            if (point_segment_distance(b.points[v].XYZ(), a, c, along) <= near) {
                return false;
            }
        }
    }
    // Edges: a free tool edge between two blank vertices joined by a free blank edge becomes
    // that edge, when the two faces run along it in opposite directions (coherent sides).
    std::map<std::pair<int, int>, int> blankEdgeAt;  // sorted vertex pair -> index into free
    for (size_t e = 0; e < free.size(); ++e) {
        if (b.ofTool[free[e] - 1]) {
            continue;
        }
        const auto key = std::minmax(ends[e].first, ends[e].second);
        if (!blankEdgeAt.emplace(key, static_cast<int>(e)).second) {
            return false;  // two blank edges between the same vertices
        }
    }
    BRep_Builder builder;
    std::vector<int> taken(free.size(), 0);
    std::vector<bool> joined(blankTops.size(), false);
    for (size_t e = 0; e < free.size(); ++e) {
        const int k = free[e];
        if (!b.ofTool[k - 1]) {
            continue;
        }
        const TopoDS_Edge& used = TopoDS::Edge(b.edges(k));  // as the tool's face uses it
        const TopoDS_Edge forward = TopoDS::Edge(used.Oriented(TopAbs_FORWARD));
        const int from = merged(ends[e].first), to = merged(ends[e].second);
        const auto found = blankEdgeAt.find(std::minmax(from, to));
        if (found != blankEdgeAt.end()) {
            const int match = found->second;
            if (taken[match]++ != 0) {
                return false;
            }
            const TopoDS_Edge& other = TopoDS::Edge(b.edges(free[match]));
            const bool sameDirection = ends[match].first == from;
            // The sides run opposite ways when the uses run opposite ways.
            const bool toolForward = used.Orientation() == TopAbs_FORWARD;
            const bool blankForward = other.Orientation() == TopAbs_FORWARD;
            if ((toolForward == blankForward) == sameDirection) {
                return false;
            }
            TopoDS_Shape replacement = other.Oriented(TopAbs_FORWARD);
            if (!sameDirection) {
                replacement.Reverse();
            }
            stitch.images.Bind(forward, replacement);
            stitch.shares_edge = true;
            joined[pieceOfEdge[free[match] - 1]] = true;
        } else if (from != ends[e].first || to != ends[e].second) {
            TopoDS_Edge copy = TopoDS::Edge(forward.EmptyCopied());
            builder.Add(copy, TopoDS::Vertex(b.vertices(from + 1)).Oriented(TopAbs_FORWARD));
            builder.Add(copy, TopoDS::Vertex(b.vertices(to + 1)).Oriented(TopAbs_REVERSED));
            stitch.images.Bind(forward, copy);
        }
    }
    if (!stitch.shares_edge) {
        stitch.images.Clear();
        return true;
    }
    // The tool's face over the replaced edges; its wires keep their orientations.
    TopoDS_Face face;
    builder.MakeFace(face, BRep_Tool::Surface(toolFace), BRep_Tool::Tolerance(toolFace));
    for (TopoDS_Iterator w(toolFace, false); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE) {
            stitch.images.Clear();
            return false;
        }
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        for (TopoDS_Iterator it(w.Value(), false); it.More(); it.Next()) {
            const TopoDS_Shape& e = it.Value();
            const TopoDS_Shape forward = e.Oriented(TopAbs_FORWARD);
            if (!stitch.images.IsBound(forward)) {
                builder.Add(wire, e);
                continue;
            }
            // A replacement running against the edge is stored reversed.
            const TopoDS_Shape& r = stitch.images.Find(forward);
            TopAbs_Orientation o = e.Orientation();
            if (r.Orientation() == TopAbs_REVERSED) {
                o = TopAbs::Reverse(o);
            }
            builder.Add(wire, r.Oriented(o));
        }
        wire.Closed(w.Value().Closed());
        builder.Add(face, wire.Oriented(w.Value().Orientation()));
    }
    face.Orientation(toolFace.Orientation());
    // Images are kept forward, as the entities hold them.
    TopTools_DataMapOfShapeShape forwardImages;
    for (TopTools_DataMapOfShapeShape::Iterator it(stitch.images); it.More(); it.Next()) {
        forwardImages.Bind(it.Key(), it.Value().Oriented(TopAbs_FORWARD));
    }
    forwardImages.Bind(toolTop, face);
    stitch.images = forwardImages;
    // The pieces the tool joins become one shell with it, in the place of the first of them.
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    std::vector<TopoDS_Shape> tops;
    for (size_t p = 0; p < blankTops.size(); ++p) {
        if (!joined[p]) {
            tops.push_back(blankTops[p]);
            continue;
        }
        if (shell.NbChildren() == 0) {
            tops.push_back(shell);
        }
        for (const TopoDS_Shape& f : pieceFaces[p]) {
            builder.Add(shell, f);
        }
    }
    builder.Add(shell, face);
    shell.Closed(BRep_Tool::IsClosed(shell));
    stitch.result = make_compound(tops);
    return true;
}

bool facet_clean_changes_nothing(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> tops;
    flatten_compound(shape, tops);
    for (const TopoDS_Shape& top : tops) {
        if ((top.ShapeType() != TopAbs_FACE && top.ShapeType() != TopAbs_SHELL) ||
            !top.Location().IsIdentity()) {
            return false;
        }
    }
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge, edgesOfVertex;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, edgesOfVertex);
    // Parallel within this angle may be the same domain to the cleaner.
    constexpr double kParallel = 1e-6;
    for (int i = 1; i <= facesOfEdge.Extent(); ++i) {
        if (!is_line_edge(TopoDS::Edge(facesOfEdge.FindKey(i)))) {
            return false;
        }
        const TopTools_ListOfShape& faces = facesOfEdge(i);
        if (faces.Extent() > 2) {
            return false;
        }
        if (faces.Extent() < 2) {
            continue;
        }
        const Handle(Geom_Plane) a = plane_of(TopoDS::Face(faces.First()));
        const Handle(Geom_Plane) c = plane_of(TopoDS::Face(faces.Last()));
        if (a.IsNull() || c.IsNull() ||
            a->Pln().Axis()
                    .Direction()
                    .XYZ()
                    .Crossed(c->Pln().Axis().Direction().XYZ())
                    .Modulus() <= kParallel) {
            return false;
        }
    }
    for (int i = 1; i <= edgesOfVertex.Extent(); ++i) {
        const TopTools_ListOfShape& edges = edgesOfVertex(i);
        if (edges.Extent() != 2) {
            continue;
        }
        gp_Vec d[2];
        int at = 0;
        for (const TopoDS_Shape& e : edges) {
            const TopoDS_Edge& edge = TopoDS::Edge(e);
            d[at++] = gp_Vec(BRep_Tool::Pnt(TopExp::FirstVertex(edge)),
                             BRep_Tool::Pnt(TopExp::LastVertex(edge)));
        }
        if (d[0].Magnitude() <= 0 || d[1].Magnitude() <= 0 ||
            d[0].Normalized().Crossed(d[1].Normalized()).Magnitude() <= kParallel) {
            return false;
        }
    }
    // Faces of their own (no edge shared) are checked for planes above through their edges.
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        if (plane_of(TopoDS::Face(it.Current())).IsNull()) {
            return false;
        }
    }
    return true;
}
