// Combining bodies and cleaning them up: Booleans, stitching, combining, cleaning, copying and
// deleting.

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools_History.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>

#include "platform/kernel/HiddenLine.h"
#include "platform/kernel/KernelFacets.h"
#include "platform/kernel/KernelShape.h"

namespace {

// Implements the kernel's combining and clean-up operations on bodies: Booleans of a tool into a
// blank, stitching along shared edges, merging lumps, unifying faces and edges, copying and
// deleting. check_pair and the null checks run first. Each operation then does its OpenCASCADE
// work inside guarded, which turns failures into an outcome. On success the new shape goes to
// KernelIndexer::reshape with a function that maps each old sub-shape to its images, and with the
// consumed body's released entities as a pool. The two-sided flag becomes the OR of both inputs,
// and the consumed body is deleted last. Every failure returns before any release, reshape or
// delete, so both bodies stay with the caller.
outcome check_pair(const BODY* tool, const BODY* blank) {
    if (tool == nullptr || blank == nullptr)
        return outcome(eKernelNullArgument, "body missing");
    if (tool == blank)
        return outcome(eKernelBadArgument, "a body cannot be combined with itself");
    return outcome();
}

// Joins the loose edges of a Boolean of wire bodies back into wires.
TopoDS_Shape edges_to_wires(const TopoDS_Shape& shape) {
    // Top-level shapes are split three ways: loose edges and the edges inside wires are gathered
    // for regrouping, and everything else (faces, solids) is kept as it is.
    std::vector<TopoDS_Shape> tops, kept;
    flatten_compound(shape, tops);
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape();
    for (const TopoDS_Shape& top : tops) {
        if (top.ShapeType() == TopAbs_EDGE) {
            edges->Append(top);
        } else if (top.ShapeType() == TopAbs_WIRE) {
            for (TopExp_Explorer it(top, TopAbs_EDGE); it.More(); it.Next())
                edges->Append(it.Current());
        } else {
            kept.push_back(top);
        }
    }
    // A result with no edges at all is returned unchanged rather than rebuilt as a compound.
    if (edges->IsEmpty())
        return shape;
    Handle(TopTools_HSequenceOfShape) wires;
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, resabs, true, wires);
    // A null wires handle adds nothing, so the result then holds only the kept non-edge shapes.
    for (int i = 1; !wires.IsNull() && i <= wires->Length(); ++i)
        kept.push_back(wires->Value(i));
    return make_compound(kept);
}

enum class Boolean { unite, subtract, intersect };

outcome boolean(Boolean kind, BODY* tool, BODY* blank) {
    outcome checked = check_pair(tool, blank);
    if (!checked.ok())
        return checked;
    // Only a unite of two wire bodies regroups edges; subtract and intersect, or mixed body types,
    // keep the Boolean's shape as it comes.
    const bool wires = tool->body_type() == BodyType::wire && blank->body_type() == BodyType::wire;
    return guarded("Boolean", [&] {
        const TopoDS_Shape& a = blank->shape().shape;
        const TopoDS_Shape& b = tool->shape().shape;
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
        switch (kind) {
            case Boolean::unite:
                op = std::make_unique<BRepAlgoAPI_Fuse>(a, b);
                break;
            case Boolean::subtract:
                op = std::make_unique<BRepAlgoAPI_Cut>(a, b);
                break;
            case Boolean::intersect:
                op = std::make_unique<BRepAlgoAPI_Common>(a, b);
                break;
        }
        // Returning here releases nothing and deletes nothing, so tool is still the caller's.
        if (!op->IsDone() || op->HasErrors()) {
            return outcome(eKernelOperationFailed, "the Boolean operation failed");
        }
        TopoDS_Shape result = op->Shape();
        if (wires && kind == Boolean::unite)
            result = edges_to_wires(result);
        // Read before tool's entities are released and tool is deleted.
        const bool two_sided = blank->is_two_sided() || tool->is_two_sided();
        // The tool's entities are released before reshape so they can be handed to it as the pool;
        // tool is deleted only after reshape has run.
        EntityPool pool = KernelIndexer::release_entities(*tool);
        KernelIndexer::reshape(
            *blank, result,
            [&](const TopoDS_Shape& s) { return TopTools_ListOfShape(op->Modified(s)); },
            std::move(pool));
        KernelIndexer::set_two_sided(*blank, two_sided);
        delete tool;
        return outcome();
    });
}

}  // namespace

outcome api_unite(BODY* tool, BODY* blank) {
    return boolean(Boolean::unite, tool, blank);
}
outcome api_subtract(BODY* tool, BODY* blank) {
    return boolean(Boolean::subtract, tool, blank);
}
outcome api_intersect(BODY* tool, BODY* blank) {
    return boolean(Boolean::intersect, tool, blank);
}

