#include <cmath>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/boolean/SectorContainment.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

constexpr int kMaxComponents = 9999;
constexpr int kMaxEdges = 20000;
constexpr int kMaxEdgesAtVertex = 100;

// The edges of the face being bridged, grouped into connected components. Component 0 holds
// the outer boundary; a component that has been bridged moves into the one it was joined to.
// The lists are the engine's, kept with their room from face to face: the outer loop, the long
// one of a face with many holes, grows by a few edges from one operation to the next.
class ComponentTable {
public:
    explicit ComponentTable(std::vector<std::vector<Edge*>>& lists) : members_(lists) {}
    int componentCount() const { return count_; }
    int newComponent() {
        if (componentCount() >= kMaxComponents) {
            throwInternal(InternalCode::kTooManyComponents, "bridge holes: components");
        }
        if (static_cast<size_t>(count_) == members_.size()) {
            members_.emplace_back();
        } else {
            members_[count_].clear();
        }
        return count_++;
    }
    // Adds e to component c; the code tells which place overflowed the table.
    void add(Edge* e, int c, InternalCode code) {
        if (total_ >= kMaxEdges) {
            throwInternal(code, "bridge holes: edge table full");
        }
        ++total_;
        e->setFlagOn(kEdgeVisited);
        members_[c].push_back(e);
    }
    // Each edge is added once, so the one list holding it names its component; asked only for
    // the few edges that share a split ring with the edge a ray hit.
    int componentOf(const Edge* e) const {
        for (int c = 0; c < componentCount(); ++c) {
            for (const Edge* m : members_[c]) {
                if (m == e) {
                    return c;
                }
            }
        }
        throwInternal(InternalCode::kBridgeTableAtSplit, "bridge holes: edge in no component");
    }
    const std::vector<Edge*>& members(int c) const { return members_[c]; }
    void merge(int from, int into) {
        members_[into].insert(members_[into].end(), members_[from].begin(), members_[from].end());
        members_[from].clear();
    }

private:
    std::vector<std::vector<Edge*>>& members_;
    int count_ = 0;
    int total_ = 0;
};

// The place in the loops at v for a new edge leaving v towards `far`: the edge it will arrive
// after (a) and the one its twin will be followed by (l), chosen among the edges leaving v as
// when new intersection edges are attached.
void chooseWedge(const std::vector<Edge*>& leaving, const Point3d& v, const Point3d& far,
                 const Vector3d& normal, Edge*& a, Edge*& l) {
    l = leaving[0];
    for (size_t k = 1; k < leaving.size(); ++k) {
        if (sectorTest(far, v, l->next()->vertex()->point(), leaving[k]->next()->vertex()->point(),
                       normal)) {
            l = leaving[k];
        }
    }
    a = leaving[0]->prev();
    for (size_t k = 1; k < leaving.size(); ++k) {
        Edge* const candidate = leaving[k]->prev();
        if (sectorTest(a->vertex()->point(), v, far, candidate->vertex()->point(), normal)) {
            a = candidate;
        }
    }
}

// Enters the face's loop as component 0, from its head on; the old edges' pending links are
// dropped since the loop is spliced next. The walk that enters the edges also checks that the
// loop closes (Brent's cycle check, as checkedLoopLength does it): a loop that does not is
// refused, whatever was entered of it on the way (the operation is given up with the table).
void enterOuterLoop(ComponentTable& table, Face* f) {
    const int first = table.newComponent();
    Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        return;
    }
    Edge* mark = head;
    int power = 1;
    int sinceMark = 0;
    for (Edge* e = head; e != nullptr;) {
        setPendingNext(e, nullptr);
        table.add(e, first, InternalCode::kBridgeTableFullAtLoop);
        Edge* const next = e->next();
        if (next == head) {
            return;
        }
        if (next == mark) {
            break;
        }
        if (++sinceMark == power) {
            mark = next;
            power *= 2;
            sinceMark = 0;
        }
        e = next;
    }
    throwInternal(InternalCode::kNoPlaceForNewEdge, "bridge holes: loop not closed");
}

