#ifndef FACETRON_KERNEL_HIDDENLINE_H
#define FACETRON_KERNEL_HIDDENLINE_H

// Hidden-line computation for a set of bodies seen from an eye point.
//
//   AHL ahl;
//   ahl.set_occlusion(1); ahl.set_view(eye, target, 0); ahl.set_bodies(n, bodies);
//   ahl.compute_hidden_line();
//   ENTITY_LIST results; ahl.get_hidden_line_results(results);
//   ... read each AHL_EDGE, then api_del_entity it.
//
// Each result entry is one drawn edge: a model edge of a body, or a line the computation
// generated (the outline of a curved face seen edge-on, a silhouette). Its segments cover the
// edge's curve in order, each with a visibility code:
//   AHL_VISIBLE         0  visible;
//   AHL_HIDDEN_EDGE     1  hidden part of a model edge;
//   AHL_HIDDEN_OUTLINE  2  hidden part of a generated outline.
// A segment's range is a parameter interval on the entry's edge's curve.

#include <memory>
#include <vector>

#include "platform/kernel/KernelEntities.h"
#include "platform/kernel/KernelGeometry.h"
#include "platform/kernel/KernelOutcome.h"

enum { AHL_VISIBLE = 0, AHL_HIDDEN_EDGE = 1, AHL_HIDDEN_OUTLINE = 2 };

struct ahl_segment {
    interval range;
    int visibility = AHL_VISIBLE;
};

// One result entry. The caller owns it and deletes it with api_del_entity.
class AHL_EDGE : public ENTITY {
public:
    ~AHL_EDGE() override;
    // The body the edge belongs to.
    BODY* body() const { return body_; }
    // The model edge of the body, or, for a generated line, a free edge owned by this entry
    // (deleted with it) that carries the line's curve.
    EDGE* edge() const;
    bool is_generated() const { return generated_; }
    // A face of the body the edge lies on: for a generated line its face, for a model edge one
    // of its faces (null for an edge of a wire).
    FACE* face() const { return face_; }
    const std::vector<ahl_segment>& segments() const { return segments_; }

private:
    friend class AHL;
    AHL_EDGE();
    BODY* body_ = nullptr;
    mutable EDGE* edge_ = nullptr;
    // A polygonal outline's chord, from which its edge is made when asked for.
    position chord_[2];
    FACE* face_ = nullptr;
    bool generated_ = false;
    std::vector<ahl_segment> segments_;
};

// exact: on the bodies' exact geometry. polygonal: on triangulations of the faces (made and kept
// on the bodies' faces), several times faster on large scenes; its results name the same model
// edges with parameters on their exact curves (chord ends projected onto the curve, so a
// visibility change inside a chord of a curved edge is placed to within the mesh's deflection),
// and each straight run of a generated outline (one chord of the mesh or several in line) is
// an entry of its own.
enum class AhlMethod { exact, polygonal };

class AHL {
public:
    AHL();
    ~AHL();
    AHL(const AHL&) = delete;
    AHL& operator=(const AHL&) = delete;

    // Called with the percentage done (0 to 100) at most every `step` percent.
    void set_progress_address(void (*progress)(int percent), int step);
    // Called between steps of the computation; setting *stop to 1 stops it.
    void set_abort_address(void (*hook)(int* stop));
    // 0: every edge is reported visible (nothing hides anything); 1 (default): hidden lines.
    void set_occlusion(int occlusion);
    // Edges between two faces whose normals differ by less than this angle (radians, measured
    // at the edge's middle) are not drawn; 0, the default, draws them all. Seams, where a
    // closed surface meets itself, are never drawn.
    void set_smooth_angle(double angle);
    // View from eye towards target; perspective 0 is a parallel projection along target - eye,
    // otherwise a central projection from the eye (exact method only: the polygonal method
    // refuses to compute it).
    outcome set_view(const position& eye, const position& target, int perspective);
    // The bodies to compute (held by pointer: they must live until the results are read). The
    // two reserved arguments must be null. The same body twice is refused.
    outcome set_bodies(int count, BODY* const bodies[], void* reserved1 = nullptr,
                       void* reserved2 = nullptr);

    void set_method(AhlMethod method);
    // Fineness of the polygonal method's meshes: the largest distance between a face and its
    // mesh, relative to the size of the body (the longest side of its box), and the largest
    // angle (radians) between neighbouring mesh normals. Finer meshes place visibility changes
    // on curved edges more exactly and cost time. Faces already meshed at least as finely (by
    // an earlier computation) keep their meshes. Defaults 0.01 and 0.5; values that are not
    // positive are ignored.
    void set_mesh_deflection(double relative, double angular);

    outcome compute_hidden_line();
    // Appends one AHL_EDGE per drawn edge, in body order. The entries belong to the caller.
    outcome get_hidden_line_results(ENTITY_LIST& results);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

#endif
