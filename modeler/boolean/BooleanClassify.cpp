/*
 * Classifies every active face of both operands relative to the other operand by flood fill.
 * classify links the faces of the two active lists into one circular ring; moveToQueue takes faces
 * off that ring onto a FIFO queue, each face at most once. Each queued face has its loops spliced
 * or bridged, and propagate then passes its loop's mark to the faces across partner rings that are
 * off the intersection, which queues them in turn. When the queue runs dry and faces remain on the
 * ring, a touched face, or failing that a seed from a section, box or ray test, restarts the fill.
 */
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// The point of the seeding ray test on a face's first edge: off its ends, and off its middle
// where symmetric shapes like to put vertices.
constexpr double kSeedPointFraction = 0.475377;

// True only for exactly one set bit: 4 gives 4 & 3 == 0, while 6 gives 6 & 5 == 4 and 0 is refused
// outright.
bool isSingleMark(unsigned m) {
    return m != 0 && (m & (m - 1)) == 0;
}

// Copies the loop so that callers may set flags on its edges while iterating; throws when the loop
// does not close.
std::vector<Edge*> loopOf(Edge* e) {
    const int n = checkedLoopLength(e);
    if (n < 0) {
        throwInternal(InternalCode::kNoPlaceForNewEdge, "loop copy: loop not closed");
    }
    std::vector<Edge*> loop;
    loop.reserve(n);
    for (int i = 0; i < n; ++i, e = e->next()) {
        loop.push_back(e);
    }
    return loop;
}

}  // namespace

void BooleanEngine::classify() {
    std::vector<Face*> ring;
    for (int x = 0; x < 2; ++x) {
        // Each active list ends at the sentinel face, not at null.
        for (Face* f = active_[x]; f != sentinel_; f = f->next()) {
            ring.push_back(f);
        }
    }
    const size_t n = ring.size();
    // Wraps with modulo so that the faces form one circular ring; with one face, that face is its
    // own next and prev.
    for (size_t i = 0; i < n; ++i) {
        ring[i]->setNext(ring[(i + 1) % n]);
        ring[i]->setPrev(ring[(i + n - 1) % n]);
    }
    ring_ = n > 0 ? ring[0] : nullptr;

    Face* done = nullptr;
    for (;;) {
        // Walks the queue in insertion order: done is the last face processed, and a face appended
        // later becomes done's next, so the queue can grow while it is being walked. Null means
        // the queue is used up.
        Face* const f = done != nullptr ? done->next() : queueHead_;
        if (f != nullptr) {
            processQueuedFace(f);
            done = f;
            continue;
        }
        if (ring_ == nullptr) {
            break;
        }
        // Seeding is needed only when the fill cannot reach the remaining faces; seedFace either
        // returns a face with one marked edge or throws.
        Face* const touched = findTouchedFace();
        moveToQueue(touched != nullptr ? touched : seedFace());
    }
}

void BooleanEngine::moveToQueue(Face* f) {
    // The flag makes the move idempotent, so a face that several neighbours reach is unlinked and
    // queued once.
    if (f->isFlagOn(kFaceClassified)) {
        return;
    }
    if (f->next() == f) {
        ring_ = nullptr;
    } else {
        f->prev()->setNext(f->next());
        f->next()->setPrev(f->prev());
        // Keeps ring_ on a face still in the ring so that the seeding walks can start from it.
        ring_ = f->next();
    }
    f->setNext(nullptr);
    f->setPrev(nullptr);
    if (queueTail_ == nullptr) {
        queueHead_ = f;
    } else {
        queueTail_->setNext(f);
    }
    queueTail_ = f;
    f->setFlagOn(kFaceClassified);
}

