// Queries and placement: boxes, transforms, volumes.

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Pln.hxx>

#include "platform/kernel/KernelShape.h"

outcome get_body_box(const BODY* body, box& result) {
    // Reset first, so a null body, a modeler failure or an empty shape all leave result as an
    // empty box.
    result = box();
    if (body == nullptr)
        return outcome(eKernelNullArgument, "no body");
    return guarded("body box", [&] {
        Bnd_Box bounds;
        // The two false flags make the bounds come from the exact geometry rather than a
        // triangulation, and without enlarging them by the shapes' tolerances.
        BRepBndLib::AddOptimal(body->shape().shape, bounds, false, false);
        // A shape with no geometry gives void bounds; the result then stays the empty box and the
        // call still succeeds.
        if (!bounds.IsVoid()) {
            double x0, y0, z0, x1, y1, z1;
            bounds.Get(x0, y0, z0, x1, y1, z1);
            result = box(position(x0, y0, z0), position(x1, y1, z1));
        }
        return outcome();
    });
}

outcome api_apply_transf(BODY* body, const transf& t) {
    if (body == nullptr)
        return outcome(eKernelNullArgument, "no body");
    gp_Trsf trsf;
    // The conversion rejects reflections and invalid transfs before any modeler work, so the body
    // is left untouched.
    if (!to_gp(t, trsf)) {
        return outcome(eKernelBadArgument,
                       "only rotations, translations and uniform scalings apply");
    }
    return guarded("transform", [&] {
        const TopoDS_Shape& shape = body->shape().shape;
        // A scaling within 1e-12 of 1 counts as rigid; for example, 1.0000000000005 still takes
        // the cheap placement path.
        if (std::abs(t.scaling() - 1) <= 1e-12) {
            // A rigid motion moves the shapes without rebuilding them.
            const TopLoc_Location motion(trsf);
            // The history maps each old sub-shape to its moved copy, so every entity keeps its
            // identity across the move.
            KernelIndexer::reshape(*body, shape.Moved(motion), [&](const TopoDS_Shape& s) {
                TopTools_ListOfShape images;
                images.Append(s.Moved(motion));
                return images;
            });
        } else {
            // The modeler keeps no scaling in a placement: the geometry itself is scaled.
            BRepBuilderAPI_Transform scaled(shape, trsf, true);
            if (!scaled.IsDone())
                return outcome(eKernelOperationFailed, "transform failed");
            KernelIndexer::reshape(*body, scaled.Shape(), [&](const TopoDS_Shape& s) {
                return TopTools_ListOfShape(scaled.Modified(s));
            });
        }
        // The new transf is composed in front of the recorded one: applying T1 and then T2 records
        // T2 * T1.
        KernelIndexer::set_transform(*body, t * body->transform());
        return outcome();
    });
}

outcome api_change_body_trans(BODY* body, const transf* t) {
    if (body == nullptr)
        return outcome(eKernelNullArgument, "no body");
    if (t == nullptr) {
        // A null transf only resets the record to identity; the shape itself is not moved.
        KernelIndexer::set_transform(*body, transf());
        return outcome();
    }
    if (!t->is_valid() || t->reflects()) {
        return outcome(eKernelBadArgument,
                       "only rotations, translations and uniform scalings apply");
    }
    // This moves the shape from its current placement to t. The record set inside api_apply_transf
    // equals t only up to rounding, so it is overwritten with t itself.
    outcome moved = api_apply_transf(body, *t * body->transform().inverse());
    if (moved.ok())
        KernelIndexer::set_transform(*body, *t);
    return moved;
}

outcome api_body_mass_pr(BODY* body, const position& root, const unit_vector& normal,
                         double accuracy, double& volume) {
    volume = 0;
    if (body == nullptr)
        return outcome(eKernelNullArgument, "no body");
    if (normal.is_null())
        return outcome(eKernelBadArgument, "projection plane normal is null");
    // Written as !(accuracy > 0) so that NaN also falls back to 1e-3, as does any value at or
    // above 1.
    if (!(accuracy > 0) || accuracy >= 1)
        accuracy = 1e-3;
    return guarded("mass properties", [&] {
        GProp_GProps props;
        // gp_Dir normalises the normal and cannot take a null one, which is why a null normal is
        // rejected earlier.
        const gp_Pln pln(to_gp(root), gp_Dir(to_gp(normal)));
        BRepGProp::VolumePropertiesGK(body->shape().shape, props, pln, accuracy, false);
        volume = props.Mass();
        // A non-finite volume is reported as a failure and reset to 0, matching the other failure
        // paths.
        if (!std::isfinite(volume)) {
            volume = 0;
            return outcome(eKernelOperationFailed, "volume not computed");
        }
        return outcome();
    });
}
