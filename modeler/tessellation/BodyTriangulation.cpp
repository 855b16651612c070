#include <memory>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/tessellation/Callback.h"
#include "modeler/tessellation/OutputTriangleCallback.h"
#include "modeler/tessellation/TriangleStripCache.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

void numberVertices(const Body& body) {
    Tag n = 0;
    for (Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        v->setTag(n++);
    }
}

// Rewinds the cache's cursor also when the caller's callback throws.
class RewindOnExit {
public:
    explicit RewindOnExit(TriangleStripCache& cache) : cache_(cache) { cache_.rewind(); }
    ~RewindOnExit() { cache_.rewind(); }
    RewindOnExit(const RewindOnExit&) = delete;
    RewindOnExit& operator=(const RewindOnExit&) = delete;

private:
    TriangleStripCache& cache_;
};

// The loop's edges in order, their tags and their starts' links cleared for the steps below.
std::vector<Edge*> takeLoop(Face* face, int n) {
    std::vector<Edge*> loop(static_cast<std::size_t>(n));
    Edge* e = face->edgeLoop();
    for (int i = 0; i < n; ++i, e = e->next()) {
        loop[i] = e;
        e->setTag(0);
        e->vertex()->setLink(nullptr);
    }
    return loop;
}

// The face's triangles, three sides each, into collect; on a throw the diagonals made so far
// are freed.
void collectTriangles(Face* face, Callback& collect) {
    Darray& edges = collect.edges();
    try {
        face->triangulate(&collect, eTriangles);
    } catch (...) {
        for (int i = 0; i < edges.length(); ++i) {
            Edge* const made = static_cast<Edge*>(edges[i]);
            if (made->face() == nullptr) {
                made->vertex()->setLink(nullptr);
                delete made;
            }
        }
        throw;
    }
}

// The diagonals are the edges without a face. Every edge of the loop is the side of exactly
// one triangle; should a degenerate loop give one twice, the second copy becomes a diagonal
// (threaded on its start's link list), and a loop edge given never is freed later, so that no
// edge ends up in two loops or none. Marks the loop edges used by tag 1.
std::vector<char> findDiagonals(Darray& edges, int count) {
    std::vector<char> isDiagonal(static_cast<std::size_t>(3 * count));
    for (int i = 0; i < 3 * count; ++i) {
        Edge* const s = static_cast<Edge*>(edges[i]);
        isDiagonal[i] = s->face() == nullptr;
        if (isDiagonal[i]) {
            continue;
        }
        if (s->tag() == 0) {
            s->setTag(1);
            continue;
        }
        Edge* const copy = new Edge();
        Vertex* const corner = s->vertex();
        copy->setVertex(corner);
        copy->setTagPointer(corner->link());
        corner->setLink(copy);
        edges[i] = copy;
        isDiagonal[i] = 1;
    }
    return isDiagonal;
}

// Frees the loop edges no triangle uses and clears the others' tags.
void freeUnusedLoopEdges(const std::vector<Edge*>& loop) {
    for (Edge* const old : loop) {
        if (old->tag() == 0) {
            old->removePartner();
            delete old;
        } else {
            old->setTag(0);
        }
    }
}

// The first triangle takes the face's place, the others become new faces like it.
void makeTriangleFaces(Body* body, Face* face, Darray& edges, int count) {
    for (int t = 0; t < count; ++t) {
        Face* f = face;
        if (t > 0) {
            f = new Face(body);
            f->setSurface(face->surface());
            f->setColor(face->color());
            f->setAttrib(face->attrib());
        }
        Edge* const side[3] = {static_cast<Edge*>(edges[3 * t]),
                               static_cast<Edge*>(edges[3 * t + 1]),
                               static_cast<Edge*>(edges[3 * t + 2])};
        for (int k = 0; k < 3; ++k) {
            side[k]->setNext(side[(k + 1) % 3]);
            side[k]->setPrev(side[(k + 2) % 3]);
            side[k]->setFace(f);
        }
        f->setEdgeLoop(side[0]);
    }
}

// Diagonals take the face's colour and are approximation edges; the two sides of a bridge now
// separate triangles like any other diagonal.
void flagDiagonals(const Darray& edges, const std::vector<char>& isDiagonal, const Face* face) {
    for (std::size_t i = 0; i < isDiagonal.size(); ++i) {
        Edge* const s = static_cast<Edge*>(edges[static_cast<int>(i)]);
        if (isDiagonal[i]) {
            s->setColor(face->color(), false);
            s->setFlagOn(kEdgeApproxFlag);
        } else if (s->isBridge()) {
            Edge* m = s;
            do {
                m->setFlagOff(kEdgeBridgeFlag);
                m->setFlagOn(kEdgeApproxFlag);
                m = m->partner();
            } while (m != s && m != nullptr);
        }
    }
}