void BooleanEngine::processQueuedFace(Face* f) {
    // A face without new edges keeps its loops as they came, so only its own loop spreads a mark.
    if (firstNewEdge(f) == nullptr) {
        if (f->edgeLoop() != nullptr) {
            propagate(f->edgeLoop());
        }
        return;
    }
    if (f->isFlagOn(kFaceLoopsConnected)) {
        spliceNewEdges(f);
    } else {
        bridgeHoles(f);
    }
    // Spreads every loop that the splice or bridging left, skipping loops that an earlier edge of
    // the list already reached.
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        if (e->isFlagOff(kEdgePropagated)) {
            propagate(e);
        }
    }
    if (f->edgeLoop()->isFlagOff(kEdgePropagated)) {
        propagate(f->edgeLoop());
    }
}

void BooleanEngine::propagate(Edge* e) {
    // A face that stands turned round without having been turned is walked backwards: its
    // neighbours join the queue in the order of its turned loop. Its edges say so to the rings
    // that the assembly checks.
    if (isDeferredTurn(e->face())) {
        propagateAlong<true>(e);
    } else {
        propagateAlong<false>(e);
    }
}

template <bool kBackwards>
void BooleanEngine::propagateAlong(Edge* e) {
    // Walked by count, without a copy: nothing here changes the loop. The walk that counts
    // also gathers the loop's marks; whether they agree does not depend on the order, and a
    // loop that does not close is refused first.
    unsigned m = 0;
    bool marksDisagree = false;
    auto step = [](const Edge* g) { return kBackwards ? g->prev() : g->next(); };
    auto gather = [&](const Edge* g) {
        const unsigned c = g->flags() & kEdgeClassMarks;
        if (c != 0) {
            // For example, marks 4 then 4 agree, but 4 then 8, or a single value such as 12, flag
            // a disagreement.
            marksDisagree = marksDisagree || !isSingleMark(c) || (m != 0 && c != m);
            m = c;
        }
    };
    int n = 0;
    if (e->face()->isFlagOn(kFaceFarInSound) && e == e->face()->edgeLoop()) {
        // A far face of a known-sound operand: its loop closes as it did when the operand was
        // checked (nothing of the operation has reached it yet).
        const Edge* g = e;
        do {
            g = step(g);
            gather(g);
            ++n;
        } while (g != e);
    } else {
        n = checkedWalkLength(e, step, [&](const Edge*, const Edge* g) {
            gather(g);
            return true;
        });
    }
    if (n < 0) {
        throwInternal(InternalCode::kNoPlaceForNewEdge, "propagate: loop not closed");
    }
    if (marksDisagree) {
        throwInternal(InternalCode::kLoopMarksDisagree, "propagate: marks disagree");
    }
    Edge* r = e;
    // An unmarked loop takes its mark from the first edge met that lies on the intersection.
    if (m == 0) {
        r = e;
        for (int i = 0; i < n; ++i, r = step(r)) {
            if (r->isFlagOn(kEdgeOnIntersection)) {
                m = classifyLoopAt(r);
                break;
            }
        }
        if (m == 0) {
            // Neither marked nor next to the intersection: nothing can classify this loop.
            throwInternal(InternalCode::kUnclassifiableComponent,
                          "propagate: no mark and no intersection");
        }
    }
    r = e;
    for (int i = 0; i < n; ++i, r = step(r)) {
        // Every edge of the loop gets the mark, so a later propagate from any of its edges finds
        // it already done.
        r->setFlagOn(kBackwards ? m | kEdgePropagated | kEdgeOfDeferredTurn : m | kEdgePropagated);
        if (r->isFlagOn(kEdgeOnIntersection)) {
            continue;
        }
        // Walks the partner ring of a loop edge and sends the mark to each neighbour, which queues
        // that neighbour's face if it has not been classified yet.
        for (Edge* s = r->partner(); s != r; s = s->partner()) {
            if (s->isFlagOn(kEdgeOnIntersection)) {
                throwInternal(InternalCode::kLoopBordersIntersection,
                              "propagate: ring on the intersection");
            }
            const unsigned c = s->flags() & kEdgeClassMarks;
            if (c != 0 && c != m) {
                throwInternal(InternalCode::kNeighbourMarkDisagrees,
                              "propagate: neighbour marked otherwise");
            }
            s->setFlagOn(m);
            if (s->face()->isFlagOff(kFaceClassified)) {
                moveToQueue(s->face());
            }
        }
    }
}

