/*
 * Builds the pieces of a TriangleStripCache. start resets everything, add routes each polygon, and
 * finish flushes the working buffer into entries_ and pieces_ and marks the cache valid. A strip
 * grows inside buffer_ between front_ and back_ from a seed triangle placed mid-buffer. A triangle
 * that fits at neither end is held in pending_ once, and closeStrip stores the strip and restarts
 * it from that held triangle.
 */
#include "modeler/tessellation/TriangleStripCache.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"

namespace Facetron {

namespace {

// A new strip starts in the middle of the working buffer so that it can grow both ways.
constexpr int kStripStart = 98;

// Used only on strip entries in buffer_, which carry no mark bit until closeStrip copies them out.
const Vertex* vertexOf(std::uintptr_t entry) {
    return reinterpret_cast<const Edge*>(entry)->vertex();
}

}  // namespace

void TriangleStripCache::start(TriangulationType type, int faceCount) {
    entries_.clear();
    pieces_.clear();
    repeated_.clear();
    // Room for two pieces per face; a negative count reserves none.
    pieces_.reserve(static_cast<std::size_t>(2 * (faceCount > 0 ? faceCount : 0)));
    type_ = type;
    valid_ = false;
    front_ = 0;
    back_ = -1;
    hasPending_ = false;
    key_ = nullptr;
    rewind();
}

void TriangleStripCache::add(Edge* const* edges, int count) {
    if (type_ == eTrianglesAndQuads) {
        addPolygon(edges, count);
    } else if (count == 3) {
        addTriangle(edges);
    } else if (count == 4) {
        // The quad a,b,c,d is cut along c-a into a,b,c and c,d,a, both keeping its winding; counts
        // other than 3 and 4 are dropped.
        Edge* const first[3] = {edges[0], edges[1], edges[2]};
        Edge* const second[3] = {edges[2], edges[3], edges[0]};
        addTriangle(first);
        addTriangle(second);
    }
}

void TriangleStripCache::finish() {
    if (type_ == eTrianglesAndQuads) {
        storePolygons();
    } else {
        closeStrip();
        closeStrip();  // the strip restarted from a held triangle
    }
    entries_.shrink_to_fit();
    pieces_.shrink_to_fit();
    valid_ = true;
}

void TriangleStripCache::addPolygon(Edge* const* edges, int count) {
    if (count < 3 || count > kBufferSize) {
        return;
    }
    // A polygon that would overrun buffer_ flushes it first: with back_ at 195 a quad fills
    // 196..199, but at 197 it would need 201.
    if (back_ + 1 + count > kBufferSize) {
        storePolygons();
    }
    for (int k = 0; k < count; ++k) {
        // Only a triangle's first corner is marked, which is how readPolygon tells 3 corners from
        // 4.
        buffer_[++back_] = entryOf(edges[k]) | (k == 0 && count == 3 ? 1u : 0u);
    }
}

void TriangleStripCache::storePolygons() {
    if (back_ >= 0) {
        pieces_.push_back(Piece{static_cast<int>(entries_.size()), back_ + 1, 0});
        entries_.insert(entries_.end(), buffer_, buffer_ + back_ + 1);
    }
    front_ = 0;
    back_ = -1;
}

const void* TriangleStripCache::keyOf(Edge* const* t) const {
    // Other types give every triangle the same null key, so strips are never split by surface.
    if (type_ != eTriStripsPerSurface) {
        return nullptr;
    }
    const Face* f = t[0]->face();
    if (f != nullptr && f->surface() != nullptr) {
        return f->surface();
    }
    return f;
}

void TriangleStripCache::addTriangle(Edge* const* t) {
    const void* key = keyOf(t);
    // A strip of one surface ends where another begins, the held triangle with it.
    while (!stripIsEmpty() && key != key_) {
        closeStrip();
    }
    if (stripIsEmpty()) {
        startStrip(t, key);
        return;
    }
    if (attach(t)) {
        // The ends have just moved, so the held triangle may fit now.
        if (hasPending_ && attach(pending_)) {
            hasPending_ = false;
        }
        return;
    }
    if (!hasPending_) {
        for (int i = 0; i < 3; ++i) {
            pending_[i] = t[i];
        }
        hasPending_ = true;
        return;
    }
    // A second misfit while one is already held: the strip is stored and restarts from the held
    // triangle; t is offered to it and otherwise becomes the new held triangle.
    closeStrip();
    if (stripIsEmpty()) {
        startStrip(t, key);
    } else if (!attach(t)) {
        for (int i = 0; i < 3; ++i) {
            pending_[i] = t[i];
        }
        hasPending_ = true;
    }
}

void TriangleStripCache::startStrip(Edge* const* t, const void* key) {
    // From 98 the front can grow 98 entries, down to 0, and the back 99, up to 199.
    front_ = kStripStart;
    back_ = kStripStart + 2;
    for (int i = 0; i < 3; ++i) {
        buffer_[front_ + i] = entryOf(t[i]);
    }
    // A buffer index here; closeStrip turns it into an offset from the front.
    seed_ = front_;
    flag_ = true;
    key_ = key;
}

Edge* TriangleStripCache::thirdCorner(Edge* const* t, const Vertex* from, const Vertex* to) {
    for (int i = 0; i < 3; ++i) {
        if (t[i]->vertex() == from && t[(i + 1) % 3]->vertex() == to) {
            return t[(i + 2) % 3];
        }
    }
    return nullptr;
}

bool TriangleStripCache::attach(Edge* const* t) {
    // Three turns bring the triangle back to its first order, and each side has then been tried at
    // the back.
    if (back_ - front_ == 2) {
        // A single triangle may turn so that any of its sides lies at the back.
        for (int turn = 0; turn < 3; ++turn) {
            if (attachAtBack(t)) {
                return true;
            }
            const std::uintptr_t first = buffer_[front_];
            buffer_[front_] = buffer_[front_ + 1];
            buffer_[front_ + 1] = buffer_[front_ + 2];
            buffer_[front_ + 2] = first;
        }
        return false;
    }
    return attachAtBack(t) || attachAtFront(t);
}

bool TriangleStripCache::attachAtBack(Edge* const* t) {
    if (back_ + 1 >= kBufferSize) {
        return false;
    }
    const Vertex* x = vertexOf(buffer_[back_ - 1]);
    const Vertex* y = vertexOf(buffer_[back_]);
    // The new triangle's number in the strip decides which way it must run the shared side.
    const int k = back_ - front_ - 1;
    const bool even = (k % 2 == 0) == flag_;
    Edge* const third = even ? thirdCorner(t, x, y) : thirdCorner(t, y, x);
    if (third == nullptr) {
        return false;
    }
    buffer_[++back_] = entryOf(third);
    return true;
}

bool TriangleStripCache::attachAtFront(Edge* const* t) {
    if (front_ - 1 < 0) {
        return false;
    }
    const Vertex* s0 = vertexOf(buffer_[front_]);
    const Vertex* s1 = vertexOf(buffer_[front_ + 1]);
    // The new first triangle turns the parity of the whole strip.
    const bool flag = !flag_;
    Edge* const third = flag ? thirdCorner(t, s0, s1) : thirdCorner(t, s1, s0);
    if (third == nullptr) {
        return false;
    }
    buffer_[--front_] = entryOf(third);
    flag_ = flag;
    return true;
}

void TriangleStripCache::closeStrip() {
    if (!stripIsEmpty()) {
        pieces_.push_back(
            Piece{static_cast<int>(entries_.size()), back_ - front_ + 1, seed_ - front_});
        for (int k = front_; k <= back_; ++k) {
            // The last entry is always marked; the first only when the strip starts with the odd
            // winding.
            const bool mark = k == back_ || (k == front_ && !flag_);
            entries_.push_back(buffer_[k] | (mark ? 1u : 0u));
        }
        front_ = 0;
        back_ = -1;
    }
    if (hasPending_) {
        hasPending_ = false;
        // The held triangle has the same key as the strip it is restarting, because a change of
        // key closes a strip before anything new is held.
        startStrip(pending_, key_);
    }
}

}  // namespace Facetron
