#include "modeler/topology/Body.h"

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/TriangleCache.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Takes the edges of a loop onto a chain of edges to free, each edge once however the body's
// loops are linked: a loop that never returns to its head, or runs into another face's loop
// (the pieces of a refused result can share the edges of a loop that did not close), stops at
// the first edge already taken. A taken edge is marked through `prev` and linked to the next
// one taken through `next` (it is about to be freed anyway); its successor is read first.
class EdgeRelease {
public:
    void take(Edge* head) {
        for (Edge* e = head; e != nullptr && e->prev() != visited();) {
            Edge* const next = e->next();
            e->setPrev(visited());
            e->setNext(nullptr);
            if (last_ != nullptr) {
                last_->setNext(e);
            } else {
                first_ = e;
            }
            last_ = e;
            e = next;
        }
    }
    // Frees every edge taken, in the order taken. Only once every loop is taken: an edge freed
    // earlier could not tell a later loop that it was taken.
    void free() {
        for (Edge* e = first_; e != nullptr;) {
            Edge* const next = e->next();
            delete e;
            e = next;
        }
        first_ = last_ = nullptr;
    }

private:
    static Edge* visited() {
        static char mark;
        return reinterpret_cast<Edge*>(&mark);
    }
    Edge* first_ = nullptr;
    Edge* last_ = nullptr;
};

// Loop length of a face; a loop that does not close is a corrupt body.
int loopLength(const Face* f) {
    const int n = checkedLoopLength(f->edgeLoop());
    if (n < 0) {
        throw eBadInput;
    }
    return n;
}

}  // namespace

Body::Body()
    : faceList_(nullptr),
      surfaceList_(nullptr),
      curveList_(nullptr),
      vertexList_(nullptr),
      next_(nullptr),
      interval_(Interval3d::kNull),
      triangleCache_(nullptr) {}

Body::Body(const Body& other) : Body() {
    takeFrom(other);
}

Body& Body::operator=(const Body& other) {
    if (&other != this) {
        init(true);
        takeFrom(other);
    }
    return *this;
}

Body::~Body() {
    init(true);
}

void Body::takeFrom(const Body& other) {
    flags_ = other.flags_;
    faceList_ = other.faceList_;
    surfaceList_ = other.surfaceList_;
    curveList_ = other.curveList_;
    vertexList_ = other.vertexList_;
    interval_ = other.interval_;
    triangleCache_ = other.triangleCache_;
    knownVolume_ = other.knownVolume_;
    next_ = nullptr;
    // The same as other.init(false), which is not callable on a const body.
    other.flags_ = 0;
    other.faceList_ = nullptr;
    other.surfaceList_ = nullptr;
    other.curveList_ = nullptr;
    other.vertexList_ = nullptr;
    other.next_ = nullptr;
    other.interval_ = Interval3d::kNull;
    other.triangleCache_ = nullptr;
}

void Body::init(bool freeAll) {
    if (freeAll) {
        for (Vertex* v = vertexList_; v != nullptr;) {
            Vertex* n = v->next();
            delete v;
            v = n;
        }
        for (Surface* s = surfaceList_; s != nullptr;) {
            Surface* n = s->next();
            delete s;
            s = n;
        }
        for (Curve* c = curveList_; c != nullptr;) {
            Curve* n = c->next();
            delete c;
            c = n;
        }
        EdgeRelease edges;
        for (Face* f = faceList_; f != nullptr;) {
            Face* n = f->next();
            edges.take(f->edgeLoop());
            delete f;
            f = n;
        }
        edges.free();
        delete triangleCache_;
    }
    flags_ = 0;
    faceList_ = nullptr;
    surfaceList_ = nullptr;
    curveList_ = nullptr;
    vertexList_ = nullptr;
    next_ = nullptr;
    triangleCache_ = nullptr;
    interval_ = Interval3d::kNull;
    if (freeAll) {
        modified();
    }
}

void Body::modified() {
    setTriangleCache(nullptr);
    setFlagOff(kBodyIntervalValidFlag | kBodyKnownSoundMark);
}

