#include "platform/kernel/HiddenLine.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_EdgeData.hxx>
#include <HLRBRep_FaceIterator.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_ShapeBounds.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax2.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/kernel/KernelShape.h"

AHL_EDGE::AHL_EDGE() : ENTITY(EntityKind::hidden_line_entry) {}
AHL_EDGE::~AHL_EDGE() {
    if (generated_)
        delete edge_;
}

EDGE* AHL_EDGE::edge() const {
    // A polygonal outline's edge is made when first asked for: many callers never ask.
    if (edge_ == nullptr && generated_ && api_mk_ed_line(chord_[0], chord_[1], edge_).ok())
        KernelIndexer::set_held_by_result(*edge_);
    return edge_;
}

namespace {

// Two placements are the same when their matrices are equal entry for entry (equal locations
// built apart are different objects).
bool same_placement(const TopLoc_Location& a, const TopLoc_Location& b) {
    if (a.IsEqual(b))
        return true;
    const gp_Trsf ta = a.Transformation(), tb = b.Transformation();
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) {
            if (ta.Value(r, c) != tb.Value(r, c))
                return false;
        }
    }
    return true;
}

// Values found by modeler shapes: the same shape in the same placement.
template <class Value>
class ShapeIndex {
public:
    void add(const TopoDS_Shape& shape, const Value& value) {
        entries_.emplace(shape.TShape().get(), std::make_pair(shape.Location(), value));
    }
    bool find(const TopoDS_Shape& shape, Value& value) const {
        const auto range = entries_.equal_range(shape.TShape().get());
        for (auto it = range.first; it != range.second; ++it) {
            if (same_placement(it->second.first, shape.Location())) {
                value = it->second.second;
                return true;
            }
        }
        return false;
    }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    std::unordered_multimap<const void*, std::pair<TopLoc_Location, Value>> entries_;
};

}  // namespace

namespace {

// A model edge's segments while results are collected.
struct ModelEdge;

// What the computations read of a body, kept with the body between computations (the kernel
// drops it whenever the body's shape or entities change): whether it has edges to draw and
// edges in no face, its size, the deflection its faces are known to be meshed within, and its
// edges and faces found by their modeler shapes, each edge with what the polygonal method
// reads of it.
struct BodyDrawing {
    struct Edge {
        EDGE* edge = nullptr;
        FACE* face = nullptr;  // the first face using it; null for a wire's edge
        interval range;
        bool closed = false;
        bool drawn = false;        // neither degenerate nor a seam
        mutable double bend = -1;  // the angle between its faces' normals, once asked for
        // Where the current collection of results keeps its segments: valid while stamp is
        // the body's collections count.
        mutable unsigned stamp = 0;
        mutable ModelEdge* model = nullptr;
        // The parameter of a point on a line or an ellipse, in closed form: for a line
        // (p - origin) . u, for an ellipse atan2((p - origin) . v, (p - origin) . u); other
        // curves are projected onto (kind other).
        enum { line, ellipse, other } kind = other;
        position origin;
        vector u, v;
    };
    bool has_edges = false;
    bool has_free_edges = false;
    double size = -1;  // longest side of the box; -1 until asked for
    // Every face of the body (that is not a wire's strip) has a mesh within this deflection.
    double meshed = std::numeric_limits<double>::infinity();
    bool indexed = false;
    mutable unsigned collections = 0;  // results collected from the body so far
    std::vector<Edge> edges;
    std::vector<FACE*> faces;
    // Modeler shape -> (placement, edge index, or -1 - face index).
    std::unordered_multimap<const void*, std::pair<TopLoc_Location, int>> index;

    // The edge (>= 0) or face (< -1: -2 - face index) standing for shape, or -1.
    int find(const TopoDS_Shape& shape) const {
        const auto range = index.equal_range(shape.TShape().get());
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second.first.IsEqual(shape.Location()) ||
                same_placement(it->second.first, shape.Location()))
                return it->second.second;
        }
        return -1;
    }
};

bool is_seam(const EDGE& edge);

struct ModelEdge {
    const BodyDrawing::Edge* edge = nullptr;
    BODY* body = nullptr;
    std::vector<ahl_segment> segments;
};

BodyDrawing& drawing_of(const BODY& body) {
    std::shared_ptr<void>& slot = KernelIndexer::derived(body);
    if (!slot) {
        auto made = std::make_shared<BodyDrawing>();
        const TopoDS_Shape& shape = body.shape().shape;
        made->has_edges = !body.lumps().empty() && TopExp_Explorer(shape, TopAbs_EDGE).More();
        made->has_free_edges = TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More();
        slot = made;
    }
    return *static_cast<BodyDrawing*>(slot.get());
}

