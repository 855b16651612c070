#include "modeler/boolean/BooleanEngine.h"

#include <unordered_set>

#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

BooleanEngine& BooleanEngine::instance() {
    // Destroyed at exit, which frees whatever the last operation left behind.
    static BooleanEngine engine;
    return engine;
}

BooleanEngine::BooleanEngine()
    : operands_{nullptr, nullptr},
      result_(nullptr),
      sentinel_(nullptr),
      active_{nullptr, nullptr},
      queueHead_(nullptr),
      queueTail_(nullptr),
      ring_(nullptr),
      commonBox_(Interval3d::kNull),
      sectionFace_(nullptr),
      holdsFaces_(false),
      balancedOperands_(false),
      verticesMerged_(false),
      pointsUsed_(0),
      unlisted_{nullptr, nullptr} {}

BooleanEngine::~BooleanEngine() {
    leftovers_.free();
    delete result_;
    delete sentinel_;
}

void BooleanEngine::Leftovers::free() {
    for (Edge* e : edges) {
        delete e;
    }
    for (Face* f : faces) {
        delete f;
    }
    for (Vertex* v : vertices) {
        delete v;
    }
    for (Surface* s : surfaces) {
        delete s;
    }
    for (Curve* c : curves) {
        delete c;
    }
    edges.clear();
    faces.clear();
    vertices.clear();
    surfaces.clear();
    curves.clear();
}

void BooleanEngine::reset() {
    // What abandon would take over goes first: should an allocation below fail, an abandon
    // that follows finds nothing of an earlier operation (whose faces a result may own now).
    faces_[0].clear();
    faces_[1].clear();
    holdsFaces_ = false;
    unlisted_[0] = unlisted_[1] = nullptr;
    leftovers_.free();
    // Cleared before each allocation, so that one that fails leaves nothing freed twice.
    delete result_;
    result_ = nullptr;
    result_ = new Body();
    delete sentinel_;
    sentinel_ = nullptr;
    sentinel_ = new Face();
    operands_[0] = operands_[1] = nullptr;
    active_[0] = active_[1] = nullptr;
    queueHead_ = queueTail_ = nullptr;
    ring_ = nullptr;
    commonBox_ = Interval3d::kNull;
    std::vector<double>().swap(distances_);
    std::vector<int>().swap(signs_);
    std::vector<Edge*>().swap(pairEdges_);
    loopRuns_.clear();
    newEdgesAt_.clear();
    pointsUsed_ = 0;
    operandVolumes_[0] = operandVolumes_[1] = 0.0;
    resultChecked_ = false;
    resultTurned_ = false;
    deferredTurn_ = false;
    volumeByChange_ = false;
    changeSixVolume_ = 0.0;
    resultSixVolume_ = 0.0;
    seams_.clear();
    facesWithBridges_.clear();
    facesToTurn_.clear();
    bridgeCandidates_.clear();
}

unsigned BooleanEngine::farMark(int x) const {
    return operands_[1 - x]->isNegated() ? kEdgeInside : kEdgeOutside;
}

Body BooleanEngine::unite(Body& a, Body& b, bool turned) {
    reset();
    return uniteOperands(a, b, turned);
}

Body BooleanEngine::uniteWithComplement(Body& a, Body& b) {
    reset();
    if (!a.isKnownSound() || a.isNull() || b.isNull()) {
        a.negate();
        return uniteOperands(a, b, true);
    }
    // As Body::negate on a known-sound body, except that the faces are turned by prepare once
    // it knows which of them the operation reaches.
    a.flipFlag(kBodyNegatedFlag);
    a.setKnownSound(-a.knownVolume());
    a.setTriangleCache(nullptr);
    deferredTurn_ = true;
    return uniteOperands(a, b, true);
}

void BooleanEngine::turnDeferred(Face* f) {
    if (isDeferredTurn(f)) {
        f->setFlagOff(kFaceTurnDeferred);
        f->turn(-1);
        Edge* e = f->edgeLoop();
        do {
            e->setFlagOff(kEdgeOfDeferredTurn);
            e = e->next();
        } while (e != f->edgeLoop());
    }
}

