// Sheets and solids: covering wires, two-sided sheets, sweeps along a vector, iso curves.

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <set>

#include "platform/kernel/KernelFacets.h"
#include "platform/kernel/KernelShape.h"

outcome api_cover_wires(BODY* wire_body, const surface* surf, ENTITY_LIST& faces) {
    if (wire_body == nullptr)
        return outcome(eKernelNullArgument, "no body to cover");
    // A null surf lets the modeler find each wire's plane; any other surface type is rejected
    // before work starts.
    if (surf != nullptr && surf->type() != PLANE_TYPE) {
        return outcome(eKernelBadArgument, "wires can be covered by planes only");
    }
    std::vector<TopoDS_Shape> tops, result;
    // Each top-level shape is handled on its own, and shapes other than wires and edges pass into
    // the result unchanged.
    flatten_compound(wire_body->shape().shape, tops);
    // Holds the TShape pointers of the faces built here, so that after reshape only the new FACE
    // entities are reported.
    std::set<const void*> made;
    outcome covered = guarded("cover wires", [&] {
        for (const TopoDS_Shape& top : tops) {
            if (top.ShapeType() != TopAbs_WIRE && top.ShapeType() != TopAbs_EDGE) {
                result.push_back(top);
                continue;
            }
            TopoDS_Wire wire;
            if (top.ShapeType() == TopAbs_EDGE) {
                // A lone edge becomes a one-edge wire, which passes the closed test below only if
                // the edge closes on itself, such as a full circle.
                BRepBuilderAPI_MakeWire make(TopoDS::Edge(top));
                if (!make.IsDone())
                    return outcome(eKernelOperationFailed, "wire not made");
                wire = make.Wire();
            } else {
                wire = TopoDS::Wire(top);
            }
            // Any open wire fails the whole call. Because reshape runs only after the guarded
            // block succeeds, the body keeps its old shape on every failure.
            if (!BRep_Tool::IsClosed(wire))
                return outcome(eKernelNotClosed, "wire is open");
            TopoDS_Face face;
            if (surf != nullptr) {
                const auto& p = static_cast<const plane&>(*surf);
                if (p.normal.is_null())
                    return outcome(eKernelBadArgument, "plane normal is null");
                const gp_Pln pln(to_gp(p.root_point), gp_Dir(to_gp(p.normal)));
                TopTools_IndexedMapOfShape vertices;
                TopExp::MapShapes(wire, TopAbs_VERTEX, vertices);
                for (int i = 1; i <= vertices.Extent(); ++i) {
                    // Only the vertices are tested against the plane, each within resabs; the edge
                    // interiors between them are not sampled.
                    if (pln.Distance(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)))) > resabs) {
                        return outcome(eKernelNotPlanar, "wire is not on the plane");
                    }
                }
                // facet_cover_polygon is tried first; only when it returns false is the modeler's
                // face maker used on the given plane.
                if (!facet_cover_polygon(wire, &pln, face)) {
                    // The true flag makes the wire bound the inside of the face on the plane.
                    BRepBuilderAPI_MakeFace make(pln, wire, true);
                    if (!make.IsDone())
                        return outcome(eKernelNotPlanar, "wire not covered");
                    face = make.Face();
                }
            } else if (!facet_cover_polygon(wire, nullptr, face)) {
                // The true flag restricts the search to a plane, so a non-planar wire fails here
                // and is reported as not planar.
                BRepBuilderAPI_MakeFace make(wire, true);
                if (!make.IsDone())
                    return outcome(eKernelNotPlanar, "wire is not planar");
                face = make.Face();
            }
            made.insert(face.TShape().get());
            result.push_back(face);
        }
        // A body with no wire or edge among its top shapes has nothing to cover, which counts as
        // the wrong body type.
        if (made.empty())
            return outcome(eKernelWrongBodyType, "body has no wire to cover");
        return outcome();
    });
    if (!covered.ok())
        return covered;
    // With no history, an entity keeps its identity only if its own modeler shape remains in the
    // new compound.
    KernelIndexer::reshape(*wire_body, make_compound(result), nullptr);
    // Only faces built by this call are appended; faces carried over from the body are skipped,
    // and the caller's list is not cleared.
    for (FACE* face : wire_body->faces()) {
        if (made.count(face->shape().shape.TShape().get()))
            faces.add(face);
    }
    return outcome();
}

outcome api_body_to_2d(BODY* sheet) {
    if (sheet == nullptr)
        return outcome(eKernelNullArgument, "no body");
    // This only sets the body's flag; it checks neither the body type nor the shape.
    KernelIndexer::set_two_sided(*sheet, true);
    return outcome();
}

namespace {

outcome check_path(const vector& path) {
    // Finiteness is checked first because a NaN length compares false with resabs and would
    // otherwise pass the length test.
    if (!std::isfinite(path.len()))
        return outcome(eKernelBadArgument, "sweep vector not finite");
    // A sweep shorter than resabs would give a prism with no thickness.
    if (path.len() < resabs)
        return outcome(eKernelDegenerate, "sweep vector too short");
    return outcome();
}

}  // namespace

