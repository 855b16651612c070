#include <algorithm>
#include <utility>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/RingWalk.h"
#include "modeler/boolean/SweepSetup.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/KnownSoundCheck.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Clears an edge's boolean marks and tag. Nearly every edge of an operand comes with marks
// from the operation that made it, but hardly any with a tag; the tag lies mostly in another
// cache line than the flags, and a line that is only read is not written back, so the tag is
// stored only when it is set.
void clearMarksAndTag(Edge* e) {
    e->setFlagOff(kEdgeBooleanMarks);
    if (e->tag() != 0) {
        e->setTag(0);
    }
}

// The engine walks loops and rings freely; a body whose loops do not close, whose edges name
// another face or no vertex, or whose rings do not close is refused before the operation
// starts. balanced stays true while every ring runs as often one way as the other. One walk
// checks the loop as it follows it and clears the marks and tags of its edges: should a face
// be refused, the operands are given up whole, so nothing of that is seen.
// The walk also gathers the box of the loop's vertices, as Face::interval would, and adds six
// times the volume the loop's fan of triangles encloses with the origin to sixVolume.
bool isSoundFace(const Face* f, bool& balanced, Interval3d& box, double& sixVolume) {
    box = Interval3d::kNull;
    Edge* const head = f->edgeLoop();
    const Vertex* const apex = head != nullptr ? head->vertex() : nullptr;
    double fan = 0.0;
    const int n = checkedWalkLength(
        head, [](const Edge* e) { return e->next(); },
        [&](const Edge* before, Edge* e) {
            if (e->face() != f || e->vertex() == nullptr || e->prev() != before) {
                return false;
            }
            const Point3d& p = e->vertex()->point();
            box += p;
            if (apex != nullptr && before->vertex() != nullptr) {
                fan += sixFanTerm(apex->point(), before->vertex()->point(), p);
            }
            int sameWay = 0;
            const int members = walkRing(e, sameWay);
            if (members < 1) {
                return false;
            }
            balanced = balanced && 2 * sameWay == members;
            clearMarksAndTag(e);
            return true;
        });
    box.enlarge(10.0 * gEpsAbs);
    if (n < 0) {
        return false;
    }
    sixVolume += fan;
    return true;
}

// For an operand already known to be sound: only the marks and tags of the loop's edges are
// cleared, and the box of its vertices gathered unless the face holds it.
void clearLoop(const Face* f, Interval3d& box, bool gatherBox) {
    Edge* const head = f->edgeLoop();
    Edge* e = head;
    if (!gatherBox) {
        do {
            clearMarksAndTag(e);
            e = e->next();
        } while (e != head);
        return;
    }
    box = Interval3d::kNull;
    do {
        box += e->vertex()->point();
        clearMarksAndTag(e);
        e = e->next();
    } while (e != head);
    box.enlarge(10.0 * gEpsAbs);
}

template <class F>
void forEachLoopEdge(const Face* f, F fn) {
    Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        return;
    }
    Edge* e = head;
    do {
        Edge* const next = e->next();
        fn(e);
        e = next;
    } while (e != head);
}

}  // namespace

void BooleanEngine::cull(Face* f, unsigned mark) {
    f->setNext(queueHead_);
    queueHead_ = f;
    if (queueTail_ == nullptr) {
        queueTail_ = f;
    }
    f->setFlagOn(kFaceClassified);
    if (f->edgeLoop() != nullptr) {
        f->edgeLoop()->setFlagOn(mark);
    }
    farFacesOfA_ += f->isFlagOn(kFaceOfFirstOperand) ? 1 : 0;
}

void BooleanEngine::prepare(Body& a, Body& b) {
    checkOperands(a, b);
    operands_[0] = &a;
    operands_[1] = &b;
    queueHead_ = queueTail_ = nullptr;
    farFacesOfA_ = 0;
    commonBox_ = a.interval() * b.interval();
    clearMarks();
    holdsFaces_ = true;
    if (isSectionMode()) {
        selectSectionFaces();
    } else {
        buildActiveLists();
    }
    // A's far faces stay in the result as they are, with the volume they enclose: A's known
    // volume less that of its other faces (as A came, before a complement), which the
    // assembly then sums no more for them.
    // Worth it only where most of A is far: the faces the operation reaches are summed twice.
    volumeByChange_ = !isSectionMode() && operands_[0]->isKnownSound() &&
                      farMark(0) == kEdgeOutside && (deferredTurn_ || !resultTurned_) &&
                      2 * farFacesOfA_ > faces_[0].size();
    if (!volumeByChange_ && !deferredTurn_) {
        return;
    }
    // One pass over A's faces: the near ones' volume is summed as A came, before the
    // complement turns them round (the sum in face order, as the check would take it);
    // the far ones stand turned round as they are, their loops known to close.
    double nearSixVolume = 0.0;
    for (Face* f : faces_[0]) {
        if (f->isFlagOn(kFaceFar)) {
            if (deferredTurn_) {
                f->setFlagOn(kFaceTurnDeferred);
            }
            continue;
        }
        if (volumeByChange_ && f->edgeLoop() != nullptr) {
            // A face turned round for the complement is summed in the walk that turns it.
            nearSixVolume += deferredTurn_ ? turnSummingVolume(f) : loopSixVolume(f, false);
        } else if (deferredTurn_) {
            f->turn(-1);
        }
    }
    if (volumeByChange_) {
        const double volume = deferredTurn_ ? -operandVolumes_[0] : operandVolumes_[0];
        changeSixVolume_ = 6.0 * volume - nearSixVolume;
    }
}