// The body's edges and faces by their shapes (made when first needed).
const BodyDrawing& indexed_drawing_of(const BODY& body) {
    BodyDrawing& d = drawing_of(body);
    if (d.indexed)
        return d;
    d.edges.clear();
    d.faces.clear();
    d.index.clear();
    auto add_edges = [&](const std::vector<COEDGE*>& coedges) {
        for (COEDGE* c : coedges) {
            EDGE* edge = c->edge();
            if (edge->coedges().front() != c)  // each edge once, at its first use
                continue;
            BodyDrawing::Edge e;
            e.edge = edge;
            for (COEDGE* use : edge->coedges()) {
                if (use->loop() != nullptr) {
                    e.face = use->loop()->face();
                    break;
                }
            }
            e.range = edge->param_range();
            if (const curve* c = edge->geometry()) {
                if (c->type() == STRAIGHT_TYPE) {
                    const auto& l = static_cast<const straight&>(*c);
                    e.kind = BodyDrawing::Edge::line;
                    e.origin = l.root_point;
                    e.u = l.param_scale * vector(l.direction);
                } else if (c->type() == ELLIPSE_TYPE) {
                    const auto& el = static_cast<const ellipse&>(*c);
                    const double major2 = el.major_axis % el.major_axis;
                    e.kind = BodyDrawing::Edge::ellipse;
                    e.origin = el.centre;
                    e.u = el.major_axis / major2;
                    e.v = (el.normal * el.major_axis) / (major2 * el.radius_ratio);
                }
            }
            e.closed = distance(edge->start_pos(), edge->end_pos()) < resabs;
            e.drawn = !edge->is_degenerate() && !is_seam(*edge);
            const TopoDS_Shape& s = edge->shape().shape;
            d.index.emplace(s.TShape().get(),
                            std::make_pair(s.Location(), static_cast<int>(d.edges.size())));
            d.edges.push_back(e);
        }
    };
    for (LUMP* lump : body.lumps()) {
        for (SHELL* shell : lump->shells()) {
            for (FACE* face : shell->faces()) {
                const TopoDS_Shape& s = face->shape().shape;
                d.index.emplace(
                    s.TShape().get(),
                    std::make_pair(s.Location(), -2 - static_cast<int>(d.faces.size())));
                d.faces.push_back(face);
                for (LOOP* loop : face->loops())
                    add_edges(loop->coedges());
            }
            for (WIRE* wire : shell->wires())
                add_edges(wire->coedges());
        }
    }
    d.indexed = true;
    return d;
}

}  // namespace

struct AHL::Impl {
    void (*progress)(int) = nullptr;
    int progress_step = 1;
    void (*abort_hook)(int*) = nullptr;
    int occlusion = 1;
    double smooth_angle = 0;
    position eye{0, 0, 1}, target{0, 0, 0};
    int perspective = 0;
    std::vector<BODY*> bodies;
    // The bodies given to the modeler: those with something to draw.
    std::vector<BODY*> drawn;
    bool computed = false;
    AhlMethod method = AhlMethod::exact;
    double mesh_relative = 0.01;
    double mesh_angular = 0.5;
    Handle(HLRBRep_Algo) algo;
    Handle(HLRBRep_PolyAlgo) poly;
    // Polygonal method: the edges and faces of the strips that stand in for wire edges (see
    // polygonal_shape): each near edge with the body and edge index of the wire edge it
    // draws, the strips' other edges and faces with edge index -1 (not drawn).
    ShapeIndex<std::pair<size_t, int>> stand_ins;
    int last_progress = -1;

    void report(int percent) {
        if (progress == nullptr)
            return;
        if (last_progress < 0 || percent >= last_progress + progress_step || percent == 100) {
            if (percent != last_progress)
                progress(percent);
            last_progress = percent;
        }
    }
    bool aborted() const {
        if (abort_hook == nullptr)
            return false;
        int stop = 0;
        abort_hook(&stop);
        return stop != 0;
    }
    HLRAlgo_Projector projector() const;
    outcome compute_exact();
    outcome collect_exact(ENTITY_LIST& results);
    void cut_at_piercings(std::vector<std::unique_ptr<AHL_EDGE>>& entries) const;
    outcome compute_polygonal();
    TopoDS_Shape polygonal_shape(size_t body_index);
    void mesh(const TopoDS_Shape& shape, BodyDrawing* kept);
    outcome collect_polygonal(ENTITY_LIST& results);
};

AHL::AHL() : impl_(std::make_unique<Impl>()) {}
AHL::~AHL() = default;

void AHL::set_progress_address(void (*progress)(int), int step) {
    impl_->progress = progress;
    impl_->progress_step = std::max(1, step);
}
void AHL::set_abort_address(void (*hook)(int*)) {
    impl_->abort_hook = hook;
}
void AHL::set_occlusion(int occlusion) {
    impl_->occlusion = occlusion;
}
void AHL::set_method(AhlMethod method) {
    impl_->method = method;
    impl_->computed = false;
}
void AHL::set_mesh_deflection(double relative, double angular) {
    if (relative > 0 && std::isfinite(relative))
        impl_->mesh_relative = relative;
    if (angular > 0 && std::isfinite(angular))
        impl_->mesh_angular = angular;
    impl_->computed = false;
}
void AHL::set_smooth_angle(double angle) {
    impl_->smooth_angle = std::isfinite(angle) && angle > 0 ? angle : 0;
}

outcome AHL::set_view(const position& eye, const position& target, int perspective) {
    const vector d = eye - target;
    if (!std::isfinite(d.len()) || d.len() < resabs) {
        return outcome(eKernelDegenerate, "eye and target coincide");
    }
    impl_->eye = eye;
    impl_->target = target;
    impl_->perspective = perspective;
    impl_->computed = false;
    return outcome();
}

outcome AHL::set_bodies(int count, BODY* const bodies[], void* reserved1, void* reserved2) {
    if (reserved1 != nullptr || reserved2 != nullptr) {
        return outcome(eKernelBadArgument, "reserved arguments must be null");
    }
    if (count < 0 || (count > 0 && bodies == nullptr)) {
        return outcome(eKernelNullArgument, "no bodies");
    }
    std::set<BODY*> distinct;
    for (int i = 0; i < count; ++i) {
        if (bodies[i] == nullptr)
            return outcome(eKernelNullArgument, "null body");
        // The same shape twice would corrupt the computation's edge numbering.
        if (!distinct.insert(bodies[i]).second) {
            return outcome(eKernelBadArgument, "body given twice");
        }
    }
    impl_->bodies.assign(bodies, bodies + count);
    impl_->computed = false;
    impl_->algo.Nullify();
    return outcome();
}

