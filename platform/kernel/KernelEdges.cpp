// Making edges and wires.

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Precision.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <TopoDS_Iterator.hxx>

#include <functional>
#include <set>

#include "platform/kernel/KernelFacets.h"
#include "platform/kernel/KernelShape.h"

namespace {

// A point is finite only if all three coordinates are.
bool finite(const position& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// A NaN or infinite component makes the length non-finite, so one check covers all three.
bool finite(const vector& v) {
    return std::isfinite(v.len());
}

// Works with any builder that offers IsDone and Edge. On failure edge is not touched, so each
// caller clears it first.
template <class Make>
outcome edge_result(Make&& make, EDGE*& edge, const char* what) {
    if (!make.IsDone())
        return outcome(eKernelOperationFailed, std::string(what) + " not made");
    edge = KernelIndexer::make_free_edge(make.Edge());
    return outcome();
}

}  // namespace

// edge is cleared first, so every failing return leaves it null.
outcome api_mk_ed_line(const position& a, const position& b, EDGE*& edge) {
    edge = nullptr;
    if (!finite(a) || !finite(b))
        return outcome(eKernelBadArgument, "line end not finite");
    if (distance(a, b) < resabs)
        return outcome(eKernelDegenerate, "zero-length line");
    return guarded("line edge", [&] {
        // Built directly: what the edge builder makes of two points, without its checks.
        const gp_Pnt pa = to_gp(a), pb = to_gp(b);
        BRep_Builder builder;
        TopoDS_Vertex va, vb;
        builder.MakeVertex(va, pa, Precision::Confusion());
        builder.MakeVertex(vb, pb, Precision::Confusion());
        TopoDS_Edge e;
        // The line's parameter is arc length from pa along the unit direction to pb. That is why
        // the range set below runs from 0 to the distance between the points.
        builder.MakeEdge(e, new Geom_Line(pa, gp_Dir(gp_Vec(pa, pb))), Precision::Confusion());
        // The start vertex is FORWARD and the end vertex REVERSED, which is the orientation the
        // edge needs to run from a to b.
        builder.Add(e, va.Oriented(TopAbs_FORWARD));
        builder.Add(e, vb.Oriented(TopAbs_REVERSED));
        builder.Range(e, 0, pa.Distance(pb));
        edge = KernelIndexer::make_free_edge(e);
        return outcome();
    });
}

outcome api_mk_ed_ellipse(const position& centre, const unit_vector& normal,
                          const vector& major_axis, double radius_ratio, double start_param,
                          double end_param, EDGE*& edge) {
    edge = nullptr;
    if (!finite(centre) || !finite(major_axis) || !std::isfinite(start_param) ||
        !std::isfinite(end_param)) {
        return outcome(eKernelBadArgument, "ellipse data not finite");
    }
    if (normal.is_null())
        return outcome(eKernelDegenerate, "ellipse normal is null");
    const double major = major_axis.len();
    if (major < resabs)
        return outcome(eKernelDegenerate, "ellipse major axis too short");
    // The % product of the normalised major axis and the normal must stay within 1e-6 of zero.
    if (std::abs(unit_vector(major_axis) % normal) > 1e-6) {
        return outcome(eKernelBadArgument, "ellipse major axis not perpendicular to its normal");
    }
    // The minor radius, major * radius_ratio, must also reach resabs, so very thin ellipses are
    // refused.
    if (!(radius_ratio > 0) || !std::isfinite(radius_ratio) || major * radius_ratio < resabs) {
        return outcome(eKernelBadArgument, "ellipse ratio must be positive");
    }
    if (!(end_param > start_param)) {
        return outcome(eKernelBadArgument, "ellipse end parameter not after its start");
    }
    return guarded("ellipse edge", [&] {
        const ellipse shape(centre, normal, major_axis, radius_ratio);
        Handle(Geom_Curve) c = make_geom_curve(shape);
        if (c.IsNull())
            return outcome(eKernelOperationFailed, "ellipse curve not made");
        // With the minor radius the longer, the curve starts a quarter turn later.
        const double shift = radius_ratio > 1 + 1e-12 ? -M_PI / 2 : 0.0;
        // A span of a full turn or more builds the whole closed ellipse. The start parameter is
        // then ignored: 1 to 1 + 2π gives the full curve.
        if (end_param - start_param >= 2 * M_PI - 1e-12) {
            return edge_result(BRepBuilderAPI_MakeEdge(c), edge, "ellipse edge");
        }
        return edge_result(BRepBuilderAPI_MakeEdge(c, start_param + shift, end_param + shift), edge,
                           "ellipse edge");
    });
}

outcome api_mk_ed_int_ctrlpts(int degree, bool rational, bool closed, bool periodic,
                              int num_ctrlpts, const position ctrlpts[], const double weights[],
                              double point_tol, int num_knots, const double knots[],
                              double knot_tol, EDGE*& edge) {
    edge = nullptr;
    if (ctrlpts == nullptr || knots == nullptr || (rational && weights == nullptr)) {
        return outcome(eKernelNullArgument, "B-spline data missing");
    }
    // The counts are capped at one million each before any data is copied.
    if (num_ctrlpts < 2 || num_knots < 2 || num_ctrlpts > 1000000 || num_knots > 1000000) {
        return outcome(eKernelBadArgument, "B-spline counts out of range");
    }
    (void)closed;
    (void)periodic;
    (void)point_tol;
    bs3_curve bs;
    bs.degree = degree;
    bs.rational = rational;
    bs.ctrlpts.assign(ctrlpts, ctrlpts + num_ctrlpts);
    if (rational)
        bs.weights.assign(weights, weights + num_ctrlpts);
    bs.knots.assign(knots, knots + num_knots);
    Handle(Geom_BSplineCurve) c;
    // A negative knot_tol is treated as 0. Everything else is validated by make_bspline, and the
    // edge spans the whole curve.
    outcome made = make_bspline(bs, std::max(0.0, knot_tol), c);
    if (!made.ok())
        return made;
    return guarded("B-spline edge",
                   [&] { return edge_result(BRepBuilderAPI_MakeEdge(c), edge, "B-spline edge"); });
}

// Each edge must be non-null, free (no owning body and not held by a result) and given only once,
// which the set checks. On success the caller's EDGE objects pass into the new body's pool.
outcome api_make_ewire(int num_edges, EDGE* const edges[], BODY*& wire) {
    wire = nullptr;
    if (edges == nullptr || num_edges < 1)
        return outcome(eKernelNullArgument, "no edges");
    std::set<EDGE*> distinct;
    for (int i = 0; i < num_edges; ++i) {
        EDGE* e = edges[i];
        if (e == nullptr)
            return outcome(eKernelNullArgument, "null edge");
        if (e->owning_body() != nullptr || KernelIndexer::is_held_by_result(*e)) {
            return outcome(eKernelWrongOwner, "edge is not free");
        }
        if (!distinct.insert(e).second)
            return outcome(eKernelBadArgument, "edge given twice");
    }
    // Maps the modeler's edge keys to the caller's EDGE objects. It fills as wires are made and is
    // handed to the body at the end.
    EntityPool adopted;
    std::vector<TopoDS_Shape> wires;
    outcome result = guarded("wire from edges", [&] {
        // Edges that meet end to end (within their vertices' tolerance) share one wire.
        std::vector<int> group(num_edges);
        for (int i = 0; i < num_edges; ++i)
            group[i] = i;
        // A union-find root lookup that also points each visited entry at its root, so later
        // lookups are short.
        std::function<int(int)> root = [&](int i) {
            return group[i] == i ? i : group[i] = root(group[i]);
        };
        auto ends = [&](int i) {
            return std::make_pair(edges[i]->start_pos(), edges[i]->end_pos());
        };
        for (int i = 0; i < num_edges; ++i) {
            for (int j = i + 1; j < num_edges; ++j) {
                const auto a = ends(i), b = ends(j);
                // Ends are compared with == on positions. The grouping is transitive: edges A–B
                // and B–C join one group even if A and C never touch.
                if (a.first == b.first || a.first == b.second || a.second == b.first ||
                    a.second == b.second) {
                    group[root(j)] = root(i);
                }
            }
        }
        std::vector<int> roots;
        for (int i = 0; i < num_edges; ++i) {
            if (root(i) == i)
                roots.push_back(i);
        }
        std::vector<TopoDS_Shape> general;  // wires of the wire builder, matched below
        for (int r : roots) {
            TopTools_ListOfShape members;
            std::vector<int> indices;
            std::vector<TopoDS_Edge> chain;
            for (int i = 0; i < num_edges; ++i) {
                if (root(i) == r) {
                    members.Append(edges[i]->shape().shape);
                    indices.push_back(i);
                    chain.push_back(TopoDS::Edge(edges[i]->shape().shape));
                }
            }
            // Edges given end to start make their wire at once.
            TopoDS_Wire direct;
            std::vector<TopoDS_Edge> images;
            // On success, images[j] is paired with the caller's edge at indices[j]. This relies on
            // facet_chain_wire returning images in the order of chain.
            if (facet_chain_wire(chain, direct, images)) {
                for (size_t j = 0; j < indices.size(); ++j)
                    adopted[edge_key(images[j])].reset(edges[indices[j]]);
                wires.push_back(direct);
                continue;
            }
            // Groups that are not a direct chain go to the general wire builder. If any group
            // fails, the whole call fails.
            BRepBuilderAPI_MakeWire make;
            make.Add(members);
            if (!make.IsDone())
                return outcome(eKernelOperationFailed, "edges do not form a wire");
            wires.push_back(make.Wire());
            general.push_back(make.Wire());
        }
        // The wire builder may give an edge new vertices; the EDGE object then stands for the
        // rebuilt edge, which keeps the curve.
        for (const TopoDS_Shape& w : general) {
            for (TopoDS_Iterator it(w); it.More(); it.Next()) {
                const TopoDS_Edge& e = TopoDS::Edge(it.Value());
                double f = 0, l = 0;
                const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
                for (int i = 0; i < num_edges; ++i) {
                    const TopoDS_Edge& given = TopoDS::Edge(edges[i]->shape().shape);
                    double gf = 0, gl = 0;
                    const bool same = given.TShape() == e.TShape() ||
                                      (!c.IsNull() && BRep_Tool::Curve(given, gf, gl) == c &&
                                       std::abs(gf - f) < 1e-12 && std::abs(gl - l) < 1e-12);
                    // A builder edge adopts the first caller edge that shares its TShape, or its
                    // curve handle with a range within 1e-12. That caller edge must not already be
                    // adopted. The inner scan keeps any EDGE object from being adopted twice.
                    if (same && !adopted.count(edge_key(e))) {
                        bool taken = false;
                        for (const auto& entry : adopted)
                            taken |= entry.second.get() == edges[i];
                        if (!taken) {
                            adopted[edge_key(e)].reset(edges[i]);
                            break;
                        }
                    }
                }
            }
        }
        // Every caller edge must end up adopted exactly once. Otherwise some edge had no match in
        // the wires.
        if (static_cast<int>(adopted.size()) != num_edges) {
            return outcome(eKernelOperationFailed, "edges lost in the wire");
        }
        return outcome();
    });
    if (!result.ok()) {
        // The pool never owned the caller's edges on failure.
        for (auto& entry : adopted)
            entry.second.release();
        return result;
    }
    // The body starts with an empty shape. reshape then installs the compound of all wires
    // together with the adopted pool.
    wire = KernelIndexer::make_body(TopoDS_Shape());
    KernelIndexer::reshape(*wire, make_compound(wires), nullptr, std::move(adopted));
    return outcome();
}

// Only consecutive positions are checked for coincidence. Points that repeat further apart are
// passed on, and no closing segment is added.
outcome api_make_wire(int num_pts, const position pts[], BODY*& wire) {
    wire = nullptr;
    if (pts == nullptr)
        return outcome(eKernelNullArgument, "no positions");
    if (num_pts < 2)
        return outcome(eKernelBadArgument, "a wire needs two positions");
    for (int i = 0; i < num_pts; ++i) {
        if (!finite(pts[i]))
            return outcome(eKernelBadArgument, "position not finite");
        if (i > 0 && distance(pts[i - 1], pts[i]) < resabs) {
            return outcome(eKernelDegenerate, "consecutive positions coincide");
        }
    }
    return guarded("polyline wire", [&] {
        BRepBuilderAPI_MakePolygon polygon;
        for (int i = 0; i < num_pts; ++i)
            polygon.Add(to_gp(pts[i]));
        if (!polygon.IsDone())
            return outcome(eKernelOperationFailed, "polyline not made");
        wire = KernelIndexer::make_body(make_compound({polygon.Wire()}));
        return outcome();
    });
}

namespace {

// The parameter of p on c, or false when p is not on c.
bool parameter_on(const Handle(Geom_Curve) & c, const position& p, double& t) {
    GeomAPI_ProjectPointOnCurve projection(to_gp(p), c);
    if (projection.NbPoints() == 0)
        return false;
    const double tol =
        std::max(resabs, 1e-9 * (std::abs(p.x()) + std::abs(p.y()) + std::abs(p.z())));
    if (projection.LowerDistance() > tol)
        return false;
    t = projection.LowerDistanceParameter();
    return true;
}

}  // namespace

outcome api_build_wire(bool closed, int num_pts, const position pts[], const curve* const curves[],
                       BODY*& wire) {
    wire = nullptr;
    if (pts == nullptr || curves == nullptr)
        return outcome(eKernelNullArgument, "no positions");
    if (num_pts < 2 || (closed && num_pts < 1)) {
        return outcome(eKernelBadArgument, "too few positions");
    }
    for (int i = 0; i < num_pts; ++i) {
        if (!finite(pts[i]))
            return outcome(eKernelBadArgument, "position not finite");
    }
    return guarded("wire from curves", [&] {
        // A closed wire adds a segment from the last position back to the first. Three closed
        // positions give three segments, and curves needs an entry for each.
        const int segments = closed ? num_pts : num_pts - 1;
        BRepBuilderAPI_MakeWire make;
        for (int i = 0; i < segments; ++i) {
            const position& a = pts[i];
            const position& b = pts[(i + 1) % num_pts];
            TopoDS_Edge e;
            if (curves[i] == nullptr || curves[i]->type() == STRAIGHT_TYPE) {
                if (distance(a, b) < resabs)
                    return outcome(eKernelDegenerate, "zero-length segment");
                if (curves[i] != nullptr) {
                    Handle(Geom_Curve) c = make_geom_curve(*curves[i]);
                    double ta = 0, tb = 0;
                    // A given straight must pass through both ends within tolerance. Even then,
                    // the edge itself is built from the two positions alone.
                    if (c.IsNull() || !parameter_on(c, a, ta) || !parameter_on(c, b, tb)) {
                        return outcome(eKernelBadArgument, "position not on its line");
                    }
                }
                BRepBuilderAPI_MakeEdge edge(to_gp(a), to_gp(b));
                if (!edge.IsDone())
                    return outcome(eKernelOperationFailed, "segment not made");
                e = edge.Edge();
            } else {
                Handle(Geom_Curve) c = make_geom_curve(*curves[i]);
                if (c.IsNull())
                    return outcome(eKernelBadArgument, "curve not usable");
                double ta = 0, tb = 0;
                if (!parameter_on(c, a, ta) || !parameter_on(c, b, tb)) {
                    return outcome(eKernelBadArgument, "position not on its curve");
                }
                // On a periodic curve tb is moved into (ta, ta + period], so the edge runs forward
                // from a to b. On a circle, ta = 5 and tb = 1 give tb ≈ 7.28.
                if (c->IsPeriodic()) {
                    const double period = c->Period();
                    while (tb <= ta + 1e-12)
                        tb += period;
                    while (tb - ta > period + 1e-12)
                        tb -= period;
                }
                BRepBuilderAPI_MakeEdge edge = ta < tb ? BRepBuilderAPI_MakeEdge(c, ta, tb)
                                                       : BRepBuilderAPI_MakeEdge(c, tb, ta);
                if (!edge.IsDone())
                    return outcome(eKernelOperationFailed, "segment not made");
                e = edge.Edge();
                // When a non-periodic curve runs from b to a, the edge is built over [tb, ta] and
                // reversed so that it still goes from a to b.
                if (ta > tb)
                    e.Reverse();
            }
            // Segments are added in order. Each must connect to the wire built so far, otherwise
            // the call fails.
            make.Add(e);
            if (!make.IsDone())
                return outcome(eKernelOperationFailed, "segments do not connect");
        }
        wire = KernelIndexer::make_body(make_compound({make.Wire()}));
        return outcome();
    });
}