void BooleanEngine::checkOperands(Body& a, Body& b) {
    Body* const ops[2] = {&a, &b};
    bool balanced = true;
    for (int x = 0; x < 2; ++x) {
        faces_[x].clear();
        // The unchanged result of an earlier operation, or a primitive, passed these checks
        // when it was made (with every ring balanced) and brought its volume along.
        const bool known = ops[x]->isKnownSound();
        double sixVolume = 0.0;
        for (Face* f = ops[x]->faceList(); f != nullptr; f = f->next()) {
            Interval3d box(0);
            const bool held = f->hasInterval();
            if (known) {
                clearLoop(f, box, !held);
            } else if (!isSoundFace(f, balanced, box, sixVolume)) {
                throw eBadInput;
            }
            // A box the face holds is the one it answers with; otherwise the one gathered here
            // is the same as it would compute, and the face keeps it: the culling reads it from
            // the face. A face far from the other operand keeps it into the result (nothing of
            // the operation reaches its loop), where the next operation finds it.
            if (!held) {
                f->storeInterval(box);
            }
            // The face's own marks are cleared while it is at hand (clearMarks does the rest).
            clearFaceMarks(f, x);
            faces_[x].push_back(f);
        }
        operandVolumes_[x] = known ? ops[x]->knownVolume() : sixVolume / 6.0;
    }
    balancedOperands_ = balanced;
    verticesMerged_ = false;
}

void BooleanEngine::clearFaceMarks(Face* f, int x) {
    f->setFlagOff(kFaceBoxTested | kFaceClassified | kFaceTouched | kFaceOfFirstOperand |
                  kFaceMayHoldBridge | kFaceFar | kFaceFarInSound | kFaceTurnDeferred);
    f->setFlagOn(kFaceLoopsConnected);
    if (x == 0) {
        f->setFlagOn(kFaceOfFirstOperand);
    }
    f->setTag(0);
}

void BooleanEngine::clearMarks() {
    for (int x = 0; x < 2; ++x) {
        Body& body = *operands_[x];
        active_[x] = sentinel_;
        body.setSurfaceFlags(kOff, kGeometryUsed);
        body.setCurveFlags(kOff, kGeometryUsed);
        // A vertex's tag forwards it to the vertex it was merged into on the intersection.
        for (Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
            v->setFlagOff(kVertexBooleanMarks);
            v->setTag(0);
        }
    }
}

void BooleanEngine::buildActiveLists() {
    std::vector<SweepKey> keys;
    keys.reserve(std::max(faces_[0].size(), faces_[1].size()) + 1);
    for (int x = 0; x < 2; ++x) {
        const unsigned far = farMark(x);
        const unsigned farFace =
            operands_[x]->isKnownSound() ? kFaceFar | kFaceFarInSound : kFaceFar;
        keys.clear();
        for (size_t i = 0; i < faces_[x].size(); ++i) {
            // The face's box, as the check left it with the face: only faces culled here are
            // looked at again.
            Face* const f = faces_[x][i];
            const Interval3d& box = f->interval();
            if (!(box & commonBox_)) {
                f->setFlagOn(farFace);
                cull(f, far);
                continue;
            }
            keys.emplace_back(box.lower.x, f);
        }
        // The order among equal keys follows the face list alone (never addresses), the
        // same in every run.
        active_[x] = linkActiveList(keys, sentinel_);
    }
}

void BooleanEngine::selectSectionFaces() {
    // B is a box whose section face lies in the plane; only A's faces that reach the plane
    // meet it.
    const Plane plane = sectionFace_->plane();
    for (Vertex* v = operands_[0]->vertexList(); v != nullptr; v = v->next()) {
        const double s = plane.dist(v->point());
        if (s > gEpsAbs) {
            v->setFlagOn(kVertexAbove);
        } else if (s < -gEpsAbs) {
            v->setFlagOn(kVertexBelow);
        } else {
            v->setFlagOn(kVertexAbove | kVertexBelow);
        }
    }
    for (Face* f : faces_[0]) {
        unsigned sides = 0;
        forEachLoopEdge(f, [&sides](Edge* e) {
            sides |= e->vertex()->flags() & (kVertexAbove | kVertexBelow);
        });
        if (sides == (kVertexAbove | kVertexBelow)) {
            f->setNext(active_[0]);
            active_[0] = f;
        } else {
            const bool below =
                f->edgeLoop() != nullptr && f->edgeLoop()->vertex()->isFlagOn(kVertexBelow);
            cull(f, below ? kEdgeInside : kEdgeOutside);
        }
    }
    for (Face* f : faces_[1]) {
        if (f == sectionFace_) {
            f->setNext(sentinel_);
            active_[1] = f;
            if (f->edgeLoop() != nullptr) {
                f->edgeLoop()->setFlagOn(kEdgeInside);
            }
        } else {
            cull(f, kEdgeInside);
        }
    }
}

}  // namespace Facetron