outcome AHL::compute_hidden_line() {
    impl_->computed = false;
    impl_->algo.Nullify();
    impl_->poly.Nullify();
    impl_->last_progress = -1;
    // The modeler's polygonal algorithm misplaces what hides what in perspective (checked
    // against rays from the eye): refused rather than answered wrongly.
    if (impl_->method == AhlMethod::polygonal && impl_->perspective != 0)
        return outcome(eKernelBadArgument, "the polygonal method draws parallel views only");
    // Bodies without lumps (emptied by a Boolean, made from nothing) draw nothing; the modeler's
    // algorithms would also leak their data when nothing at all is left to draw.
    impl_->drawn.clear();
    for (BODY* body : impl_->bodies) {
        if (drawing_of(*body).has_edges)
            impl_->drawn.push_back(body);
    }
    if (impl_->drawn.empty()) {
        impl_->report(0);
        if (impl_->aborted())
            return outcome(eKernelAborted, "aborted");
        impl_->report(100);
        impl_->computed = true;
        return outcome();
    }
    if (impl_->method == AhlMethod::polygonal) {
        outcome result = guarded("hidden lines", [&] { return impl_->compute_polygonal(); });
        if (!result.ok())
            impl_->poly.Nullify();
        impl_->computed = result.ok();
        return result;
    }
    outcome result = guarded("hidden lines", [&] { return impl_->compute_exact(); });
    if (!result.ok())
        impl_->algo.Nullify();
    impl_->computed = result.ok();
    return result;
}

HLRAlgo_Projector AHL::Impl::projector() const {
    const gp_Ax2 frame(to_gp(target), gp_Dir(to_gp(eye - target)));
    return perspective != 0 ? HLRAlgo_Projector(frame, (eye - target).len())
                            : HLRAlgo_Projector(frame);
}

outcome AHL::Impl::compute_exact() {
    algo = new HLRBRep_Algo();
    for (BODY* body : drawn) {
        algo->Add(body->shape().shape, 0);
    }
    const gp_Dir z(to_gp(eye - target));
    const gp_Ax2 frame(to_gp(target), z);
    const HLRAlgo_Projector projector = perspective != 0
                                            ? HLRAlgo_Projector(frame, (eye - target).len())
                                            : HLRAlgo_Projector(frame);
    algo->Projector(projector);
    report(0);
    if (aborted())
        return outcome(eKernelAborted, "aborted");
    algo->Update();
    const int n = algo->NbShapes();
    if (occlusion == 0) {
        algo->ShowAll();
        report(100);
        return outcome();
    }
    // Each body hides its own edges, then every other body's; the pieces are the modeler's
    // own total hiding, taken one at a time so that the caller can follow and stop it.
    const double total = double(n) * n + 1;
    double done = 1;
    auto step = [&]() {
        ++done;
        report(static_cast<int>(100 * done / total));
        return aborted();
    };
    for (int i = 1; i <= n; ++i) {
        algo->Hide(i);
        if (step())
            return outcome(eKernelAborted, "aborted");
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j)
                continue;
            algo->Hide(i, j);
            if (step())
                return outcome(eKernelAborted, "aborted");
        }
    }
    algo->Select();
    report(100);
    return outcome();
}

outcome AHL::get_hidden_line_results(ENTITY_LIST& results) {
    if (!impl_->computed)
        return outcome(eKernelBadArgument, "no computed hidden lines");
    if (impl_->drawn.empty())
        return outcome();
    if (impl_->method == AhlMethod::polygonal) {
        return guarded("hidden-line results", [&] { return impl_->collect_polygonal(results); });
    }
    if (impl_->algo.IsNull())
        return outcome(eKernelBadArgument, "no computed hidden lines");
    return guarded("hidden-line results", [&] { return impl_->collect_exact(results); });
}

namespace {

// An edge a face uses twice, where a closed surface meets itself: not a line of the drawing.
bool is_seam(const EDGE& edge) {
    const std::vector<COEDGE*>& uses = edge.coedges();
    for (size_t i = 0; i < uses.size(); ++i) {
        for (size_t j = i + 1; j < uses.size(); ++j) {
            if (uses[i]->loop() != nullptr && uses[j]->loop() != nullptr &&
                uses[i]->loop()->face() == uses[j]->loop()->face()) {
                return true;
            }
        }
    }
    return false;
}

// The angle between the normals of the two faces meeting at an edge, at its middle; pi for
// an edge that does not join exactly two faces.
double bend_angle(const EDGE& edge) {
    const std::vector<COEDGE*>& uses = edge.coedges();
    if (uses.size() != 2 || uses[0]->loop() == nullptr || uses[1]->loop() == nullptr)
        return M_PI;
    const TopoDS_Edge& e = TopoDS::Edge(edge.shape().shape);
    gp_Vec normals[2];
    for (int i = 0; i < 2; ++i) {
        const TopoDS_Face& f = TopoDS::Face(uses[i]->loop()->face()->shape().shape);
        double first = 0, last = 0;
        Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(e, f, first, last);
        if (pcurve.IsNull())
            return M_PI;
        const gp_Pnt2d uv = pcurve->Value((first + last) / 2);
        BRepAdaptor_Surface surface(f);
        gp_Pnt p;
        gp_Vec du, dv;
        surface.D1(uv.X(), uv.Y(), p, du, dv);
        normals[i] = du.Crossed(dv);
        if (normals[i].Magnitude() < 1e-12)
            return M_PI;
        if (f.Orientation() == TopAbs_REVERSED)
            normals[i].Reverse();
    }
    return normals[0].Angle(normals[1]);
}

void add_segments(HLRBRep_EdgeData& ed, int hidden_code, std::vector<ahl_segment>& out) {
    HLRAlgo_EdgeIterator it;
    double start = 0, end = 0;
    Standard_ShortReal tol_start = 0, tol_end = 0;
    for (it.InitVisible(ed.Status()); it.MoreVisible(); it.NextVisible()) {
        it.Visible(start, tol_start, end, tol_end);
        if (end > start)
            out.push_back({interval(start, end), AHL_VISIBLE});
    }
    for (it.InitHidden(ed.Status()); it.MoreHidden(); it.NextHidden()) {
        it.Hidden(start, tol_start, end, tol_end);
        if (end > start)
            out.push_back({interval(start, end), hidden_code});
    }
}

// Orders segments along the curve and joins neighbours with the same code.
void tidy(std::vector<ahl_segment>& segments) {
    const auto before = [](const ahl_segment& a, const ahl_segment& b) {
        return a.range.start_pt() < b.range.start_pt();
    };
    if (!std::is_sorted(segments.begin(), segments.end(), before))
        std::sort(segments.begin(), segments.end(), before);
    size_t kept = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const ahl_segment& s = segments[i];
        ahl_segment& last = segments[kept > 0 ? kept - 1 : 0];
        if (kept > 0 && last.visibility == s.visibility &&
            s.range.start_pt() <= last.range.end_pt() + 1e-9) {
            last.range =
                interval(last.range.start_pt(), std::max(last.range.end_pt(), s.range.end_pt()));
        } else {
            segments[kept++] = s;
        }
    }
    segments.resize(kept);
}

}  // namespace

