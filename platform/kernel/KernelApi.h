#ifndef FACETRON_KERNEL_KERNELAPI_H
#define FACETRON_KERNEL_KERNELAPI_H

// Operations of the solid kernel. Every operation answers an outcome; on failure it changes
// none of its arguments and gives back no new entity (output pointers are set to null), unless
// its comment says otherwise. Bodies given to an operation must be live bodies (made by these
// operations and not deleted); null pointers are refused.
//
// Operations that consume a body (the tool of unite, subtract, intersect, stitch; the source of
// combine) delete it on success and leave it to the caller on failure.

#include "platform/kernel/KernelCurves.h"
#include "platform/kernel/KernelEntities.h"
#include "platform/kernel/KernelGeometry.h"
#include "platform/kernel/KernelOutcome.h"

// --- Edges (free: the caller owns them until a wire takes them or api_del_entity deletes them)

// A straight edge from a to b (the curve's parameter is the distance from a).
outcome api_mk_ed_line(const position& a, const position& b, EDGE*& edge);

// An elliptical edge: centre + cos(t) * major_axis + sin(t) * radius_ratio * (normal x
// major_axis) for t from start to end (end > start; 2 pi apart or more gives the full ellipse).
// major_axis must be perpendicular to normal. A ratio above 1 is accepted; the edge's curve is
// then reported with the longer axis as major axis and ratio 1 / radius_ratio, its parameters
// shifted by -pi/2 (the same points, the same direction). Parameters of a closed curve are
// reported modulo 2 pi, from the curve's own start.
outcome api_mk_ed_ellipse(const position& centre, const unit_vector& normal,
                          const vector& major_axis, double radius_ratio, double start_param,
                          double end_param, EDGE*& edge);

// A B-spline edge from its control data. knots is the flat knot vector (num_ctrlpts + degree + 1
// values, non-decreasing; values closer than knot_tol count as one knot). weights is read only
// when rational (num_ctrlpts positive values). A periodic curve is given in its unwrapped form
// (the first degree control points repeated at the end), which the data alone describe: the
// closed and periodic flags and point_tol add nothing and are not checked; the edge's curve
// reports closed when its ends meet.
outcome api_mk_ed_int_ctrlpts(int degree, bool rational, bool closed, bool periodic,
                              int num_ctrlpts, const position ctrlpts[], const double weights[],
                              double point_tol, int num_knots, const double knots[],
                              double knot_tol, EDGE*& edge);

// --- Wires

// A wire body made of the given free edges, in order (the body takes the EDGE objects over;
// they must be free and distinct). Edges that meet end to end form one wire, others separate
// wires of the same body.
outcome api_make_ewire(int num_edges, EDGE* const edges[], BODY*& wire);

// An open polyline wire through the positions (at least two; consecutive equal positions are
// refused).
outcome api_make_wire(int num_pts, const position pts[], BODY*& wire);

// A wire from pts[0] to pts[1] along curves[0], to pts[2] along curves[1], and so on; closed
// adds a last segment from pts[num_pts - 1] back to pts[0] along curves[num_pts - 1]. A null
// curve means a straight segment. Each point must lie on the curves it ends (within resabs).
// Along a closed curve (a full ellipse) a segment runs in the curve's direction.
outcome api_build_wire(bool closed, int num_pts, const position pts[], const curve* const curves[],
                       BODY*& wire);

// --- Sheets and solids

// Covers every closed wire of a wire body with a planar face, in place: the body becomes a
// sheet with one face per wire, and its edges stay the same EDGE objects. With surf (a plane)
// the faces lie on that plane; every wire must then lie on it. The new faces are added to faces.
outcome api_cover_wires(BODY* wire_body, const surface* surf, ENTITY_LIST& faces);

// Marks a sheet body as two-sided: it hides from both sides.
outcome api_body_to_2d(BODY* sheet);

// Sweeps a wire body along a vector, in place: the body becomes a sheet (each edge sweeps a
// face). The original edges stay in the body as the sheet's first boundary.
outcome api_rsw_wire_vec(BODY* wire_body, const vector& path);

// Sweeps a face along a vector, in place: the face's body becomes a solid (when the vector
// points to the side of the face's normal, the face is the solid's bottom).
outcome api_rsw_face_vec(FACE* face, const vector& path);

// Free edges along the face's u (or v) iso-parameter curve at the given value, limited to the
// face; a value outside the face's range is refused.
outcome api_face_u_iso(double u, FACE* face, EDGE*& iso);
outcome api_face_v_iso(double v, FACE* face, EDGE*& iso);

// --- Combining and clean-up

// blank := blank + tool, blank - tool, blank & tool. Wire bodies unite into wire bodies.
outcome api_unite(BODY* tool, BODY* blank);
outcome api_subtract(BODY* tool, BODY* blank);
outcome api_intersect(BODY* tool, BODY* blank);
// Joins tool to blank along the edges they share (within resabs): coincident edges become one.
// Fails when they share no edge.
outcome api_stitch(BODY* tool, BODY* blank);
// Moves every lump of from into to, without intersecting anything; the entities keep their
// identity.
outcome api_combine_body(BODY* from, BODY* to);
// Merges faces on the same surface and edges on the same curve, in place.
outcome api_clean_body(BODY* body);
// An independent copy, listing its entities in the original's order (see KernelEntities.h).
outcome api_copy_body(BODY* from, BODY*& to);
// Deletes a body with everything in it, a free edge, or a hidden-line result entry. An entity
// inside a body is refused.
outcome api_del_entity(ENTITY* entity);

// --- Queries and placement

// The body's box (empty for an empty body).
outcome get_body_box(const BODY* body, box& result);
// Applies t to the body (the body's recorded transform becomes t * transform()).
outcome api_apply_transf(BODY* body, const transf& t);
// Null t: fixes the recorded transform into the geometry (transform() becomes the identity;
// the geometry does not move). Otherwise places the body so that its transform becomes t.
outcome api_change_body_trans(BODY* body, const transf* t);
// Signed volume: positive for a solid whose faces point out of their material; for a sheet
// the signed volume between it and the plane through root with the given normal. accuracy is
// the relative accuracy asked for.
outcome api_body_mass_pr(BODY* body, const position& root, const unit_vector& normal,
                         double accuracy, double& volume);

#endif
