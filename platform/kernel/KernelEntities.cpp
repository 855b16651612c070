/*
 * Builds and refreshes the tree of entities (lumps, shells, faces, loops, wires, coedges, edges)
 * that stands over a body's modeler shape, and answers queries on it. KernelIndexer::reshape walks
 * the flattened shape from the top down. It asks a Rebuild for each entity by a key made by
 * shape_key. The Rebuild hands back an entity already made in this pass, reuses one from the
 * body's registry (directly or through a rename found in the operation's history), or makes a new
 * one. After the walk it links edge partners, points every entity at the body and installs the new
 * registry, and entities left unclaimed are destroyed. fill_edge and fill_face copy curve, range
 * and surface data from the shape. ENTITY_LIST pairs its vector with a lazily updated position
 * index.
 */
#include "platform/kernel/KernelEntities.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "platform/kernel/KernelShape.h"

// Owns every entity of the body by key; the child lists in lumps, shells, faces and loops hold raw
// pointers into this map, so those pointers stay valid only while the entry stays here.
struct BODY::Registry {
    EntityPool entities;
};

ENTITY::ENTITY(EntityKind kind) : kind_(kind) {}
ENTITY::~ENTITY() = default;

BODY::BODY()
    : ENTITY(EntityKind::body),
      shape_(std::make_unique<KernelShape>()),
      registry_(std::make_unique<Registry>()) {}
BODY::~BODY() = default;
LUMP::LUMP() : ENTITY(EntityKind::lump) {}
SHELL::SHELL() : ENTITY(EntityKind::shell) {}
FACE::FACE() : ENTITY(EntityKind::face), shape_(std::make_unique<KernelShape>()) {}
FACE::~FACE() = default;
LOOP::LOOP() : ENTITY(EntityKind::loop) {}
WIRE::WIRE() : ENTITY(EntityKind::wire) {}
COEDGE::COEDGE() : ENTITY(EntityKind::coedge) {}
EDGE::EDGE() : ENTITY(EntityKind::edge), shape_(std::make_unique<KernelShape>()) {}
EDGE::~EDGE() = default;

// Computes both ranges on the first call and caches them until fill_face clears ranges_known_. A
// failing bounds query caches empty (0, 0) intervals.
const interval& FACE::u_range() const {
    if (!ranges_known_) {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        try {
            BRepTools::UVBounds(TopoDS::Face(shape_->shape), u0, u1, v0, v1);
        } catch (const Standard_Failure&) {
            u0 = u1 = v0 = v1 = 0;  // no range: every iso parameter is refused
        }
        u_range_ = interval(u0, u1);
        v_range_ = interval(v0, v1);
        ranges_known_ = true;
    }
    return u_range_;
}

const interval& FACE::v_range() const {
    // Called only to fill the shared cache, so v_range_ is never read before it is computed.
    u_range();
    return v_range_;
}

// Each flattened top counts toward one category, and the result depends only on how many distinct
// categories appear. For example, one solid plus one loose face sets solid and sheet, kinds is 2,
// and the result is mixed. Vertices and other shape types count toward none, so a body of vertices
// only is empty.
BodyType BODY::body_type() const {
    bool wire = false, sheet = false, solid = false;
    // A lump is a solid when its modeler shape is one; read it from the shape's children.
    std::vector<TopoDS_Shape> tops;
    flatten_compound(shape_->shape, tops);
    for (const TopoDS_Shape& top : tops) {
        switch (top.ShapeType()) {
            case TopAbs_SOLID:
            case TopAbs_COMPSOLID:
                solid = true;
                break;
            case TopAbs_SHELL:
            case TopAbs_FACE:
                sheet = true;
                break;
            case TopAbs_WIRE:
            case TopAbs_EDGE:
                wire = true;
                break;
            default:
                break;
        }
    }
    const int kinds = int(wire) + int(sheet) + int(solid);
    if (kinds == 0)
        return BodyType::empty;
    if (kinds > 1)
        return BodyType::mixed;
    return solid ? BodyType::solid : sheet ? BodyType::sheet : BodyType::wire;
}