outcome api_rsw_wire_vec(BODY* wire_body, const vector& path) {
    if (wire_body == nullptr)
        return outcome(eKernelNullArgument, "no body to sweep");
    if (wire_body->body_type() != BodyType::wire) {
        return outcome(eKernelWrongBodyType, "only a wire body sweeps into a sheet");
    }
    outcome checked = check_path(path);
    if (!checked.ok())
        return checked;
    return guarded("sweep wire", [&] {
        // The arguments are no copy and canonize; the prism is built from the body's entire shape.
        BRepPrimAPI_MakePrism prism(wire_body->shape().shape, to_gp(path), false, true);
        if (!prism.IsDone())
            return outcome(eKernelOperationFailed, "sweep failed");
        KernelIndexer::reshape(*wire_body, prism.Shape(),
                               [&](const TopoDS_Shape& s) { return prism.Modified(s); });
        return outcome();
    });
}

outcome api_rsw_face_vec(FACE* face, const vector& path) {
    if (face == nullptr)
        return outcome(eKernelNullArgument, "no face to sweep");
    BODY* body = face->owning_body();
    if (body == nullptr)
        return outcome(eKernelWrongOwner, "face is in no body");
    outcome checked = check_path(path);
    if (!checked.ok())
        return checked;
    std::vector<TopoDS_Shape> tops;
    // A local copy of the top shapes; one entry is replaced below and the compound is rebuilt from
    // all of them.
    flatten_compound(body->shape().shape, tops);
    return guarded("sweep face", [&] {
        for (TopoDS_Shape& top : tops) {
            TopTools_IndexedMapOfShape faces;
            TopExp::MapShapes(top, TopAbs_FACE, faces);
            // The map compares shapes by TShape and location, so the same face at another
            // placement does not match.
            if (!faces.Contains(face->shape().shape))
                continue;
            // The face must be the only face of its top shape, and that top must not be a solid; a
            // face inside a two-face shell is rejected.
            if (faces.Extent() != 1 || top.ShapeType() == TopAbs_SOLID) {
                return outcome(eKernelBadArgument, "only a face that is a sheet of its own sweeps");
            }
            BRepPrimAPI_MakePrism prism(face->shape().shape, to_gp(path), false, true);
            if (!prism.IsDone())
                return outcome(eKernelOperationFailed, "sweep failed");
            // Only the top holding the face is replaced, so the body's other lumps stay in the
            // rebuilt compound.
            top = prism.Shape();
            KernelIndexer::reshape(*body, make_compound(tops),
                                   [&](const TopoDS_Shape& s) { return prism.Modified(s); });
            return outcome();
        }
        // Reached when no top contains the face's shape, that is, the face does not stand for any
        // shape of its body.
        return outcome(eKernelWrongOwner, "face not found in its body");
    });
}

namespace {

outcome face_iso(bool u_iso, double value, FACE* face, EDGE*& iso) {
    iso = nullptr;
    if (face == nullptr)
        return outcome(eKernelNullArgument, "no face");
    if (!std::isfinite(value))
        return outcome(eKernelBadArgument, "iso parameter not finite");
    // own is the range of the fixed parameter; other is the range the iso curve runs over.
    const interval& own = u_iso ? face->u_range() : face->v_range();
    const interval& other = u_iso ? face->v_range() : face->u_range();
    // The tolerance grows with the range: for [0, 10] it is 1e-9 * 11 = 1.1e-8, so 10.00000001 is
    // still accepted.
    const double tol = 1e-9 * (1 + own.length());
    if (value < own.start_pt() - tol || value > own.end_pt() + tol) {
        return outcome(eKernelBadArgument, "iso parameter outside the face");
    }
    return guarded("iso curve", [&] {
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(face->shape().shape));
        if (s.IsNull())
            return outcome(eKernelOperationFailed, "face has no surface");
        Handle(Geom_Curve) c = u_iso ? s->UIso(value) : s->VIso(value);
        if (c.IsNull())
            return outcome(eKernelOperationFailed, "no iso curve");
        // The length is measured only over the face's part of the curve; an iso line through a
        // pole, such as a sphere's, has none.
        GeomAdaptor_Curve adaptor(c, other.start_pt(), other.end_pt());
        if (GCPnts_AbscissaPoint::Length(adaptor) < resabs) {
            return outcome(eKernelDegenerate, "iso curve has no length (a pole)");
        }
        BRepBuilderAPI_MakeEdge make(c, other.start_pt(), other.end_pt());
        if (!make.IsDone())
            return outcome(eKernelOperationFailed, "iso edge not made");
        // The result is a new free edge in no body; the face and its body are not changed.
        iso = KernelIndexer::make_free_edge(make.Edge());
        return outcome();
    });
}

}  // namespace

// A u iso fixes u and runs over the face's v range.
outcome api_face_u_iso(double u, FACE* face, EDGE*& iso) {
    return face_iso(true, u, face, iso);
}
outcome api_face_v_iso(double v, FACE* face, EDGE*& iso) {
    return face_iso(false, v, face, iso);
}