Face* BooleanEngine::findTouchedFace() const {
    // Starts one past ring_ and ends on ring_ itself, so every ring face is tested once; requires
    // a non-empty ring.
    Face* f = ring_;
    do {
        f = f->next();
        if (f->isFlagOn(kFaceTouched)) {
            return f;
        }
    } while (f != ring_);
    return nullptr;
}

Face* BooleanEngine::seedFace() {
    // Tried in order: the section test alone in section mode, else the box test and then the
    // costlier ray test.
    if (isSectionMode()) {
        return seedSection();
    }
    if (Face* f = seedByBox()) {
        return f;
    }
    if (Face* f = seedByPoint()) {
        return f;
    }
    throwInternal(InternalCode::kUnclassifiableComponent, "seed: no face answers the point test");
}

Face* BooleanEngine::seedSection() {
    Face* const f = ring_;
    if (f == sectionFace_) {
        f->edgeLoop()->setFlagOn(kEdgeInside);
        return f;
    }
    const Plane& plane = sectionFace_->plane();
    for (Edge* e : loopOf(f->edgeLoop())) {
        const double s = plane.dist(e->vertex()->point());
        // The first vertex more than gEpsAbs off the section plane decides the whole face; a face
        // whose vertices all lie within gEpsAbs of the plane cannot be seeded.
        if (s > gEpsAbs) {
            e->setFlagOn(kEdgeOutside);
            return f;
        }
        if (s < -gEpsAbs) {
            e->setFlagOn(kEdgeInside);
            return f;
        }
    }
    throwInternal(InternalCode::kSectionFaceOnPlane, "seed: section face on the plane");
}

Face* BooleanEngine::seedByBox() {
    Face* f = ring_;
    do {
        if (f->isFlagOff(kFaceBoxTested)) {
            for (Edge* e : loopOf(f->edgeLoop())) {
                const Point3d& p = e->vertex()->point();
                for (int k = 0; k < 3; ++k) {
                    if (p[k] < commonBox_.lower[k] || p[k] > commonBox_.upper[k]) {
                        // A vertex outside the common box lies beyond the other operand, so the
                        // edge takes the far mark of its face's operand: 0 for the first operand,
                        // 1 otherwise.
                        e->setFlagOn(farMark(f->isFlagOn(kFaceOfFirstOperand) ? 0 : 1));
                        return f;
                    }
                }
            }
            // Set only when every vertex lies inside the box, so later seedings skip this face.
            f->setFlagOn(kFaceBoxTested);
        }
        f = f->next();
    } while (f != ring_);
    return nullptr;
}

Face* BooleanEngine::seedByPoint() {
    // The rays meet faces of A as they stand.
    turnDeferredFaces();
    Face* f = ring_;
    do {
        Edge* const e = f->edgeLoop();
        const Point3d& s = e->vertex()->point();
        // For an edge from (0,0,0) to (10,0,0), q is (4.75377,0,0).
        const Point3d q = s + (e->next()->vertex()->point() - s) * kSeedPointFraction;
        const int other = f->isFlagOn(kFaceOfFirstOperand) ? 1 : 0;
        switch (pointInOperand(q, other)) {
            case kPointOutside:
                e->setFlagOn(kEdgeOutside);
                return f;
            case kPointInside:
                e->setFlagOn(kEdgeInside);
                return f;
            // A point on the boundary or undecided proves nothing, so the next face is tried.
            default:
                break;
        }
        f = f->next();
    } while (f != ring_);
    return nullptr;
}

}  // namespace Facetron