outcome AHL::Impl::collect_exact(ENTITY_LIST& results) {
    Handle(HLRBRep_Data) ds = algo->DataStructure();
    if (ds.IsNull())
        return outcome();
    std::vector<std::unique_ptr<AHL_EDGE>> entries;
    const int n = algo->NbShapes();
    TopTools_IndexedMapOfShape& edge_map = ds->EdgeMap();
    TopTools_IndexedMapOfShape& face_map = ds->FaceMap();
    for (int s = 1; s <= n && s <= static_cast<int>(drawn.size()); ++s) {
        BODY* body = drawn[s - 1];
        HLRBRep_ShapeBounds& bounds = algo->ShapeBounds(s);
        int v1, v2, e1, e2, f1, f2;
        bounds.Bounds(v1, v2, e1, e2, f1, f2);
        HLRTopoBRep_Data& topo = bounds.Shape()->DataStructure();
        std::map<EntityKey, EDGE*> edges;
        std::map<EntityKey, FACE*> faces;
        for (EDGE* e : body->edges())
            edges.emplace(edge_key(e->shape().shape), e);
        for (FACE* f : body->faces())
            faces.emplace(shape_key(f->shape().shape, EntityKind::face), f);
        auto original = [&](const TopoDS_Shape& drawn) {
            const TopoDS_Shape old = topo.NewSOldS(drawn);
            return old.IsNull() ? drawn : old;
        };
        auto face_of = [&](const TopoDS_Shape& drawn) -> FACE* {
            const auto it = faces.find(shape_key(original(drawn), EntityKind::face));
            return it == faces.end() ? nullptr : it->second;
        };

        // Model edges may come in pieces; their segments are gathered per model edge.
        std::map<EDGE*, std::vector<ahl_segment>> model;
        std::vector<EDGE*> model_order;
        auto draw = [&](int ie, FACE* face, bool internal) {
            HLRBRep_EdgeData& ed = ds->EDataArray().ChangeValue(ie);
            ed.Used(true);
            const TopoDS_Edge& drawn = TopoDS::Edge(edge_map(ie));
            if (BRep_Tool::Degenerated(drawn))
                return;
            const TopoDS_Shape old = original(drawn);
            const auto found =
                old.ShapeType() == TopAbs_EDGE ? edges.find(edge_key(old)) : edges.end();
            if (!internal && found != edges.end()) {
                EDGE* edge = found->second;
                if (edge->is_degenerate() || is_seam(*edge) ||
                    (smooth_angle > 0 && bend_angle(*edge) < smooth_angle))
                    return;
                if (!model.count(edge))
                    model_order.push_back(edge);
                add_segments(ed, AHL_HIDDEN_EDGE, model[edge]);
                return;
            }
            // A generated line: its own edge carries its curve.
            double first = 0, last = 0;
            if (BRep_Tool::Curve(drawn, first, last).IsNull())
                return;
            auto entry = std::unique_ptr<AHL_EDGE>(new AHL_EDGE());
            entry->body_ = body;
            entry->generated_ = true;
            entry->edge_ = KernelIndexer::make_free_edge(drawn);
            KernelIndexer::set_held_by_result(*entry->edge_);
            entry->face_ = old.ShapeType() == TopAbs_FACE ? face_of(old) : face;
            add_segments(ed, AHL_HIDDEN_OUTLINE, entry->segments_);
            tidy(entry->segments_);
            if (entry->edge_->is_degenerate() || entry->segments_.empty())
                return;
            entries.push_back(std::move(entry));
        };

        for (int ie = e1; ie <= e2; ++ie) {
            HLRBRep_EdgeData& ed = ds->EDataArray().ChangeValue(ie);
            ed.Used(!(ed.Selected() && !ed.Vertical()));
        }
        for (int iface = f1; iface <= f2; ++iface) {
            FACE* face = face_of(face_map(iface));
            HLRBRep_FaceIterator itf;
            for (itf.InitEdge(ds->FDataArray().ChangeValue(iface)); itf.MoreEdge();
                 itf.NextEdge()) {
                const int ie = itf.Edge();
                HLRBRep_EdgeData& ed = ds->EDataArray().ChangeValue(ie);
                if (ed.Used() || itf.IsoLine())
                    continue;
                if (itf.Internal()) {
                    draw(ie, face, true);
                } else if (ed.RgNLine() && !itf.OutLine()) {
                    continue;  // a seam inside one surface: not a drawn line
                } else {
                    draw(ie, face, false);
                }
            }
        }
        // Edges in no face: wires.
        for (int ie = e1; ie <= e2; ++ie) {
            HLRBRep_EdgeData& ed = ds->EDataArray().ChangeValue(ie);
            if (!ed.Used())
                draw(ie, nullptr, false);
        }
        for (EDGE* edge : model_order) {
            auto entry = std::unique_ptr<AHL_EDGE>(new AHL_EDGE());
            entry->body_ = body;
            entry->edge_ = edge;
            entry->face_ = nullptr;
            for (COEDGE* c : edge->coedges()) {
                if (c->loop() != nullptr) {
                    entry->face_ = c->loop()->face();
                    break;
                }
            }
            entry->segments_ = std::move(model[edge]);
            tidy(entry->segments_);
            if (!entry->segments_.empty())
                entries.push_back(std::move(entry));
        }
    }
    if (occlusion != 0)
        cut_at_piercings(entries);
    for (auto& entry : entries)
        KernelIndexer::append_new(results, entry.release());
    return outcome();
}