// Grows component c through the loops and across partner rings inside the face.
void growComponent(ComponentTable& table, int c, const Face* f) {
    for (size_t i = 0; i < table.members(c).size(); ++i) {
        Edge* const e = table.members(c)[i];
        for (Edge* r = e->partner(); r != e; r = r->partner()) {
            if (r->face() == f && r->isFlagOff(kEdgeVisited)) {
                table.add(r, c, InternalCode::kBridgeTableFullAtRing);
            }
        }
        if (e->next()->isFlagOff(kEdgeVisited)) {
            table.add(e->next(), c, InternalCode::kBridgeTableFullAtNext);
        }
        if (e->prev()->isFlagOff(kEdgeVisited)) {
            table.add(e->prev(), c, InternalCode::kBridgeTableFullAtPrev);
        }
    }
}

// Connected components: through the loops and across partner rings inside the face; the
// outer loop's component first, then one per new edge not reached yet.
void findComponents(ComponentTable& table, Face* f) {
    growComponent(table, 0, f);
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        if (e->isFlagOff(kEdgeVisited)) {
            const int c = table.newComponent();
            table.add(e, c, InternalCode::kBridgeTableFullAtComponent);
            growComponent(table, c, f);
        }
    }
}

// The component's rightmost vertex along h (the first of equals).
Vertex* rightmostVertex(const std::vector<Edge*>& members, int h) {
    Vertex* v = nullptr;
    for (Edge* e : members) {
        if (v == nullptr || e->vertex()->point()[h] > v->point()[h] + gEpsAbs) {
            v = e->vertex();
        }
    }
    return v;
}

// The component's edges leaving v.
std::vector<Edge*> edgesLeaving(const std::vector<Edge*>& members, const Vertex* v) {
    std::vector<Edge*> leaving;
    for (Edge* e : members) {
        if (e->vertex() == v) {
            if (static_cast<int>(leaving.size()) == kMaxEdgesAtVertex) {
                throwInternal(InternalCode::kTooManyEdgesAtBridgeVertex,
                              "bridge holes: edges leaving the vertex");
            }
            leaving.push_back(e);
        }
    }
    return leaving;
}

// What the ray from a component's rightmost vertex meets first.
struct BridgeHit {
    Edge* edge = nullptr;
    int component = -1;
    // At the start vertex of edge (on the ray's line), rather than inside the edge.
    bool atVertex = false;
    // At a vertex: the edges of the earlier components leaving it.
    std::vector<Edge*> edges;
};

// The ray from pv towards +h against the components before c: the nearest edge crossing the
// line upwards, or starting on it.
BridgeHit castBridgeRay(const ComponentTable& table, int c, const Point3d& pv, int h, int w) {
    BridgeHit hit;
    double best = kMaxReal;
    for (int j = 0; j < c; ++j) {
        for (Edge* g : table.members(j)) {
            const Point3d& s = g->vertex()->point();
            const Point3d& t = g->next()->vertex()->point();
            const bool onLine = std::fabs(s[w] - pv[w]) <= gEpsAbs;
            const bool upward = s[w] <= pv[w] - gEpsAbs && t[w] > pv[w] + gEpsAbs;
            if ((!onLine && !upward) || !(s[h] > pv[h] || t[h] > pv[h])) {
                continue;
            }
            const double at = onLine ? s[h] : s[h] + (pv[w] - s[w]) / (t[w] - s[w]) * (t[h] - s[h]);
            if (at <= pv[h]) {
                continue;
            }
            if (at < best - gEpsAbs) {
                best = at;
                hit.edge = g;
                hit.component = j;
                hit.atVertex = onLine;
                hit.edges.clear();
                if (onLine) {
                    hit.edges.push_back(g);
                }
            } else if (onLine && hit.atVertex && g->vertex() == hit.edge->vertex() &&
                       g != hit.edge) {
                if (static_cast<int>(hit.edges.size()) == kMaxEdgesAtVertex) {
                    throwInternal(InternalCode::kTooManyEdgesAtBridgeHit,
                                  "bridge holes: edges at the hit");
                }
                hit.edges.push_back(g);
            }
        }
    }
    if (hit.edge == nullptr) {
        throwInternal(InternalCode::kBridgeRayMissed, "bridge holes: ray");
    }
    return hit;
}

