#ifndef FACETRON_KERNEL_KERNELENTITIES_H
#define FACETRON_KERNEL_KERNELENTITIES_H

// Topological entities of the solid kernel.
//
//   BODY ─< LUMP ─< SHELL ─< FACE ─< LOOP ─< COEDGE >─ EDGE
//                        └─< WIRE ─< COEDGE >─ EDGE
//
// A body owns every entity under it. Entities are identified by address: a FACE* or EDGE* is a
// valid map key for as long as its body holds it, also across operations that change the body
// in place, for every face and edge such an operation leaves in place (an edge that a Boolean
// splits keeps its identity on its first piece). Entities that an operation removes are deleted
// by it.
//
// The child lists keep a fixed order, and a copy (api_copy_body) lists its entities in the same
// order as the original, so the two bodies can be walked in parallel lump by lump, shell by
// shell, wire by wire, face by face, loop by loop and coedge by coedge, and their edges matched
// one to one.
//
// A lump is one connected piece: a solid, a sheet (its faces in one shell) or a wire. An edge
// made on its own (api_mk_ed_*) is free: the caller owns it until api_make_ewire takes it into a
// body (the same EDGE object, so maps keyed by it stay valid) or api_del_entity deletes it.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/kernel/KernelCurves.h"
#include "platform/kernel/KernelGeometry.h"

class BODY;
class LUMP;
class SHELL;
class FACE;
class LOOP;
class COEDGE;
class WIRE;
class EDGE;
struct KernelShape;    // the modeler's shape behind an entity; opaque outside the kernel
class KernelIndexer;   // builds and refreshes a body's entities
struct IndexerAccess;  // makes entities for the indexer

enum class EntityKind { body, lump, shell, face, loop, coedge, wire, edge, hidden_line_entry };

enum REVERSAL_TYPE { FORWARD = 0, REVERSED = 1 };

class ENTITY {
public:
    virtual ~ENTITY();
    ENTITY(const ENTITY&) = delete;
    ENTITY& operator=(const ENTITY&) = delete;

    EntityKind kind() const { return kind_; }
    // The body holding this entity; null for a body itself, a free edge, or a hidden-line entry.
    BODY* owning_body() const { return body_; }

protected:
    explicit ENTITY(EntityKind kind);

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    EntityKind kind_;
    BODY* body_ = nullptr;
};

// What a body holds, by its lumps.
enum class BodyType { empty, wire, sheet, solid, mixed };

class BODY : public ENTITY {
public:
    ~BODY() override;
    const std::vector<LUMP*>& lumps() const { return lumps_; }
    BodyType body_type() const;
    // Sheets are one-sided unless api_body_to_2d made them two-sided.
    bool is_two_sided() const { return two_sided_; }
    // The transform applied since the body was made or since api_change_body_trans last fixed
    // it. Geometry queries always answer in the body's current placement (the transform is
    // already applied to the geometry); this is a record of it.
    const transf& transform() const { return transform_; }

    // Every face, edge and coedge, in walk order (each edge once).
    std::vector<FACE*> faces() const;
    std::vector<EDGE*> edges() const;

    const KernelShape& shape() const { return *shape_; }

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    BODY();
    std::unique_ptr<KernelShape> shape_;
    std::vector<LUMP*> lumps_;
    bool two_sided_ = false;
    transf transform_;
    struct Registry;  // owns every entity of the body, keyed by the modeler's shapes
    std::unique_ptr<Registry> registry_;
    // What a computation derived from the shape and keeps for the next one (the hidden-line
    // index of edges and faces); dropped whenever the shape or the entities change.
    mutable std::shared_ptr<void> derived_;
};

class LUMP : public ENTITY {
public:
    const std::vector<SHELL*>& shells() const { return shells_; }

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    LUMP();
    std::vector<SHELL*> shells_;
};

class SHELL : public ENTITY {
public:
    LUMP* lump() const { return lump_; }
    const std::vector<FACE*>& faces() const { return faces_; }
    const std::vector<WIRE*>& wires() const { return wires_; }

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    SHELL();
    LUMP* lump_ = nullptr;
    std::vector<FACE*> faces_;
    std::vector<WIRE*> wires_;
};

class FACE : public ENTITY {
public:
    ~FACE() override;
    SHELL* shell() const { return shell_; }
    const std::vector<LOOP*>& loops() const { return loops_; }
    // PLANE_TYPE, CONE_TYPE, SPHERE_TYPE, TORUS_TYPE or SPLINE_TYPE.
    int surface_type() const { return surface_type_; }
    // The face's surface: a plane for planar faces, else a surface carrying only its type. The
    // plane's normal points out of the material (the face's own orientation is applied).
    const surface& geometry() const { return *surface_; }
    // The face's parameter ranges (u, v), as api_face_u_iso / api_face_v_iso take them.
    const interval& u_range() const;
    const interval& v_range() const;
    REVERSAL_TYPE sense() const { return sense_; }