void BooleanEngine::turnDeferredFaces() {
    if (!deferredTurn_) {
        return;
    }
    for (Face* f : faces_[0]) {
        turnDeferred(f);
    }
    deferredTurn_ = false;
}

void BooleanEngine::turnResult(Body& u) {
    if (!deferredTurn_) {
        u.negate();
        return;
    }
    // Body::negate's checks and turns, over the faces the assembly noted (the others, far
    // faces of A, stand as the turned result has them). A loop the assembly found closed, with
    // consistent links, is not walked for that again; every other is checked before anything turns.
    for (auto& [f, n] : facesToTurn_) {
        if (n < 0) {
            n = consistentLoopLength(f->edgeLoop());
            if (n < 0) {
                throw eBadInput;
            }
        }
    }
    u.flipFlag(kBodyNegatedFlag);
    for (const auto& [f, n] : facesToTurn_) {
        f->turn(n);
    }
    u.setTriangleCache(nullptr);
    deferredTurn_ = false;
}

Body BooleanEngine::uniteOperands(Body& a, Body& b, bool turned) {
    resultTurned_ = turned;
    operands_[0] = &a;
    operands_[1] = &b;
    // A negated empty body is the whole space, whose union with anything is itself.
    if (a.isNull()) {
        if (a.isNegated()) {
            b.init(true);
            return a;
        }
        a.init(true);
        return b;
    }
    if (b.isNull()) {
        if (b.isNegated()) {
            a.init(true);
            return b;
        }
        b.init(true);
        return a;
    }
    prepare(a, b);
    intersect();
    classify();
    assemble();
    finish();
    a.init(false);
    b.init(false);
    return *result_;
}

void BooleanEngine::abandon(Body& a, Body& b) {
    std::vector<Face*> faces;
    std::vector<Face*> queued;
    if (holdsFaces_) {
        for (int i = 0; i < 2; ++i) {
            faces.insert(faces.end(), faces_[i].begin(), faces_[i].end());
        }
    } else {
        std::unordered_set<Face*> seen;
        for (Body* body : {&a, &b}) {
            for (Face* f = body->faceList(); f != nullptr && seen.insert(f).second; f = f->next()) {
                faces.push_back(f);
            }
        }
        // Faces the assembly had not reached yet, with their cuts.
        for (Face* f = queueHead_; f != nullptr && seen.insert(f).second; f = f->next()) {
            faces.push_back(f);
            queued.push_back(f);
        }
    }
    // Every edge lies on a loop reached from its face's first edge or, once the engine holds
    // the faces, from the face's list of new edges; each is taken once, whatever state the
    // loops were left in.
    std::unordered_set<Edge*> edges;
    auto walk = [&](Edge* start) {
        for (Edge* e = start; e != nullptr && edges.insert(e).second; e = e->next()) {
            leftovers_.edges.push_back(e);
        }
    };
    for (Face* f : faces) {
        walk(f->edgeLoop());
        if (holdsFaces_) {
            for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
                walk(e);
            }
        }
        leftovers_.faces.push_back(f);
    }
    for (Face* f : queued) {
        for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
            walk(e);
        }
    }
    queueHead_ = queueTail_ = nullptr;
    for (Edge*& e : unlisted_) {
        walk(e);
        e = nullptr;
    }
    for (Body* body : {&a, &b}) {
        for (Vertex* v = body->vertexList(); v != nullptr; v = v->next()) {
            leftovers_.vertices.push_back(v);
        }
        for (Surface* s = body->surfaceList(); s != nullptr; s = s->next()) {
            leftovers_.surfaces.push_back(s);
        }
        for (Curve* c = body->curveList(); c != nullptr; c = c->next()) {
            leftovers_.curves.push_back(c);
        }
        body->init(false);
    }
    faces_[0].clear();
    faces_[1].clear();
    holdsFaces_ = false;
}

}  // namespace Facetron