// The vertex where the bridge from pv ends: the hit vertex, or a new one splitting the hit
// edge's ring, whose halves in f join their components and the edges leaving the hit.
Vertex* bridgeEnd(BooleanEngine& engine, ComponentTable& table, BridgeHit& hit, Face* f,
                  const Point3d& pv, int w) {
    if (hit.atVertex) {
        return hit.edge->vertex();
    }
    const Point3d& s = hit.edge->vertex()->point();
    const Point3d& t = hit.edge->next()->vertex()->point();
    Vertex* const hv =
        new Vertex(s + (t - s) * ((pv[w] - s[w]) / (t[w] - s[w])), engine.operand(0));
    std::vector<Edge*> inFace;
    Edge* r = hit.edge;
    do {
        if (r->face() == f) {
            inFace.push_back(r);
        }
        r = r->partner();
    } while (r != hit.edge);
    engine.splitEdgeRing(hit.edge, hv);
    for (Edge* e : inFace) {
        table.add(e->next(), table.componentOf(e), InternalCode::kBridgeTableAtSplit);
        hit.edges.push_back(e->next());
    }
    return hv;
}

// Links the bridge b1 (v to hv) and its return b2 into the loops at both ends.
void linkBridge(Edge* b1, Edge* b2, const std::vector<Edge*>& leavingV, const Point3d& pv,
                const std::vector<Edge*>& leavingHv, const Point3d& ph, const Vector3d& normal) {
    Edge* a = nullptr;
    Edge* l = nullptr;
    chooseWedge(leavingV, pv, ph, normal, a, l);
    Edge* a2 = nullptr;
    Edge* l2 = nullptr;
    chooseWedge(leavingHv, ph, pv, normal, a2, l2);
    b1->setPrev(a);
    a->setNext(b1);
    b2->setNext(l);
    l->setPrev(b2);
    b2->setPrev(a2);
    a2->setNext(b2);
    b1->setNext(l2);
    l2->setPrev(b1);
}

}  // namespace

void BooleanEngine::bridgeHoles(Face* f) {
    ComponentTable table(bridgeComponents_);
    enterOuterLoop(table, f);
    // Component 0 is the loop as the splice would gather it, found closed.
    spliceNewEdges(f, &table.members(0));
    findComponents(table, f);

    // In-plane axes turning positively about the normal: h horizontal, w vertical.
    const Vector3d normal = f->plane().normal;
    int h = 0, w = 0;
    normal.axesAround(normal.dominantAxis(), h, w);

    for (int c = table.componentCount() - 1; c >= 1; --c) {
        Vertex* const v = rightmostVertex(table.members(c), h);
        const std::vector<Edge*> leavingV = edgesLeaving(table.members(c), v);
        const Point3d pv = v->point();
        BridgeHit hit = castBridgeRay(table, c, pv, h, w);
        Vertex* const hv = bridgeEnd(*this, table, hit, f, pv, w);
        const Point3d ph = hv->point();

        // Each held by the engine until it is on the face's list, for an abandon.
        Edge* const b1 = new Edge();
        unlisted_[0] = b1;
        Edge* const b2 = new Edge();
        unlisted_[1] = b2;
        b1->setVertex(v);
        b2->setVertex(hv);
        b1->addPartner(b2);
        for (Edge* e : {b2, b1}) {
            e->setFlagOn(kEdgeNew | kEdgeBridgeFlag);
            e->setColor(gDefaultColor, false);
            e->setFace(f);
            pushNewEdge(f, e);
        }
        unlisted_[0] = unlisted_[1] = nullptr;
        table.add(b1, c, InternalCode::kBridgeTableFullAtBridge);
        table.add(b2, c, InternalCode::kBridgeTableFullAtReturn);

        linkBridge(b1, b2, leavingV, pv, hit.edges, ph, normal);
        table.merge(c, hit.component);
    }
}

}  // namespace Facetron