void Body::setTriangleCache(TriangleCache* cache) const {
    if (cache != triangleCache_) {
        delete triangleCache_;
        triangleCache_ = cache;
    }
}

const Interval3d& Body::interval() const {
    if (isFlagOff(kBodyIntervalValidFlag)) {
        Interval3d box = Interval3d::kNull;
        for (const Vertex* v = vertexList_; v != nullptr; v = v->next()) {
            box += v->point();
        }
        box.enlarge(10.0 * gEpsAbs);
        interval_ = box;
        flags_ |= kBodyIntervalValidFlag;
    }
    return interval_;
}

void Body::addFace(Face* f) {
    setFlagOff(kBodyKnownSoundMark);
    if (f != nullptr) {
        f->setNext(faceList_);
        faceList_ = f;
    }
}

void Body::addSurface(Surface* s) {
    setFlagOff(kBodyKnownSoundMark);
    if (s != nullptr) {
        s->setNext(surfaceList_);
        surfaceList_ = s;
    }
}

void Body::addCurve(Curve* c) {
    setFlagOff(kBodyKnownSoundMark);
    if (c != nullptr) {
        c->setNext(curveList_);
        curveList_ = c;
    }
}

void Body::addVertex(Vertex* v) {
    setFlagOff(kBodyKnownSoundMark);
    if (v != nullptr) {
        v->setNext(vertexList_);
        vertexList_ = v;
    }
}

int Body::vertexCount() const {
    int n = 0;
    for (const Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        ++n;
    }
    return n;
}

int Body::faceCount() const {
    int n = 0;
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        ++n;
    }
    return n;
}

int Body::surfaceCount() const {
    int n = 0;
    for (const Surface* s = surfaceList_; s != nullptr; s = s->next()) {
        ++n;
    }
    return n;
}

int Body::curveCount() const {
    int n = 0;
    for (const Curve* c = curveList_; c != nullptr; c = c->next()) {
        ++n;
    }
    return n;
}

int Body::edgeCount() const {
    int n = 0;
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        n += loopLength(f);
    }
    return n;
}

int Body::triangleCount() const {
    int n = 0;
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        n += loopLength(f) - 2;
    }
    return n;
}

void Body::setAEFAndBEFFlags() const {
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        const int n = loopLength(f);
        Edge* e = f->edgeLoop();
        for (int i = 0; i < n; ++i, e = e->next()) {
            Edge* p = e->partner();
            // Each manifold pair is handled once, from the edge made first.
            if (p == nullptr || p->partner() != e || p->serial() < e->serial() ||
                p->face() == nullptr) {
                continue;
            }
            const Face* g = p->face();
            if (f->surface() != nullptr) {
                if (g->surface() == f->surface()) {
                    e->setFlagOn(kEdgeApproxFlag);
                    p->setFlagOn(kEdgeApproxFlag);
                }
            } else if (g->surface() == nullptr && f->plane().normal.isParallel(g->plane().normal)) {
                e->setFlagOn(kEdgeBridgeFlag);
                p->setFlagOn(kEdgeBridgeFlag);
            }
        }
    }
}

void Body::setHiddenLineParams(HiddenLinesDisplay mode, bool showApproxEdges,
                               bool showBridgeEdges) {
    switch (static_cast<int>(mode)) {
        case kHiddenLinesHidden:
            setFlagOff(kBodyDisplayMode1Flag | kBodyDisplayMode2Flag);
            break;
        case kHiddenLinesShown:
            setFlagOn(kBodyDisplayMode1Flag);
            setFlagOff(kBodyDisplayMode2Flag);
            break;
        case kHiddenLinesTransparent:
            setFlagOff(kBodyDisplayMode1Flag);
            setFlagOn(kBodyDisplayMode2Flag);
            break;
        default:
            break;
    }
    if (showApproxEdges) {
        setFlagOn(kBodyDisplayOption1Flag);
    } else {
        setFlagOff(kBodyDisplayOption1Flag);
    }
    if (showBridgeEdges) {
        setFlagOn(kBodyDisplayOption2Flag);
    } else {
        setFlagOff(kBodyDisplayOption2Flag);
    }
}

}  // namespace Facetron
