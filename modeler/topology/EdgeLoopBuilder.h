#ifndef FACETRON_TOPOLOGY_EDGELOOPBUILDER_H
#define FACETRON_TOPOLOGY_EDGELOOPBUILDER_H

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"

namespace Facetron {

// The steps shared by the edge-loop builders: the loop from vertex lists here and the loop
// around a circle, which lives with the circle curve it attaches.
namespace edge_loop {

constexpr int kReversed = 1;
constexpr int kLamina = 2;

// The checks shared by both builders: everything that could make the edge constructors fail
// halfway is refused before the first edge exists.
inline void checkTypeAndFaces(int type, const Face* f, const Face* f2) {
    if (type < 0 || type > kLamina) {
        throw eBadInput;
    }
    if ((f != nullptr && !isConsistentLoop(f->edgeLoop())) ||
        (type == kLamina && f2 != nullptr && !isConsistentLoop(f2->edgeLoop()))) {
        throw eBadInput;
    }
}

// Appends edges one by one; in reversed mode each new edge goes in front of the previous one.
// Owns the edges it made until release(): when a throw (an allocation failing part-way) leaves
// the loop unfinished, they are taken out of their loop and partner rings and freed, and the
// face's loop head is put back.
class LoopBuilder {
public:
    LoopBuilder(bool reversed, Face* f)
        : reversed_(reversed), face_(f), priorHead_(f != nullptr ? f->edgeLoop() : nullptr) {}
    LoopBuilder(const LoopBuilder&) = delete;
    LoopBuilder& operator=(const LoopBuilder&) = delete;
    ~LoopBuilder() {
        if (!released_) {
            discard();
        }
    }

    Edge* add(Vertex* v, Curve* c, Edge* partner) {
        Edge* after = nullptr;
        if (last_ != nullptr) {
            after = reversed_ ? last_->prev() : last_;
        }
        Edge* const edge = new Edge(v, face_, after, partner, c);
        ++made_;
        if (first_ == nullptr) {
            first_ = edge;
            if (face_ == nullptr) {
                // Without a face the first edge starts a loop of its own.
                edge->setNext(edge);
                edge->setPrev(edge);
            }
        }
        last_ = edge;
        return edge;
    }

    Edge* first() const { return first_; }
    // The loop is complete: its edges belong to it from now on.
    void release() { released_ = true; }

private:
    // The edges made follow each other from the first along next (along prev when reversed).
    void discard() {
        Edge* e = first_;
        for (int i = 0; i < made_; ++i) {
            Edge* const following = reversed_ ? e->prev() : e->next();
            e->remove();
            delete e;
            e = following;
        }
        if (face_ != nullptr) {
            face_->setEdgeLoop(priorHead_);
        }
    }

    bool reversed_;
    Face* face_;
    Edge* priorHead_;
    Edge* first_ = nullptr;
    Edge* last_ = nullptr;
    int made_ = 0;
    bool released_ = false;
};

// Builds the lamina's second side: for each of the n edges from first along next, an edge
// running the other way in f2, carrying the same curve and partnered with it.
inline void addPartnerLoop(Edge* first, int n, Face* f2) {
    LoopBuilder partners(true, f2);
    Edge* e = first;
    for (int i = 0; i < n; ++i, e = e->next()) {
        partners.add(e->next()->vertex(), e->curve(), e);
    }
    partners.release();
}

// Makes f's and f2's loop heads the first edge and its partner.
inline Edge* finish(Edge* first, int type, Face* f, Face* f2) {
    if (f != nullptr) {
        f->setEdgeLoop(first);
    }
    if (type == kLamina && f2 != nullptr) {
        f2->setEdgeLoop(first->partner());
    }
    return first;
}

}  // namespace edge_loop

}  // namespace Facetron

#endif