// The exact algorithm cuts an edge only where its image crosses the image of another edge or
// outline, and does not see that a part of an edge inside another body is hidden by it. An
// edge that passes through a face of another body (a wire through a solid, solids given
// separately that overlap) changes visibility where it crosses the face, inside the face's
// image, and is not cut there, and its parts inside the other body may be shown. Such an
// edge's pieces are cut at the crossings here and every part is classified again by a ray from
// its middle towards the eye. (An edge wholly inside another body, crossing none of its faces,
// is left as the algorithm gives it.)
void AHL::Impl::cut_at_piercings(std::vector<std::unique_ptr<AHL_EDGE>>& entries) const {
    const size_t n = drawn.size();
    std::vector<Bnd_Box> boxes(n);
    std::vector<bool> solid(n, false);
    std::unordered_map<const BODY*, size_t> index;
    Bnd_Box scene;
    for (size_t i = 0; i < n; ++i) {
        const TopoDS_Shape& shape = drawn[i]->shape().shape;
        BRepBndLib::Add(shape, boxes[i], false);
        boxes[i].Enlarge(10 * resabs);
        solid[i] = TopExp_Explorer(shape, TopAbs_FACE).More();
        index.emplace(drawn[i], i);
        scene.Add(boxes[i]);
    }
    // The bodies whose boxes meet each body's box (itself not included).
    std::vector<std::vector<size_t>> near(n);
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (boxes[i].IsOut(boxes[j]))
                continue;
            if (solid[j])
                near[i].push_back(j);
            if (solid[i])
                near[j].push_back(i);
            any |= solid[i] || solid[j];
        }
    }
    // A wire's edge can pass through a face of its own body (a wire lump beside a solid one).
    bool own_wires = false;
    for (const auto& entry : entries)
        own_wires |= entry->face_ == nullptr && solid[index.at(entry->body_)];
    if (!any && !own_wires)
        return;

    std::vector<std::unique_ptr<IntCurvesFace_ShapeIntersector>> crossing(n);
    auto faces_of = [&](size_t i) -> IntCurvesFace_ShapeIntersector& {
        if (!crossing[i]) {
            crossing[i] = std::make_unique<IntCurvesFace_ShapeIntersector>();
            crossing[i]->Load(drawn[i]->shape().shape, resabs);
        }
        return *crossing[i];
    };
    const double start = std::max(100 * resabs, 1e-7 * std::sqrt(scene.SquareExtent()));
    const gp_Vec towards_eye = to_gp(eye - target).Normalized();
    auto hidden_at = [&](const gp_Pnt& p) {
        gp_Vec ray = towards_eye;
        double far = Precision::Infinite();
        if (perspective != 0) {
            ray = gp_Vec(p, to_gp(eye));
            far = ray.Magnitude();
            if (far <= start)
                return false;
            ray /= far;
        }
        const gp_Lin line(p, gp_Dir(ray));
        for (size_t i = 0; i < n; ++i) {
            if (!solid[i] || boxes[i].IsOut(line))
                continue;
            IntCurvesFace_ShapeIntersector& faces = faces_of(i);
            faces.Perform(line, start, far);
            if (!faces.IsDone())
                continue;
            for (int k = 1; k <= faces.NbPnt(); ++k) {
                if (faces.Transition(k) != IntCurveSurface_Tangent)
                    return true;  // (a ray grazing a face at a point passes)
            }
        }
        return false;
    };

    std::vector<double> cuts;
    for (auto& entry : entries) {
        const size_t a = index.at(entry->body_);
        const bool wire_edge = entry->face_ == nullptr;
        if (near[a].empty() && !(wire_edge && solid[a]))
            continue;
        EDGE* edge = entry->edge();
        if (edge == nullptr)
            continue;
        const TopoDS_Edge& e = TopoDS::Edge(edge->shape().shape);
        Bnd_Box edge_box;
        BRepBndLib::Add(e, edge_box, false);
        const interval range = edge->param_range();
        Handle(BRepAdaptor_Curve) curve = new BRepAdaptor_Curve(e);
        cuts.clear();
        auto cross = [&](size_t b) {
            if (boxes[b].IsOut(edge_box))
                return;
            IntCurvesFace_ShapeIntersector& faces = faces_of(b);
            faces.Perform(curve, curve->FirstParameter(), curve->LastParameter());
            if (!faces.IsDone())
                return;
            for (int k = 1; k <= faces.NbPnt(); ++k) {
                if (faces.Transition(k) != IntCurveSurface_Tangent)
                    cuts.push_back(faces.WParameter(k));
            }
        };
        for (size_t b : near[a])
            cross(b);
        if (wire_edge && solid[a])
            cross(a);
        if (cuts.empty())
            continue;
        std::sort(cuts.begin(), cuts.end());
        const double margin = 1e-9 * std::max(1.0, range.length());
        const int hidden_code = entry->generated_ ? AHL_HIDDEN_OUTLINE : AHL_HIDDEN_EDGE;
        std::vector<ahl_segment> cut;
        for (const ahl_segment& s : entry->segments_) {
            double from = s.range.start_pt();
            const double to = s.range.end_pt();
            for (auto it = std::upper_bound(cuts.begin(), cuts.end(), from + margin);; ++it) {
                const double until = it == cuts.end() || *it >= to - margin ? to : *it;
                if (until > from + margin) {
                    const bool hidden = hidden_at(curve->Value((from + until) / 2));
                    cut.push_back({interval(from, until), hidden ? hidden_code : AHL_VISIBLE});
                    from = until;
                }
                if (until == to)
                    break;
            }
        }
        entry->segments_.swap(cut);
        tidy(entry->segments_);
    }
}