// Each diagonal still alone finds its twin, running the other way, on the link list of the
// vertex it ends at.
void pairDiagonals(const Darray& edges, const std::vector<char>& isDiagonal) {
    for (std::size_t i = 0; i < isDiagonal.size(); ++i) {
        Edge* const d = static_cast<Edge*>(edges[static_cast<int>(i)]);
        if (!isDiagonal[i] || d->partner() != d) {
            continue;
        }
        const Vertex* const from = d->vertex();
        for (Edge* x = d->next()->vertex()->link(); x != nullptr;
             x = static_cast<Edge*>(x->tagPointer())) {
            if (x != d && x->partner() == x && x->next()->vertex() == from) {
                d->addPartner(x);
                break;
            }
        }
    }
}

// The lists through the links and tags have served.
void clearLinks(const Darray& edges, const std::vector<char>& isDiagonal) {
    for (std::size_t i = 0; i < isDiagonal.size(); ++i) {
        Edge* const s = static_cast<Edge*>(edges[static_cast<int>(i)]);
        s->vertex()->setLink(nullptr);
        if (isDiagonal[i]) {
            s->setTag(0);
        }
    }
}

}  // namespace

void Body::triangulate(OutputTriangleCallback* cb, TriangulationType type, bool cache) const {
    if (!cache) {
        if (type == eTriStrips || type == eTriStripsPerSurface) {
            throw eTriStripsMayBeGeneratedOnlyWhenCachingTriangles;
        }
        if (cb == nullptr) {
            throw eCallbackObjectPointerIsNull;
        }
        numberVertices(*this);
        const TriangulationType faceType =
            type == eTrianglesAndQuads ? eTrianglesAndQuads : eTriangles;
        for (const Face* f = faceList_; f != nullptr; f = f->next()) {
            f->triangulate(cb, faceType);
        }
        return;
    }
    if (type != eTriangles && type != eTrianglesAndQuads && type != eTriStrips &&
        type != eTriStripsPerSurface) {
        throw eBadInput;
    }
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    numberVertices(*this);
    auto* stored = dynamic_cast<TriangleStripCache*>(triangleCache_);
    if (stored == nullptr || !stored->serves(type)) {
        // A cache that cannot serve the request is dropped before the new one is built, so
        // that a face that throws leaves the body without any.
        setTriangleCache(nullptr);
        std::unique_ptr<TriangleStripCache> fresh(new TriangleStripCache());
        fresh->build(*this, type);
        stored = fresh.get();
        setTriangleCache(fresh.release());
    }
    RewindOnExit rewind(*stored);
    switch (type) {
        case eTriangles: {
            Edge* t[3];
            while (stored->readTriangle(t)) {
                cb->outputTriangle(t, 3);
            }
            break;
        }
        case eTrianglesAndQuads: {
            Edge* p[4];
            for (int n = stored->readPolygon(p); n > 0; n = stored->readPolygon(p)) {
                cb->outputTriangle(p, n);
            }
            break;
        }
        case eTriStrips:
        case eTriStripsPerSurface: {
            Edge* const* strip;
            int count;
            bool flag;
            while (stored->readStrip(strip, count, flag)) {
                cb->outputTriStrip(strip, count, flag);
            }
            break;
        }
    }
}

void Body::triangulateFace(Face* face) {
    if (face == nullptr) {
        throw eFacePointerIsNull;
    }
    const int n = checkedLoopLength(face->edgeLoop());
    if (n < 0) {
        throw eBadInput;
    }
    // A triangle stays; fewer than three edges give no triangle to put in the face's place.
    if (n < 4) {
        return;
    }
    const std::vector<Edge*> loop = takeLoop(face, n);
    Callback collect(n - 2);
    collectTriangles(face, collect);
    Darray& edges = collect.edges();
    const int count = edges.length() / 3;
    if (count == 0) {
        return;
    }
    const std::vector<char> isDiagonal = findDiagonals(edges, count);
    freeUnusedLoopEdges(loop);
    face->setEdgeLoop(nullptr);
    face->modified();
    makeTriangleFaces(this, face, edges, count);
    flagDiagonals(edges, isDiagonal, face);
    pairDiagonals(edges, isDiagonal);
    clearLinks(edges, isDiagonal);
    modified();
}

void Body::triangulateAllFaces() {
    // New triangles go to the front of the list, before the face being split.
    for (Face* f = faceList_; f != nullptr;) {
        Face* const next = f->next();
        triangulateFace(f);
        f = next;
    }
}

}  // namespace Facetron
