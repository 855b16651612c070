#ifndef FACETRON_KERNEL_KERNELSHAPE_H
#define FACETRON_KERNEL_KERNELSHAPE_H

// Inside the kernel layer only: the modeler's shapes behind entities, conversions between the
// layer's values and the modeler's, the indexer that builds a body's entities from its shape,
// and the guard that turns the modeler's exceptions into outcomes.

#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/kernel/KernelApi.h"

class Geom_Curve;
class Geom_BSplineCurve;

struct KernelShape {
    TopoDS_Shape shape;
};

inline gp_Pnt to_gp(const position& p) {
    return gp_Pnt(p.x(), p.y(), p.z());
}
inline gp_Vec to_gp(const vector& v) {
    return gp_Vec(v.x(), v.y(), v.z());
}
inline position from_gp(const gp_Pnt& p) {
    return position(p.X(), p.Y(), p.Z());
}
inline vector from_gp(const gp_Vec& v) {
    return vector(v.X(), v.Y(), v.Z());
}
inline unit_vector from_gp(const gp_Dir& d) {
    return unit_vector(d.X(), d.Y(), d.Z());
}

// The modeler's transformation for a similarity; false for a reflection or an invalid transf.
bool to_gp(const transf& t, gp_Trsf& result);

// Our description of a modeler curve (null when it cannot be described exactly) and back.
std::unique_ptr<curve> describe_curve(const Handle(Geom_Curve) & c);
Handle(Geom_Curve) make_geom_curve(const curve& c);
// The modeler's B-spline for bs3 data (knots closer than knot_tol are one knot), or a failing
// outcome saying what is wrong with the data.
outcome make_bspline(const bs3_curve& bs, double knot_tol, Handle(Geom_BSplineCurve) & result);

// Where an operation's result shapes came from: the images of an old sub-shape in the new
// shape (empty when it was removed or is unchanged).
using ShapeHistory = std::function<TopTools_ListOfShape(const TopoDS_Shape& old_shape)>;

// Identifies an entity by the modeler shapes it stands for: its own shape and placement, the
// shape it is used in (a coedge's wire, a loop's face) and its place there. The same shape at
// two placements (the top and bottom of a prism) is two entities.
struct EntityKey {
    const void* shape = nullptr;
    const void* parent = nullptr;
    int index = 0;
    EntityKind kind = EntityKind::body;
    std::array<double, 12> placement{};
    bool operator<(const EntityKey& k) const {
        if (shape != k.shape)
            return shape < k.shape;
        if (parent != k.parent)
            return parent < k.parent;
        if (index != k.index)
            return index < k.index;
        if (kind != k.kind)
            return kind < k.kind;
        return placement < k.placement;
    }
};
using EntityPool = std::map<EntityKey, std::unique_ptr<ENTITY>>;
// The key of an entity of the given kind standing for shape (placement included).
EntityKey shape_key(const TopoDS_Shape& shape, EntityKind kind, const void* parent = nullptr,
                    int index = 0);
inline EntityKey edge_key(const TopoDS_Shape& edge) {
    return shape_key(edge, EntityKind::edge);
}

// Builds and refreshes the entity tree of a body from its shape.
class KernelIndexer {
public:
    // A new body over shape (any shape: it is normalised to a compound of lumps).
    static BODY* make_body(const TopoDS_Shape& shape);
    // Gives body a new shape. Entities whose modeler shapes remain (or, through history, have
    // an image) keep their identity; the others are deleted. adopted are extra entities (free
    // edges, another body's entities) that may be taken over; what is not taken over is
    // deleted.
    static void reshape(BODY& body, const TopoDS_Shape& shape, const ShapeHistory& history,
                        EntityPool adopted = {});
    // Moves every entity out of a body (it is left without entities and lumps).
    static EntityPool release_entities(BODY& body);
    // A free edge over a modeler edge.
    static EDGE* make_free_edge(const TopoDS_Edge& edge);
    static void set_two_sided(BODY& body, bool two_sided) { body.two_sided_ = two_sided; }
    static void set_transform(BODY& body, const transf& t) { body.transform_ = t; }
    static bool is_held_by_result(const EDGE& edge);
    static void set_held_by_result(EDGE& edge);
    // Data derived from the body's shape by a computation and kept with the body until its
    // shape or entities change (null then). Only the hidden-line computation uses it.
    static std::shared_ptr<void>& derived(const BODY& body) { return body.derived_; }
    // Appends an entity that cannot be in the list yet (one just made).
    static void append_new(ENTITY_LIST& list, ENTITY* entity);

private:
    static void fill_edge(EDGE& edge, const TopoDS_Edge& shape);
    static void fill_face(FACE& face, const TopoDS_Face& shape);
};

// Runs f, turning the modeler's exceptions (and allocation failures) into outcomes.
template <class F>
outcome guarded(const char* what, F&& f) {
    try {
        return f();
    } catch (const Standard_Failure& failure) {
        std::string text = what;
        text += ": ";
        text += failure.GetMessageString() ? failure.GetMessageString() : "modeler failure";
        return outcome(eKernelModelerError, text);
    } catch (const std::bad_alloc&) {
        return outcome(eKernelModelerError, std::string(what) + ": out of memory");
    } catch (const std::exception& e) {
        return outcome(eKernelModelerError, std::string(what) + ": " + e.what());
    } catch (...) {
        return outcome(eKernelModelerError, std::string(what) + ": unknown failure");
    }
}

// Children of a compound, with nested compounds flattened.
void flatten_compound(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& out);
TopoDS_Compound make_compound(const std::vector<TopoDS_Shape>& shapes);

#endif