// Lists faces lump by lump and shell by shell in stored order; wire shells add nothing.
std::vector<FACE*> BODY::faces() const {
    std::vector<FACE*> result;
    for (const LUMP* lump : lumps_) {
        for (const SHELL* shell : lump->shells()) {
            result.insert(result.end(), shell->faces().begin(), shell->faces().end());
        }
    }
    return result;
}

std::vector<EDGE*> BODY::edges() const {
    std::vector<EDGE*> result;
    // An edge used by several coedges (two faces, a seam, a wire and a face) is listed once, at
    // its first use. Within a shell, wire uses come before loop uses.
    std::unordered_set<const EDGE*> seen;
    auto add = [&](const std::vector<COEDGE*>& coedges) {
        for (const COEDGE* c : coedges) {
            if (seen.insert(c->edge()).second) {
                result.push_back(c->edge());
            }
        }
    };
    for (const LUMP* lump : lumps_) {
        for (const SHELL* shell : lump->shells()) {
            for (const WIRE* wire : shell->wires())
                add(wire->coedges());
            for (const FACE* face : shell->faces()) {
                for (const LOOP* loop : face->loops())
                    add(loop->coedges());
            }
        }
    }
    return result;
}

// Catches the index up with entries appended past indexed_ by KernelIndexer::append_new. emplace
// never overwrites, so if an entity was appended twice, its first position wins.
void ENTITY_LIST::index_all() const {
    for (; indexed_ < items_.size(); ++indexed_)
        index_.emplace(items_[indexed_], static_cast<int>(indexed_));
}

int ENTITY_LIST::add(ENTITY* entity) {
    // Bringing the index up to date first lets an entity appended without indexing still count as
    // already listed. The value count() passes is the position the entity will take if it is new.
    index_all();
    const auto inserted = index_.emplace(entity, count());
    if (inserted.second) {
        items_.push_back(entity);
        indexed_ = items_.size();
    }
    return inserted.first->second;
}

int ENTITY_LIST::lookup(const ENTITY* entity) const {
    index_all();
    const auto found = index_.find(entity);
    return found == index_.end() ? -1 : found->second;
}

// Removal is linear: every entry after the removed one moves down one place and is re-indexed. For
// example, removing B from [A, B, C] leaves C at index 1.
void ENTITY_LIST::remove(const ENTITY* entity) {
    index_all();
    const auto found = index_.find(entity);
    if (found == index_.end())
        return;
    const int at = found->second;
    index_.erase(found);
    items_.erase(items_.begin() + at);
    for (int i = at; i < count(); ++i)
        index_[items_[i]] = i;
    indexed_ = items_.size();
}

// Skips the duplicate check and leaves index_ behind. index_all picks the entry up at the next
// add, lookup or remove.
void KernelIndexer::append_new(ENTITY_LIST& list, ENTITY* entity) {
    list.items_.push_back(entity);
}

// --- Indexer

EntityKey shape_key(const TopoDS_Shape& shape, EntityKind kind, const void* parent, int index) {
    // The key holds the shared underlying shape rather than the located one, together with kind,
    // parent and index. Orientation is not part of it, so forward and reversed uses of one shape
    // get the same key.
    EntityKey key;
    key.shape = shape.TShape().get();
    key.parent = parent;
    key.index = index;
    key.kind = kind;
    // Placement is written only for a non-identity location, so the same underlying shape placed
    // at two locations yields two keys. The 3×4 matrix is stored row by row; entry (2, 1) goes to
    // slot 4.
    if (!shape.Location().IsIdentity()) {
        const gp_Trsf t = shape.Location().Transformation();
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 4; ++c)
                key.placement[(r - 1) * 4 + c - 1] = t.Value(r, c);
        }
    }
    return key;
}