// The polygonal algorithm cannot take edges that lie in no face (it fails on the whole scene).
// Each such edge is drawn instead as the near edge of a face of its own, a narrow strip swept
// from a copy of the edge away from the eye: seen edge-on, the strip hides nothing but what
// lies exactly behind the edge, and its near edge is hidden by the other bodies as the wire
// edge is. Bodies without wire edges are taken as they are.
TopoDS_Shape AHL::Impl::polygonal_shape(size_t body_index) {
    const BODY& body = *drawn[body_index];
    const TopoDS_Shape& shape = body.shape().shape;
    if (!drawing_of(body).has_free_edges)
        return shape;
    const BodyDrawing& drawing = indexed_drawing_of(body);
    BRep_Builder builder;
    TopoDS_Compound loaded;
    builder.MakeCompound(loaded);
    for (TopExp_Explorer shells(shape, TopAbs_SHELL); shells.More(); shells.Next())
        builder.Add(loaded, shells.Current());
    for (TopExp_Explorer faces(shape, TopAbs_FACE, TopAbs_SHELL); faces.More(); faces.Next())
        builder.Add(loaded, faces.Current());
    const gp_Vec towards_eye = to_gp(eye - target).Normalized();
    for (TopExp_Explorer free_edges(shape, TopAbs_EDGE, TopAbs_FACE); free_edges.More();
         free_edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(free_edges.Current());
        const int found = drawing.find(edge);
        if (found < 0 || !drawing.edges[found].drawn || BRep_Tool::Degenerated(edge))
            continue;
        Bnd_Box bounds;
        BRepBndLib::Add(edge, bounds);
        if (bounds.IsVoid())
            continue;
        const double size = std::sqrt(bounds.SquareExtent());
        // (Parallel views only: the polygonal method refuses perspective.)
        const gp_Vec away = -towards_eye;
        // A copy, so that the strip's mesh does not stay on the body's own edge.
        const TopoDS_Shape copy = BRepBuilderAPI_Copy(edge, false, false).Shape();
        BRepPrimAPI_MakePrism strip(copy, away * std::max(1e-3 * size, 100 * resabs), false);
        if (!strip.IsDone())
            continue;  // an edge seen end-on: drawn as a point, not at all
        const TopoDS_Shape near = strip.FirstShape(copy);
        stand_ins.add(near, std::make_pair(body_index, found));
        for (TopExp_Explorer parts(strip.Shape(), TopAbs_EDGE); parts.More(); parts.Next()) {
            if (!parts.Current().IsSame(near))
                stand_ins.add(parts.Current(), std::make_pair(body_index, -1));
        }
        for (TopExp_Explorer parts(strip.Shape(), TopAbs_FACE); parts.More(); parts.Next())
            stand_ins.add(parts.Current(), std::make_pair(body_index, -1));
        builder.Add(loaded, strip.Shape());
    }
    return loaded;
}

// Meshes the faces of shape that have no mesh as fine as asked; the meshes are kept on the
// faces for the next computation. The deflection asked for is relative to the body's size,
// made absolute here: the modeler's mesher re-meshes every face on every call when asked for
// a relative deflection, while it keeps meshes that are fine enough for an absolute one. (A
// face whose mesh is fine enough is not even handed to the mesher: its check of an unchanged
// shape costs about as much as the hidden lines.)
void AHL::Impl::mesh(const TopoDS_Shape& shape, BodyDrawing* kept) {
    double size = kept != nullptr ? kept->size : -1;
    if (size < 0) {
        Bnd_Box bounds;
        BRepBndLib::Add(shape, bounds, true);
        if (bounds.IsVoid())
            return;
        double x0, y0, z0, x1, y1, z1;
        bounds.Get(x0, y0, z0, x1, y1, z1);
        size = std::max({x1 - x0, y1 - y0, z1 - z0});
        if (kept != nullptr)
            kept->size = size;
    }
    const double deflection = std::max(mesh_relative * size, 10 * resabs);
    // (What the last computation meshed is known; only the mesher itself changes meshes.)
    if (kept != nullptr && kept->meshed <= deflection)
        return;
    bool fine = true;
    TopLoc_Location placement;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More() && fine; faces.Next()) {
        const Handle(Poly_Triangulation)& triangles =
            BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), placement);
        fine = !triangles.IsNull() && triangles->Deflection() <= deflection;
    }
    if (!fine) {
        BRepMesh_IncrementalMesh(shape, deflection, false, mesh_angular);
        // The mesher records the distance it measured on its mesh, which on some surfaces
        // (spheres) is a little over the distance asked for; meshing again gives the same
        // mesh. Such a mesh is recorded as made for the distance asked, so that it is kept.
        for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
            const Handle(Poly_Triangulation)& triangles =
                BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), placement);
            if (triangles.IsNull())
                return;  // a face the mesher could not mesh: it is tried again next time
            if (triangles->Deflection() > deflection)
                triangles->Deflection(deflection);
        }
    }
    if (kept != nullptr)
        kept->meshed = deflection;
}

