#include "modeler/topology/Edge.h"

#include <atomic>
#include <utility>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"

namespace Facetron {

// The entity pool hands out slots aligned to 8 bytes.
static_assert(alignof(Edge) <= 8, "a edge needs more alignment than the entity pool gives");
static_assert(sizeof(Edge) == 72, "the field order assumes a 72-byte edge");

namespace {

int ringLength(const Edge* e) {
    const int n = checkedRingLength(e);
    if (n < 0) {
        throw eBadInput;
    }
    return n;
}

// Follows step from the first candidate until a non-bridge edge or the start edge itself.
template <class Step>
Edge* skipBridges(const Edge* self, Edge* first, Step step) {
    // Brent's cycle detection: bridges that lead round in a circle without coming back to
    // the start edge are corrupt input, not an endless loop.
    const Edge* mark = nullptr;
    int power = 1;
    int sinceMark = 0;
    for (Edge* c = first;; c = step(c)) {
        if (c == nullptr) {
            throw eBadInput;
        }
        if (c == self || !c->isBridge()) {
            return c;
        }
        if (c == mark) {
            throw eBadInput;
        }
        if (++sinceMark == power) {
            mark = c;
            power *= 2;
            sinceMark = 0;
        }
    }
}

}  // namespace

namespace {

// Edges are made by one thread at a time per body, but hidden-line work may run beside
// modelling: the counter alone is shared.
std::atomic<std::uint32_t> gEdgeSerial{0};

}  // namespace

Edge::Edge()
    : serial_(gEdgeSerial.fetch_add(1, std::memory_order_relaxed)),
      next_(nullptr),
      vertex_(nullptr),
      curve_(nullptr),
      partner_(this),
      face_(nullptr),
      prev_(nullptr),
      tag_(0),
      color_(gDefaultColor) {}

Edge::Edge(Vertex* v, Face* f, Edge* after, Edge* partner, Curve* c) : Edge() {
    // Check the ring before linking in anywhere, so that a throw leaves no loop pointing here.
    if (partner != nullptr) {
        ringLength(partner);
    }
    vertex_ = v;
    curve_ = c;
    if (f != nullptr) {
        f->addEdge(this, after);
    } else if (after != nullptr) {
        addAfter(after);
    }
    addPartner(partner);
}

void Edge::setCurve(Curve* c, bool wholeRing) {
    if (!wholeRing) {
        curve_ = c;
        return;
    }
    const int n = ringLength(this);
    Edge* m = this;
    for (int i = 0; i < n; ++i, m = m->partner_) {
        m->curve_ = c;
    }
}

void Edge::setColor(Color k, bool wholeRing) {
    if (!wholeRing) {
        color_ = k;
        return;
    }
    const int n = ringLength(this);
    Edge* m = this;
    for (int i = 0; i < n; ++i, m = m->partner_) {
        m->color_ = k;
    }
}

void Edge::addAfter(Edge* e) {
    if (e == nullptr) {
        throw eEdgePointerIsNull;
    }
    if (e->next_ == nullptr || e->prev_ == nullptr) {
        e->next_ = e;
        e->prev_ = e;
    }
    prev_ = e;
    next_ = e->next_;
    e->next_->prev_ = this;
    e->next_ = this;
}

void Edge::addPartner(Edge* p) {
    if (p == nullptr) {
        return;
    }
    ringLength(p);
    if (hasPartner(p)) {
        return;
    }
    std::swap(partner_, p->partner_);
}

void Edge::removePartner() {
    const int n = ringLength(this);
    if (n == 1) {
        return;
    }
    Edge* pred = this;
    for (int i = 1; i < n; ++i) {
        pred = pred->partner_;
    }
    pred->partner_ = partner_;
    partner_ = this;
}

bool Edge::hasPartner(const Edge* p) const {
    if (p == nullptr) {
        return false;
    }
    const int n = ringLength(this);
    const Edge* m = this;
    for (int i = 0; i < n; ++i, m = m->partner_) {
        if (m == p) {
            return true;
        }
    }
    return false;
}

bool Edge::isEulerEdge() const {
    const int n = ringLength(this);
    const Edge* m = partner_;
    for (int i = 1; i < n; ++i, m = m->partner_) {
        if (m->serial_ < serial_) {
            return false;
        }
    }
    return true;
}

Edge* Edge::nextSkipBridge() const {
    return skipBridges(this, next_, [](Edge* c) {
        return c->partner() == nullptr ? nullptr : c->partner()->next();
    });
}

Edge* Edge::prevSkipBridge() const {
    return skipBridges(this, prev_, [](Edge* c) {
        return c->partner() == nullptr ? nullptr : c->partner()->prev();
    });
}

void Edge::remove() {
    ringLength(this);
    if (next_ != nullptr && prev_ != nullptr) {
        Edge* const successor = next_ == this ? nullptr : next_;
        if (successor != nullptr) {
            prev_->next_ = next_;
            next_->prev_ = prev_;
        }
        if (face_ != nullptr && face_->edgeLoop() == this) {
            face_->setEdgeLoop(successor);
        }
    } else if (face_ != nullptr && face_->edgeLoop() == this) {
        face_->setEdgeLoop(nullptr);
    }
    removePartner();
    next_ = nullptr;
    prev_ = nullptr;
    face_ = nullptr;
}

}  // namespace Facetron