// Expands nested compounds depth-first, keeps every other shape as it is, and skips null shapes.
// The order of the output follows the order of iteration.
void flatten_compound(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& out) {
    if (shape.IsNull())
        return;
    if (shape.ShapeType() == TopAbs_COMPOUND) {
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
            flatten_compound(it.Value(), out);
        }
    } else {
        out.push_back(shape);
    }
}

TopoDS_Compound make_compound(const std::vector<TopoDS_Shape>& shapes) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& s : shapes) {
        builder.Add(compound, s);
    }
    return compound;
}

void KernelIndexer::fill_edge(EDGE& edge, const TopoDS_Edge& shape) {
    // The edge stores its shape forward-oriented, which is why EDGE::sense is always FORWARD; how
    // each use runs is kept in the coedge's sense instead.
    const TopoDS_Edge forward = TopoDS::Edge(shape.Oriented(TopAbs_FORWARD));
    edge.shape_->shape = forward;
    // Cleared first, so an edge with no 3D curve ends up with a null curve and reads as
    // degenerate.
    edge.curve_.reset();
    double first = 0, last = 0;
    BRep_Tool::Range(forward, first, last);
    edge.range_ = interval(first, last);
    // A degenerate edge has no curve, so both ends take the point of its first vertex.
    if (BRep_Tool::Degenerated(forward)) {
        const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(forward));
        edge.start_ = edge.end_ = from_gp(p);
        return;
    }
    // This call also overwrites first and last with the range stored on the curve, and the end
    // points are evaluated at those values.
    Handle(Geom_Curve) c = BRep_Tool::Curve(forward, first, last);
    if (c.IsNull())
        return;
    edge.curve_ = describe_curve(c);
    edge.start_ = from_gp(c->Value(first));
    edge.end_ = from_gp(c->Value(last));
}

void KernelIndexer::fill_face(FACE& face, const TopoDS_Face& shape) {
    face.shape_->shape = shape;
    // Orientation matters here, unlike in the key: the sense and the direction of the plane's
    // normal depend on it.
    face.sense_ = shape.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD;
    // The edge range cache is stale once the shape changes; u_range recomputes it on the next
    // call.
    face.ranges_known_ = false;
    BRepAdaptor_Surface adaptor(shape, false);
    switch (adaptor.GetType()) {
        case GeomAbs_Plane: {
            const gp_Pln pln = adaptor.Plane();
            gp_Dir normal = pln.Axis().Direction();
            // Flipping the normal of a reversed face makes it point out of the material, as
            // FACE::geometry promises.
            if (face.sense_ == REVERSED)
                normal.Reverse();
            face.surface_type_ = PLANE_TYPE;
            face.surface_ = std::make_unique<plane>(from_gp(pln.Location()), from_gp(normal));
            return;
        }
        case GeomAbs_Cylinder:
        // Cylinders and cones share CONE_TYPE.
        case GeomAbs_Cone:
            face.surface_type_ = CONE_TYPE;
            break;
        case GeomAbs_Sphere:
            face.surface_type_ = SPHERE_TYPE;
            break;
        case GeomAbs_Torus:
            face.surface_type_ = TORUS_TYPE;
            break;
        default:
            face.surface_type_ = SPLINE_TYPE;
            break;
    }
    // A surface for a non-planar face carries only its type and no other geometry.
    face.surface_ = std::make_unique<surface>(face.surface_type_);
}

EDGE* KernelIndexer::make_free_edge(const TopoDS_Edge& shape) {
    // The edge gets no body and no coedges; the caller owns the returned object.
    auto edge = std::unique_ptr<EDGE>(new EDGE());
    fill_edge(*edge, shape);
    return edge.release();
}

bool KernelIndexer::is_held_by_result(const EDGE& edge) {
    return edge.held_by_result_;
}
void KernelIndexer::set_held_by_result(EDGE& edge) {
    edge.held_by_result_ = true;
}

