#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodyStreamFormat.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FileSaveRestoreCallback.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

struct Counts {
    int vertices = 0;
    int edges = 0;
    int faces = 0;
    int surfaces = 0;
    int curves = 0;
};

// One more entity of a kind; a body too large for the reader is refused before anything is
// written.
void countOne(int& n) {
    if (++n >= bodystream::kCountLimit) {
        throw eBadInput;
    }
}

// Numbers the vertices (tag), surfaces and curves (index) for the records, and checks that
// the stream will read back: every loop closes and is not empty, and everything the faces,
// edges and vertex normals refer to is in the body's own lists. Whatever is referenced is
// first marked -1 and only the list members get a number, so a stray reference shows up as a
// remaining -1.
Counts numberAndCheck(const Body& body) {
    Counts n;
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        countOne(n.faces);
        const int len = checkedLoopLength(f->edgeLoop());
        if (len <= 0 || !isConsistentLoop(f->edgeLoop())) {
            throw eBadInput;
        }
        if (f->surface() != nullptr) {
            f->surface()->setIndex(-1);
        }
        Edge* e = f->edgeLoop();
        for (int i = 0; i < len; ++i, e = e->next()) {
            countOne(n.edges);
            if (e->face() != f || e->vertex() == nullptr) {
                throw eBadInput;
            }
            e->vertex()->setTag(-1);
            if (e->curve() != nullptr) {
                e->curve()->setIndex(-1);
            }
        }
    }
    for (Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        for (VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr; d = d->next()) {
            if (d->surface() != nullptr) {
                d->surface()->setIndex(-1);
            }
        }
    }
    for (Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        v->setTag(n.vertices);
        countOne(n.vertices);
    }
    for (Surface* s = body.surfaceList(); s != nullptr; s = s->next()) {
        s->setIndex(n.surfaces);
        countOne(n.surfaces);
    }
    for (Curve* c = body.curveList(); c != nullptr; c = c->next()) {
        c->setIndex(n.curves);
        countOne(n.curves);
    }
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f->surface() != nullptr && f->surface()->index() < 0) {
            throw eBadInput;
        }
        const Edge* e = f->edgeLoop();
        do {
            if (e->vertex()->tag() < 0 || (e->curve() != nullptr && e->curve()->index() < 0)) {
                throw eBadInput;
            }
            e = e->next();
        } while (e != f->edgeLoop());
    }
    for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        for (const VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr; d = d->next()) {
            if (d->surface() != nullptr && d->surface()->index() < 0) {
                throw eBadInput;
            }
        }
    }
    if (!bodystream::countsAreConsistent(n.vertices, n.edges, n.faces, n.surfaces, n.curves)) {
        throw eBadInput;
    }
    return n;
}

}  // namespace

void Body::save(SaveRestoreCallback* cb) const {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    const Counts n = numberAndCheck(*this);

    cb->saveBytes(bodystream::kMagic, bodystream::kMagicSize);
    recordio::saveInt32(cb, bodystream::kCurrentVersion);
    recordio::saveInt32(cb, n.vertices);
    recordio::saveInt32(cb, n.edges);
    recordio::saveInt32(cb, n.faces);
    recordio::saveInt32(cb, n.surfaces);
    recordio::saveInt32(cb, n.curves);
    // Whether the box happens to be cached says nothing about the body, and the reader drops
    // the bit anyway: leaving it out makes equal bodies give equal streams.
    recordio::saveUint32(cb, flags_ & ~(kBodyIntervalValidFlag | kBodyKnownSoundMark |
                                        kBodyFittedPlanesMark | kBodyNoLoneVertexMark));

    for (const Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        v->save(cb);
    }
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        do {
            e->save(cb);
            e = e->next();
        } while (e != f->edgeLoop());
    }
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        f->save(cb);
    }
    for (const Surface* s = surfaceList_; s != nullptr; s = s->next()) {
        s->save(cb);
    }
    for (const Curve* c = curveList_; c != nullptr; c = c->next()) {
        c->save(cb);
    }
}

void Body::save(FILE* file) const {
    FileSaveRestoreCallback cb(file);
    save(&cb);
}

}  // namespace Facetron