    const KernelShape& shape() const { return *shape_; }

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    FACE();
    std::unique_ptr<KernelShape> shape_;
    SHELL* shell_ = nullptr;
    std::vector<LOOP*> loops_;
    int surface_type_ = PLANE_TYPE;
    std::unique_ptr<surface> surface_;
    // Worked out when first asked for: few callers need them, and finding them costs more than
    // the rest of indexing a face.
    mutable interval u_range_, v_range_;
    mutable bool ranges_known_ = false;
    REVERSAL_TYPE sense_ = FORWARD;
};

class LOOP : public ENTITY {
public:
    FACE* face() const { return face_; }
    const std::vector<COEDGE*>& coedges() const { return coedges_; }

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    LOOP();
    FACE* face_ = nullptr;
    std::vector<COEDGE*> coedges_;
};

class WIRE : public ENTITY {
public:
    SHELL* shell() const { return shell_; }
    const std::vector<COEDGE*>& coedges() const { return coedges_; }

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    WIRE();
    SHELL* shell_ = nullptr;
    std::vector<COEDGE*> coedges_;
};

// One use of an edge by a loop or a wire.
class COEDGE : public ENTITY {
public:
    EDGE* edge() const { return edge_; }
    LOOP* loop() const { return loop_; }  // null in a wire
    WIRE* wire() const { return wire_; }  // null in a loop
    // The next use of the same edge (cyclic), null when the edge has no other use. A seam of a
    // closed face has its partner in a loop of the same face.
    COEDGE* partner() const { return partner_; }
    // FORWARD when the coedge runs along its edge, REVERSED when against it.
    REVERSAL_TYPE sense() const { return sense_; }

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    COEDGE();
    EDGE* edge_ = nullptr;
    LOOP* loop_ = nullptr;
    WIRE* wire_ = nullptr;
    COEDGE* partner_ = nullptr;
    REVERSAL_TYPE sense_ = FORWARD;
};

class EDGE : public ENTITY {
public:
    ~EDGE() override;
    // The edge's curve; null for a degenerate edge (a pole or an apex), which has no curve.
    const curve* geometry() const { return curve_.get(); }
    // An edge always runs along its curve, from param_range().start_pt() to end_pt().
    REVERSAL_TYPE sense() const { return FORWARD; }
    const interval& param_range() const { return range_; }
    const position& start_pos() const { return start_; }
    const position& end_pos() const { return end_; }
    bool is_degenerate() const { return curve_ == nullptr; }
    // The uses of the edge (empty for a free edge), in walk order.
    const std::vector<COEDGE*>& coedges() const { return coedges_; }

    const KernelShape& shape() const { return *shape_; }

private:
    friend class KernelIndexer;
    friend struct IndexerAccess;
    EDGE();
    std::unique_ptr<KernelShape> shape_;
    std::unique_ptr<curve> curve_;
    interval range_;
    position start_, end_;
    std::vector<COEDGE*> coedges_;
    bool held_by_result_ = false;  // the curve of a generated hidden line, owned by its entry
};

// A list of entity pointers that owns nothing. Adding an entity already listed does nothing.
class ENTITY_LIST {
public:
    // Index of the entity in the list (its existing index when already listed).
    int add(ENTITY* entity);
    // Index of the entity, or -1.
    int lookup(const ENTITY* entity) const;
    // Removes the entity if listed; later indices shift down.
    void remove(const ENTITY* entity);
    void clear() {
        items_.clear();
        index_.clear();
        indexed_ = 0;
    }
    int count() const { return static_cast<int>(items_.size()); }
    ENTITY* operator[](int i) const { return i >= 0 && i < count() ? items_[i] : nullptr; }
    std::vector<ENTITY*>::const_iterator begin() const { return items_.begin(); }
    std::vector<ENTITY*>::const_iterator end() const { return items_.end(); }

private:
    friend class KernelIndexer;
    // Indexes the entities appended since the index was last brought up to date.
    void index_all() const;
    std::vector<ENTITY*> items_;
    // Where each listed entity is, so that adding to long lists stays linear. Entities the
    // kernel appends knowing they are new (hidden-line results) are indexed only when the list
    // is next searched: most callers just walk the results.
    mutable std::unordered_map<const ENTITY*, int> index_;
    mutable size_t indexed_ = 0;
};

#endif