EntityPool KernelIndexer::release_entities(BODY& body) {
    // The registry is cleared after the move so that it is left empty for certain. Clearing the
    // lumps and detaching every entity leaves the body pointing at nothing it no longer owns. The
    // returned pool can be passed as adopted to a later reshape.
    EntityPool pool = std::move(body.registry_->entities);
    body.registry_->entities.clear();
    body.derived_.reset();
    body.lumps_.clear();
    for (auto& entry : pool) {
        entry.second->body_ = nullptr;
    }
    return pool;
}

BODY* KernelIndexer::make_body(const TopoDS_Shape& shape) {
    auto body = std::unique_ptr<BODY>(new BODY());
    // With a null history there are no renames: every entity is new.
    reshape(*body, shape, nullptr);
    return body.release();
}

namespace {

// One rebuild of a body's entities.
class Rebuild {
public:
    Rebuild(EntityPool pool, std::map<EntityKey, EntityKey> renamed)
        : pool_(std::move(pool)), renamed_(std::move(renamed)) {}

    // The entity for key: already made in this rebuild, kept from before, or new. unchanged
    // tells whether it is kept from before under the same key (entities adopted under a key
    // may still hold another shape).
    template <class T>
    T* take(const EntityKey& key, T* (*make)(), bool* unchanged = nullptr) {
        // A hit in built_ reports false. Callers that must not refill on a second visit, such as
        // edge_for, guard that case themselves.
        if (unchanged)
            *unchanged = false;
        // Reaching the same key twice in one pass, such as an edge shared by two faces, returns
        // the same object.
        auto made = built_.find(key);
        if (made != built_.end())
            return static_cast<T*>(made->second.get());
        auto old = pool_.find(key);
        if (unchanged)
            *unchanged = old != pool_.end();
        if (old == pool_.end()) {
            // renamed maps a new key to the old key whose entity it inherits; such an entity
            // reports unchanged as false so that its geometry is read again.
            auto r = renamed_.find(key);
            if (r != renamed_.end())
                old = pool_.find(r->second);
        }
        std::unique_ptr<ENTITY> entity;
        if (old != pool_.end()) {
            // Ownership moves from the pool into built_, so an old entity can be claimed at most
            // once.
            entity = std::move(old->second);
            pool_.erase(old);
        } else {
            entity.reset(make());
        }
        T* raw = static_cast<T*>(entity.get());
        built_.emplace(key, std::move(entity));
        return raw;
    }

    EntityPool built_;
    EntityPool pool_;

private:
    std::map<EntityKey, EntityKey> renamed_;
};

}  // namespace

// Factory functions reach the private constructors through the friend indexer.
struct IndexerAccess {
    // IndexerAccess is a friend of every entity class, which lets this template call the private
    // constructors; it is passed to take as a plain function pointer.
    template <class T>
    static T* make() {
        return new T();
    }
};