outcome AHL::Impl::compute_polygonal() {
    report(0);
    if (aborted())
        return outcome(eKernelAborted, "aborted");
    poly = new HLRBRep_PolyAlgo();
    stand_ins.clear();
    for (size_t i = 0; i < drawn.size(); ++i) {
        const TopoDS_Shape shape = polygonal_shape(i);
        // (The strips standing in for wire edges are new each time: such bodies are checked.)
        BodyDrawing& kept = drawing_of(*drawn[i]);
        mesh(shape, kept.has_free_edges ? nullptr : &kept);
        poly->Load(shape);
        report(static_cast<int>(50.0 * (i + 1) / drawn.size()));
        if (aborted())
            return outcome(eKernelAborted, "aborted");
    }
    poly->Projector(projector());
    poly->Update();
    report(100);
    if (aborted())
        return outcome(eKernelAborted, "aborted");
    return outcome();
}

namespace {

// Adds the segment [a, b] (either way round) with code; a segment that continues the last one
// with the same code extends it instead (an edge's chords mostly come in order, so its list
// stays short).
void append_segment(std::vector<ahl_segment>& out, double a, double b, int code) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (!out.empty() && out.back().visibility == code) {
        ahl_segment& last = out.back();
        const double tol = 1e-12 * (1 + std::abs(lo) + std::abs(hi));
        if (std::abs(lo - last.range.end_pt()) <= tol) {
            last.range = interval(last.range.start_pt(), hi);
            return;
        }
        if (std::abs(hi - last.range.start_pt()) <= tol) {
            last.range = interval(lo, last.range.end_pt());
            return;
        }
    }
    out.push_back({interval(lo, hi), code});
}

// The parameter of p (a point on or near the edge) on the edge's curve, within its range.
double parameter_on_edge(const BodyDrawing::Edge& edge, const gp_Pnt& p) {
    const interval& range = edge.range;
    double t = range.start_pt();
    if (edge.kind == BodyDrawing::Edge::line) {
        t = (from_gp(p) - edge.origin) % edge.u;
    } else if (edge.kind == BodyDrawing::Edge::ellipse) {
        const vector d = from_gp(p) - edge.origin;
        t = std::atan2(d % edge.v, d % edge.u);
        while (t < range.start_pt() - 1e-9)
            t += 2 * M_PI;
        while (t > range.end_pt() + 1e-9 && t - 2 * M_PI >= range.start_pt() - 1e-9)
            t -= 2 * M_PI;
    } else {
        double first = 0, last = 0;
        Handle(Geom_Curve) g =
            BRep_Tool::Curve(TopoDS::Edge(edge.edge->shape().shape), first, last);
        GeomAPI_ProjectPointOnCurve projection(p, g, first, last);
        if (projection.NbPoints() > 0)
            t = projection.LowerDistanceParameter();
    }
    return std::min(std::max(t, range.start_pt()), range.end_pt());
}

}  // namespace

