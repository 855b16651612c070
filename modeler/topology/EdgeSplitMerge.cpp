#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// The members of e's ring, starting with e; every member must sit in a loop with vertices at
// both ends.
std::vector<Edge*> ringMembers(Edge* e) {
    const int n = checkedRingLength(e);
    if (n < 0) {
        throw eBadInput;
    }
    std::vector<Edge*> members;
    members.reserve(n);
    Edge* m = e;
    for (int i = 0; i < n; ++i, m = m->partner()) {
        if (m->next() == nullptr || m->prev() == nullptr || m->next()->prev() != m ||
            m->prev()->next() != m || m->vertex() == nullptr || m->next()->vertex() == nullptr) {
            throw eBadInput;
        }
        members.push_back(m);
    }
    return members;
}

bool contains(const std::vector<Edge*>& edges, const Edge* e) {
    for (const Edge* x : edges) {
        if (x == e) {
            return true;
        }
    }
    return false;
}

// Whether segment (s, t) runs the same way as segment (ps, pt) of the same ring: by shared
// vertices when possible, else by direction (rings may join different vertex objects at one
// position).
bool sameDirection(const Vertex* s, const Vertex* t, const Vertex* ps, const Vertex* pt) {
    if (s == ps || t == pt) {
        return true;
    }
    if (s == pt || t == ps) {
        return false;
    }
    return (t->point() - s->point()) % (pt->point() - ps->point()) >= 0.0;
}

// Whether ring member m starts (rather than ends) at v.
bool startsAt(const Edge* m, const Vertex* v) {
    if (m->vertex() == v) {
        return true;
    }
    if (m->next()->vertex() == v) {
        return false;
    }
    return m->vertex()->point().distSqrd(v->point()) <=
           m->next()->vertex()->point().distSqrd(v->point());
}

// The loop through e must close and be consistent, and must not contain avoid.
void checkSeparateLoop(const Edge* e, const Edge* avoid) {
    if (!isConsistentLoop(e)) {
        throw eBadInput;
    }
    const Edge* x = e;
    do {
        if (x == avoid) {
            throw eBadInput;
        }
        x = x->next();
    } while (x != e);
}

}  // namespace

void Edge::split(Vertex* v) {
    if (v == nullptr) {
        throw eVertexPointerIsNull;
    }
    const std::vector<Edge*> members = ringMembers(this);
    Edge* prevFirst = nullptr;
    Edge* prevSecond = nullptr;
    const Vertex* prevStart = nullptr;
    const Vertex* prevEnd = nullptr;
    for (Edge* m : members) {
        const Vertex* start = m->vertex_;
        const Vertex* end = m->next_->vertex_;
        m->partner_ = m;
        // Inserted without a face so that the loop head stays where it is.
        Edge* second = new Edge(v, nullptr, m, nullptr, nullptr);
        second->face_ = m->face_;
        second->flags_ = m->flags_;
        second->color_ = m->color_;
        if (prevFirst != nullptr) {
            if (sameDirection(start, end, prevStart, prevEnd)) {
                prevFirst->addPartner(m);
                prevSecond->addPartner(second);
            } else {
                prevSecond->addPartner(m);
                prevFirst->addPartner(second);
            }
        }
        prevFirst = m;
        prevSecond = second;
        prevStart = start;
        prevEnd = end;
    }
}

void Edge::merge() {
    const std::vector<Edge*> members = ringMembers(this);
    Vertex* const v = vertex_;
    // The segment that meets each member at v; all are checked before anything changes.
    std::vector<Edge*> neighbours;
    std::vector<bool> starts;
    neighbours.reserve(members.size());
    starts.reserve(members.size());
    for (Edge* m : members) {
        const bool s = startsAt(m, v);
        Edge* nb = s ? m->prev_ : m->next_;
        if (nb == m || contains(members, nb) || contains(neighbours, nb) ||
            checkedRingLength(nb) < 0) {
            throw eBadInput;
        }
        neighbours.push_back(nb);
        starts.push_back(s);
    }
    Vertex* const newStart = neighbours[0]->vertex_;
    for (std::size_t i = 0; i < members.size(); ++i) {
        neighbours[i]->remove();
        delete neighbours[i];
        if (starts[i]) {
            members[i]->vertex_ = newStart;
        }
    }
}

void Edge::mergeLoopsSharingEdge() {
    Edge* const p = partner_;
    if (p == nullptr || p == this || p->partner_ != this || p->face_ == face_) {
        throw eBadInput;
    }
    checkSeparateLoop(this, p);
    checkSeparateLoop(p, this);
    Face* const f = face_;
    Face* const g = p->face_;
    for (Edge* x = p->next_; x != p; x = x->next_) {
        x->face_ = f;
    }
    Edge* const a = prev_;
    Edge* const b = next_;
    Edge* const c = p->prev_;
    Edge* const d = p->next_;
    Edge* head = nullptr;
    if (a != this && c != p) {
        a->next_ = d;
        d->prev_ = a;
        c->next_ = b;
        b->prev_ = c;
        head = a;
    } else if (a != this) {
        a->next_ = b;
        b->prev_ = a;
        head = a;
    } else if (c != p) {
        c->next_ = d;
        d->prev_ = c;
        head = d;
    }
    if (f != nullptr) {
        if (f->edgeLoop() == this) {
            f->setEdgeLoop(head);
        }
        f->deleteInterval();
        f->deleteProjInterval();
    }
    // The other face keeps nothing; a null head keeps it from reaching into this loop.
    if (g != nullptr) {
        g->setEdgeLoop(nullptr);
    }
    delete p;
    delete this;
}

void Edge::mergeLoopsAddBridgeEdge(Edge* p) {
    if (p == nullptr) {
        throw eEdgePointerIsNull;
    }
    checkSeparateLoop(this, p);
    checkSeparateLoop(p, this);
    Face* const f = face_;
    Face* const old = p->face_;
    Edge* x = p;
    do {
        x->face_ = f;
        x = x->next_;
    } while (x != p);
    if (old != nullptr && old != f && old->edgeLoop() != nullptr) {
        old->setEdgeLoop(nullptr);
    }
    Edge* const a = prev_;
    Edge* const c = p->prev_;
    // toThis runs from p's vertex into this edge, toP from this edge's vertex into p.
    Edge* const toThis = new Edge();
    Edge* const toP = new Edge();
    toThis->vertex_ = p->vertex_;
    toP->vertex_ = vertex_;
    toThis->face_ = f;
    toP->face_ = f;
    toThis->flags_ = kEdgeBridgeFlag;
    toP->flags_ = kEdgeBridgeFlag;
    toThis->partner_ = toP;
    toP->partner_ = toThis;
    a->next_ = toP;
    toP->prev_ = a;
    toP->next_ = p;
    p->prev_ = toP;
    c->next_ = toThis;
    toThis->prev_ = c;
    toThis->next_ = this;
    prev_ = toThis;
}

}  // namespace Facetron