void KernelIndexer::reshape(BODY& body, const TopoDS_Shape& shape, const ShapeHistory& history,
                            EntityPool adopted) {
    body.derived_.reset();
    // On a duplicate key emplace keeps the registry's own entry, and the adopted one is destroyed.
    EntityPool pool = std::move(body.registry_->entities);
    body.registry_->entities.clear();
    for (auto& entry : adopted) {
        pool.emplace(entry.first, std::move(entry.second));
    }

    // Faces and edges the operation replaced pass their identity to their first image.
    std::map<EntityKey, EntityKey> renamed;
    // Each old face or edge whose key is absent from the new shape passes its identity to its
    // first image that is present, not kept under its own key, and not yet claimed. For example, a
    // split edge E with images E1 and E2 renames E1 to E, so the EDGE object for E now stands for
    // E1 and E2 gets a new one.
    if (history) {
        TopTools_IndexedMapOfShape new_faces, new_edges;
        TopExp::MapShapes(shape, TopAbs_FACE, new_faces);
        TopExp::MapShapes(shape, TopAbs_EDGE, new_edges);
        std::set<EntityKey> present;
        for (int i = 1; i <= new_faces.Extent(); ++i) {
            present.insert(shape_key(new_faces(i), EntityKind::face));
        }
        for (int i = 1; i <= new_edges.Extent(); ++i)
            present.insert(edge_key(new_edges(i)));
        for (const auto& entry : pool) {
            const EntityKind kind = entry.first.kind;
            if ((kind != EntityKind::edge && kind != EntityKind::face) ||
                present.count(entry.first)) {
                continue;
            }
            const TopoDS_Shape& old = kind == EntityKind::edge
                                          ? static_cast<EDGE*>(entry.second.get())->shape_->shape
                                          : static_cast<FACE*>(entry.second.get())->shape_->shape;
            for (const TopoDS_Shape& image : history(old)) {
                const EntityKey key = shape_key(image, kind);
                if (present.count(key) && !pool.count(key) && !renamed.count(key)) {
                    renamed.emplace(key, entry.first);
                    break;
                }
            }
        }
    }

    Rebuild rebuild(std::move(pool), std::move(renamed));
    // Collects every edge reached in this pass; it guards edge_for's one-time reset and drives the
    // partner linking after the walk.
    std::set<EDGE*> edges_seen;
    auto edge_for = [&](const TopoDS_Edge& e) {
        bool unchanged = false;
        EDGE* edge = rebuild.take<EDGE>(edge_key(e), &IndexerAccess::make<EDGE>, &unchanged);
        if (edges_seen.insert(edge).second) {
            // Uses recorded in the previous build are dropped once, on the first visit, and each
            // later use appends again.
            edge->coedges_.clear();
            // The same shape has the same curve and ends: only edges that stand for another
            // shape now (new, renamed, adopted under a new shape) are read.
            if (!unchanged || !edge->shape_->shape.IsSame(e))
                fill_edge(*edge, e);
        }
        return edge;
    };
    auto coedges_of = [&](const TopoDS_Shape& wire, LOOP* loop, WIRE* owner) {
        std::vector<COEDGE*> coedges;
        int index = 0;
        auto add = [&](const TopoDS_Shape& e) {
            // A coedge is keyed by its wire, the edge's underlying shape and its position in the
            // wire. A seam edge used twice in one loop therefore gets two coedges.
            const EntityKey key = shape_key(wire, EntityKind::coedge, e.TShape().get(), index++);
            COEDGE* c = rebuild.take<COEDGE>(key, &IndexerAccess::make<COEDGE>);
            c->edge_ = edge_for(TopoDS::Edge(e));
            c->loop_ = loop;
            c->wire_ = owner;
            // Reset here and set only after the whole walk, once every use of the edge is known.
            c->partner_ = nullptr;
            c->sense_ = e.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD;
            c->edge_->coedges_.push_back(c);
            coedges.push_back(c);
        };
        // A lone edge is treated as a one-edge wire.
        if (wire.ShapeType() == TopAbs_EDGE) {
            add(wire);
        } else {
            for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
                if (it.Value().ShapeType() == TopAbs_EDGE)
                    add(it.Value());
            }
        }
        return coedges;
    };
    auto face_for = [&](const TopoDS_Shape& f, SHELL* shell) {
        bool unchanged = false;
        FACE* face = rebuild.take<FACE>(shape_key(f, EntityKind::face), &IndexerAccess::make<FACE>,
                                        &unchanged);
        // IsEqual also compares orientation, because the stored sense and plane normal depend on
        // it; this is unlike edge_for, which uses IsSame.
        if (!unchanged || !face->shape_->shape.IsEqual(f))
            fill_face(*face, TopoDS::Face(f));
        face->shell_ = shell;
        face->loops_.clear();
        for (TopoDS_Iterator it(f); it.More(); it.Next()) {
            const TopoDS_Shape& w = it.Value();
            if (w.ShapeType() != TopAbs_WIRE)
                continue;
            // A loop is keyed by its face and the wire's underlying shape.
            LOOP* loop = rebuild.take<LOOP>(shape_key(f, EntityKind::loop, w.TShape().get()),
                                            &IndexerAccess::make<LOOP>);
            loop->face_ = face;
            loop->coedges_ = coedges_of(w, loop, nullptr);
            face->loops_.push_back(loop);
        }
        return face;
    };
    auto shell_for = [&](const TopoDS_Shape& s, LUMP* lump) {
        SHELL* shell =
            rebuild.take<SHELL>(shape_key(s, EntityKind::shell), &IndexerAccess::make<SHELL>);
        shell->lump_ = lump;
        shell->faces_.clear();
        shell->wires_.clear();
        // A shell shape gives its faces, and a lone face becomes a one-face shell. Anything else
        // becomes a shell holding one WIRE.
        switch (s.ShapeType()) {
            case TopAbs_SHELL:
                for (TopoDS_Iterator it(s); it.More(); it.Next()) {
                    if (it.Value().ShapeType() == TopAbs_FACE) {
                        shell->faces_.push_back(face_for(it.Value(), shell));
                    }
                }
                break;
            case TopAbs_FACE:
                shell->faces_.push_back(face_for(s, shell));
                break;
            default: {  // a wire or a lone edge
                WIRE* wire =
                    rebuild.take<WIRE>(shape_key(s, EntityKind::wire), &IndexerAccess::make<WIRE>);
                wire->shell_ = shell;
                wire->coedges_ = coedges_of(s, nullptr, wire);
                shell->wires_.push_back(wire);
                break;
            }
        }
        return shell;
    };

    std::vector<TopoDS_Shape> tops;
    flatten_compound(shape, tops);
    body.lumps_.clear();
    for (const TopoDS_Shape& top : tops) {
        const TopAbs_ShapeEnum type = top.ShapeType();
        // Vertices and untyped shapes get no lump, but they stay in tops and so remain in the
        // body's compound.
        if (type == TopAbs_VERTEX || type == TopAbs_SHAPE)
            continue;
        std::vector<TopoDS_Shape> solids;
        // Each solid of a compsolid becomes a lump of its own. A solid gives a shell entity for
        // each of its shells, and every other piece gives a lump with exactly one shell.
        if (type == TopAbs_COMPSOLID) {
            for (TopoDS_Iterator it(top); it.More(); it.Next())
                solids.push_back(it.Value());
        } else {
            solids.push_back(top);
        }
        for (const TopoDS_Shape& piece : solids) {
            LUMP* lump =
                rebuild.take<LUMP>(shape_key(piece, EntityKind::lump), &IndexerAccess::make<LUMP>);
            lump->shells_.clear();
            if (piece.ShapeType() == TopAbs_SOLID) {
                for (TopoDS_Iterator it(piece); it.More(); it.Next()) {
                    if (it.Value().ShapeType() == TopAbs_SHELL) {
                        lump->shells_.push_back(shell_for(it.Value(), lump));
                    }
                }
            } else {
                lump->shells_.push_back(shell_for(piece, lump));
            }
            body.lumps_.push_back(lump);
        }
    }

    // Links the uses of each edge in a cycle. With three uses c0, c1, c2, the partners run c0 to
    // c1, c1 to c2, and c2 back to c0. An edge with a single use keeps a null partner.
    for (EDGE* edge : edges_seen) {
        const size_t n = edge->coedges_.size();
        if (n < 2)
            continue;
        for (size_t i = 0; i < n; ++i) {
            edge->coedges_[i]->partner_ = edge->coedges_[(i + 1) % n];
        }
    }
    for (auto& entry : rebuild.built_) {
        entry.second->body_ = &body;
    }
    // The body's shape is rebuilt from the flattened tops, so nested compounds collapse into one
    // level.
    body.shape_->shape = make_compound(tops);
    body.registry_->entities = std::move(rebuild.built_);
    body.derived_.reset();
    // What the pool still holds is no longer part of the body and dies here.
}