outcome AHL::Impl::collect_polygonal(ENTITY_LIST& results) {
    if (poly.IsNull())
        return outcome();
    std::vector<const BodyDrawing*> drawings;
    drawings.reserve(drawn.size());
    for (BODY* body : drawn) {
        drawings.push_back(&indexed_drawing_of(*body));
        ++drawings.back()->collections;
    }
    // The chords come body by body, edge by edge and face by face: the body of the last chord
    // is searched first, and what the last chord's shape led to is kept, so that the indices
    // are searched about once per edge or face and not once per chord.
    size_t body_at = 0;
    auto find = [&](const TopoDS_Shape& shape, size_t& body) {
        for (size_t k = 0; k < drawings.size(); ++k) {
            const size_t b =
                body_at + k < drawings.size() ? body_at + k : body_at + k - drawings.size();
            const int found = drawings[b]->find(shape);
            if (found != -1) {
                body = body_at = b;
                return found;
            }
        }
        return -1;
    };

    std::deque<ModelEdge> model;  // (stays in place as it grows)
    TopoDS_Shape last_shape;
    ModelEdge* last_model = nullptr;  // null: the last shape is not drawn
    FACE* last_face = nullptr;
    BODY* last_body = nullptr;
    std::vector<std::unique_ptr<AHL_EDGE>> entries;
    AHL_EDGE* outline = nullptr;  // the generated entry the last chord went to

    HLRAlgo_EdgeStatus status;
    TopoDS_Shape shape;
    Standard_Boolean reg1 = false, regn = false, outl = false, intl = false;
    // Calls use(a, b, code) for each visible or hidden piece [a, b] of the chord (0 to 1).
    auto each_piece = [&](auto&& use) {
        HLRAlgo_EdgeIterator it;
        double a = 0, b = 0;
        Standard_ShortReal ta = 0, tb = 0;
        for (it.InitVisible(status); it.MoreVisible(); it.NextVisible()) {
            it.Visible(a, ta, b, tb);
            use(a, b, AHL_VISIBLE);
        }
        for (it.InitHidden(status); it.MoreHidden(); it.NextHidden()) {
            it.Hidden(a, ta, b, tb);
            use(a, b, -1);
        }
    };
    const bool show_all = occlusion == 0;
    for (show_all ? poly->InitShow() : poly->InitHide();
         show_all ? poly->MoreShow() : poly->MoreHide();
         show_all ? poly->NextShow() : poly->NextHide()) {
        HLRAlgo_BiPoint::PointsT& points = show_all
                                               ? poly->Show(shape, reg1, regn, outl, intl)
                                               : poly->Hide(status, shape, reg1, regn, outl, intl);
        if (show_all)
            status = HLRAlgo_EdgeStatus(0, 0, 1, 0);
        const gp_Pnt p1(points.Pnt1), p2(points.Pnt2);
        const double length = p1.Distance(p2);
        if (length < 1e-12 || shape.IsNull())
            continue;
        if (shape.ShapeType() == TopAbs_EDGE) {
            outline = nullptr;
            if (!shape.IsSame(last_shape)) {
                last_shape = shape;
                last_model = nullptr;
                const BodyDrawing::Edge* edge = nullptr;
                size_t body = 0;
                std::pair<size_t, int> stand_in;
                if (!stand_ins.empty() && stand_ins.find(shape, stand_in)) {
                    body = stand_in.first;
                    if (stand_in.second >= 0)
                        edge = &drawings[body]->edges[stand_in.second];
                } else {
                    const int found = find(shape, body);
                    if (found >= 0)
                        edge = &drawings[body]->edges[found];
                }
                if (edge == nullptr || !edge->drawn)
                    continue;
                if (edge->stamp == drawings[body]->collections) {
                    last_model = edge->model;
                } else {
                    if (smooth_angle > 0 && edge->bend < 0)
                        edge->bend = bend_angle(*edge->edge);
                    if (smooth_angle > 0 && edge->bend < smooth_angle)
                        continue;
                    model.push_back(ModelEdge());
                    last_model = &model.back();
                    last_model->edge = edge;
                    last_model->body = drawn[body];
                    edge->stamp = drawings[body]->collections;
                    edge->model = last_model;
                }
            }
            if (last_model == nullptr)
                continue;
            const BodyDrawing::Edge& edge = *last_model->edge;
            double t1 = parameter_on_edge(edge, p1);
            double t2 = parameter_on_edge(edge, p2);
            // A chord that ends where a closed curve starts again.
            const interval& range = edge.range;
            if (edge.closed && std::abs(t2 - t1) > range.length() / 2) {
                if (t1 < t2)
                    t1 = range.end_pt();
                else
                    t2 = range.end_pt();
            }
            each_piece([&](double a, double b, int code) {
                const double u = t1 + a * (t2 - t1), v = t1 + b * (t2 - t1);
                if (std::abs(v - u) > 0)
                    append_segment(last_model->segments, u, v, code < 0 ? AHL_HIDDEN_EDGE : code);
            });
            continue;
        }
        // A piece of a generated outline (the outlines of the strips standing in for wire
        // edges are not drawn).
        if (!shape.IsSame(last_shape)) {
            last_shape = shape;
            last_model = nullptr;
            last_face = nullptr;
            outline = nullptr;
            size_t body = 0;
            std::pair<size_t, int> stand_in;
            const int found = !stand_ins.empty() && stand_ins.find(shape, stand_in)
                                  ? -1  // a strip's outline: not drawn
                                  : find(shape, body);
            if (found < -1) {
                last_face = drawings[body]->faces[-2 - found];
                last_body = drawn[body];
            }
        }
        if (last_face == nullptr)
            continue;
        // A chord that goes straight on from the last one extends its entry.
        const gp_Vec along(p1, p2);
        double offset = 0;
        if (outline != nullptr) {
            const gp_Vec before(to_gp(outline->chord_[0]), to_gp(outline->chord_[1]));
            const double so_far = before.Magnitude();
            if (to_gp(outline->chord_[1]).Distance(p1) <= 1e-9 * (so_far + length) &&
                before.Crossed(along).Magnitude() <= 1e-9 * so_far * length &&
                before.Dot(along) > 0) {
                offset = so_far;
                outline->chord_[1] = from_gp(p2);
            } else {
                outline = nullptr;
            }
        }
        if (outline == nullptr) {
            auto entry = std::unique_ptr<AHL_EDGE>(new AHL_EDGE());
            entry->generated_ = true;
            entry->chord_[0] = from_gp(p1);
            entry->chord_[1] = from_gp(p2);
            entry->face_ = last_face;
            entry->body_ = last_body;
            outline = entry.get();
            entries.push_back(std::move(entry));
        }
        each_piece([&](double a, double b, int code) {
            if (b > a) {
                append_segment(outline->segments_, offset + a * length, offset + b * length,
                               code < 0 ? AHL_HIDDEN_OUTLINE : code);
            }
        });
    }
    // Outline entries too short for an edge of their own are left out.
    std::vector<std::unique_ptr<AHL_EDGE>> kept;
    kept.reserve(entries.size() + model.size());
    for (auto& entry : entries) {
        tidy(entry->segments_);
        if (!entry->segments_.empty() && distance(entry->chord_[0], entry->chord_[1]) >= resabs)
            kept.push_back(std::move(entry));
    }
    for (ModelEdge& m : model) {
        auto entry = std::unique_ptr<AHL_EDGE>(new AHL_EDGE());
        entry->body_ = m.body;
        entry->edge_ = m.edge->edge;
        entry->face_ = m.edge->face;
        entry->segments_ = std::move(m.segments);
        tidy(entry->segments_);
        if (!entry->segments_.empty())
            kept.push_back(std::move(entry));
    }
    for (auto& entry : kept)
        KernelIndexer::append_new(results, entry.release());
    return outcome();
}