outcome api_stitch(BODY* tool, BODY* blank) {
    outcome checked = check_pair(tool, blank);
    if (!checked.ok())
        return checked;
    return guarded("stitch", [&] {
        const bool two_sided = blank->is_two_sided() || tool->is_two_sided();
        FacetStitch direct;
        // facet_stitch is tried first; when it returns true its result is final, and when it
        // returns false the general sewing below is used instead.
        if (facet_stitch(blank->shape().shape, tool->shape().shape, resabs, direct)) {
            // Nothing has been released yet, so both bodies are left intact.
            if (!direct.shares_edge)
                return outcome(eKernelOperationFailed, "the bodies share no edge");
            EntityPool pool = KernelIndexer::release_entities(*tool);
            KernelIndexer::reshape(
                *blank, direct.result,
                [&](const TopoDS_Shape& s) {
                    TopTools_ListOfShape images;
                    // A sub-shape missing from the images map gets an empty list.
                    if (direct.images.IsBound(s))
                        images.Append(direct.images.Find(s));
                    return images;
                },
                std::move(pool));
            KernelIndexer::set_two_sided(*blank, two_sided);
            delete tool;
            return outcome();
        }
        BRepBuilderAPI_Sewing sewing(resabs);
        sewing.Add(blank->shape().shape);
        sewing.Add(tool->shape().shape);
        sewing.Perform();
        // Zero contiguous edges means sewing joined nothing, which is refused as for the direct
        // path.
        if (sewing.NbContigousEdges() == 0) {
            return outcome(eKernelOperationFailed, "the bodies share no edge");
        }
        const TopoDS_Shape result = sewing.SewedShape();
        if (result.IsNull())
            return outcome(eKernelOperationFailed, "stitching failed");
        EntityPool pool = KernelIndexer::release_entities(*tool);
        KernelIndexer::reshape(
            *blank, result,
            [&](const TopoDS_Shape& s) {
                TopTools_ListOfShape images;
                // A sub-shape's modified image is looked up first; the shape's own modification is
                // the fallback.
                if (sewing.IsModifiedSubShape(s)) {
                    images.Append(sewing.ModifiedSubShape(s));
                } else if (sewing.IsModified(s)) {
                    images.Append(sewing.Modified(s));
                }
                return images;
            },
            std::move(pool));
        KernelIndexer::set_two_sided(*blank, two_sided);
        delete tool;
        return outcome();
    });
}

outcome api_combine_body(BODY* from, BODY* to) {
    outcome checked = check_pair(from, to);
    if (!checked.ok())
        return checked;
    return guarded("combine", [&] {
        std::vector<TopoDS_Shape> tops;
        // The target's top-level shapes come first, so its own lumps keep their places ahead of
        // the moved ones.
        flatten_compound(to->shape().shape, tops);
        flatten_compound(from->shape().shape, tops);
        const bool two_sided = to->is_two_sided() || from->is_two_sided();
        EntityPool pool = KernelIndexer::release_entities(*from);
        // No mapping is given because the sub-shapes are put into the new compound unchanged.
        KernelIndexer::reshape(*to, make_compound(tops), nullptr, std::move(pool));
        KernelIndexer::set_two_sided(*to, two_sided);
        delete from;
        return outcome();
    });
}

outcome api_clean_body(BODY* body) {
    if (body == nullptr)
        return outcome(eKernelNullArgument, "no body");
    return guarded("clean", [&] {
        // When the facet check finds nothing to merge, the body is left exactly as it was.
        if (facet_clean_changes_nothing(body->shape().shape))
            return outcome();
        // Edges and faces are unified; B-spline concatenation is off.
        ShapeUpgrade_UnifySameDomain unify(body->shape().shape, true, true, false);
        unify.Build();
        const TopoDS_Shape result = unify.Shape();
        if (result.IsNull())
            return outcome(eKernelOperationFailed, "clean failed");
        Handle(BRepTools_History) history = unify.History();
        KernelIndexer::reshape(*body, result, [&](const TopoDS_Shape& s) {
            // Without a history every old sub-shape has no image.
            return history.IsNull() ? TopTools_ListOfShape() : history->Modified(s);
        });
        return outcome();
    });
}

outcome api_copy_body(BODY* from, BODY*& to) {
    to = nullptr;
    if (from == nullptr)
        return outcome(eKernelNullArgument, "no body to copy");
    return guarded("copy", [&] {
        // Geometry is copied so that the copy is independent; meshes are not copied.
        BRepBuilderAPI_Copy copier(from->shape().shape, true, false);
        if (!copier.IsDone())
            return outcome(eKernelOperationFailed, "copy failed");
        // Held by unique_ptr until the flag and transform are set, so a throw from either deletes
        // the copy and to stays null.
        std::unique_ptr<BODY> copy(KernelIndexer::make_body(copier.Shape()));
        KernelIndexer::set_two_sided(*copy, from->is_two_sided());
        KernelIndexer::set_transform(*copy, from->transform());
        to = copy.release();
        return outcome();
    });
}

outcome api_del_entity(ENTITY* entity) {
    if (entity == nullptr)
        return outcome(eKernelNullArgument, "no entity");
    // Bodies and result entries are deleted outright. An edge is deleted only when it is free,
    // that is in no body and not held by a result entry, whose generated edge is deleted with it.
    switch (entity->kind()) {
        case EntityKind::body:
        case EntityKind::hidden_line_entry:
            delete entity;
            return outcome();
        case EntityKind::edge:
            if (entity->owning_body() == nullptr &&
                !KernelIndexer::is_held_by_result(*static_cast<EDGE*>(entity))) {
                delete entity;
                return outcome();
            }
            return outcome(eKernelWrongOwner, "the edge belongs to a body or a result");
        default:
            return outcome(eKernelWrongOwner, "only bodies, free edges and results are deleted");
    }
}
