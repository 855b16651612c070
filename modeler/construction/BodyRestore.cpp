#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ConeSurface.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/SphereSurface.h"
#include "modeler/construction/TorusSurface.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodyStreamFormat.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FileSaveRestoreCallback.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

// The index tables grow with the records actually read, up to the announced counts, so a
// short stream announcing huge counts costs no more memory than its own size.
constexpr std::size_t kInitialTableSize = 1024;

template <class T>
std::vector<T> table(int announced) {
    std::vector<T> v;
    v.reserve(std::min(static_cast<std::size_t>(announced), kInitialTableSize));
    return v;
}

// Appends to an intrusive list whose order must be the stream order (the bodies' own add
// functions push at the front).
template <class T>
class ListTail {
public:
    explicit ListTail(void (Body::*setHead)(T*)) : setHead_(setHead) {}
    void append(Body& body, T* item) {
        if (tail_ == nullptr) {
            (body.*setHead_)(item);
        } else {
            tail_->setNext(item);
        }
        tail_ = item;
    }

private:
    void (Body::*setHead_)(T*);
    T* tail_ = nullptr;
};

// The surface of a stored type, or null for a type this modeler does not know. The type is
// checked as a plain integer, never converted to the enumeration first.
Surface* newSurface(std::int32_t type) {
    switch (type) {
        case Surface::kUnspecified:
            return new UnspecifiedSurface();
        case Surface::kCylinder:
            return new CylinderSurface();
        case Surface::kCone:
            return new ConeSurface();
        case Surface::kSphere:
            return new SphereSurface();
        case Surface::kTorus:
            return new TorusSurface();
        default:
            return nullptr;
    }
}

Curve* newCurve(std::int32_t type) {
    switch (type) {
        case Curve::kUnspecified:
            return new UnspecifiedCurve();
        case Curve::kCircle:
            return new CircleCurve();
        default:
            return nullptr;
    }
}

// Reads the magic and version, or recognises the older layout by its first word.
int readVersion(SaveRestoreCallback* cb) {
    char magic[bodystream::kMagicSize];
    cb->restoreBytes(magic, 4);
    if (std::memcmp(magic, bodystream::kMagic, 4) == 0) {
        cb->restoreBytes(magic + 4, bodystream::kMagicSize - 4);
        if (std::memcmp(magic, bodystream::kMagic, bodystream::kMagicSize) != 0) {
            throw eIncorrectFile;
        }
        const std::int32_t version = recordio::restoreInt32(cb);
        if (version < 1 || version > bodystream::kCurrentVersion) {
            throw eFileIsNewerThanCurrentVersionOfModeler;
        }
        return version;
    }
    std::uint32_t first = 0;
    for (int i = 0; i < 4; ++i) {
        first |= static_cast<std::uint32_t>(static_cast<unsigned char>(magic[i])) << (8 * i);
    }
    if (first != static_cast<std::uint32_t>(bodystream::kOldLayoutFirstWord)) {
        throw eIncorrectFile;
    }
    return bodystream::kOldLayoutVersion;
}

// Joins e, which is still alone in its ring, to p's ring, as e->addPartner(p) would, without
// walking the ring to see whether p is already in it (it cannot be).
void joinAlone(Edge* e, Edge* p) {
    if (p != e) {
        e->setPartner(p->partner());
        p->setPartner(e);
    }
}

// Rebuilds the partner rings while the faces are read. Every edge g of a complete loop is
// entered, in loop order from the head, under the segments it can stand for as seen from its
// start V: (V, start of prev(g)) for the edge before it, which runs back to V, and (V, start of
// next(g)) for g itself. Then each edge e = V -> W of the loop that is still alone joins the
// ring found through the most recently entered g under (V, W) other than e itself: prev(g) when
// that runs from W, else g. This is the result of walking V's edges most recent first, but a
// lookup instead of a walk, so that a vertex with many edges costs no more than one with few.
class PartnerIndex {
public:
    void addLoop(Face* face) {
        Edge* const head = face->edgeLoop();
        Edge* g = head;
        do {
            const Vertex* before = g->prev()->vertex();
            const Vertex* after = g->next()->vertex();
            enter(g->vertex(), before, g);
            if (after != before) {
                enter(g->vertex(), after, g);
            }
            g = g->next();
        } while (g != head);
        Edge* e = head;
        do {
            if (e->partner() == e) {
                join(e);
            }
            e = e->next();
        } while (e != head);
    }

private:
    struct Segment {
        const Vertex* from;
        const Vertex* to;
        bool operator==(const Segment& o) const { return from == o.from && to == o.to; }
    };
    struct SegmentHash {
        std::size_t operator()(const Segment& s) const {
            const auto a = reinterpret_cast<std::uintptr_t>(s.from);
            const auto b = reinterpret_cast<std::uintptr_t>(s.to);
            // Addresses share their low bits: mix them before the table takes a remainder.
            std::uint64_t h = a * 0x9E3779B97F4A7C15ull + b;
            h ^= h >> 29;
            return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull);
        }
    };
    // The last two edges entered under a segment: an edge never looks for itself twice, so
    // the one before the last is all that may be needed besides the last.
    struct Latest {
        Edge* last = nullptr;
        Edge* beforeLast = nullptr;
    };

    void enter(const Vertex* from, const Vertex* to, Edge* g) {
        Latest& l = index_[Segment{from, to}];
        l.beforeLast = l.last;
        l.last = g;
    }

    void join(Edge* e) {
        const Vertex* w = e->next()->vertex();
        const auto found = index_.find(Segment{e->vertex(), w});
        if (found == index_.end()) {
            return;
        }
        Edge* g = found->second.last != e ? found->second.last : found->second.beforeLast;
        if (g == nullptr) {
            return;
        }
        joinAlone(e, g->prev()->vertex() == w ? g->prev() : g);
    }

    std::unordered_map<Segment, Latest, SegmentHash> index_;
};

// The counts of vertices, edges, faces, surfaces and curves the stream announces.
struct Counts {
    int vertices;
    int edges;
    int faces;
    int surfaces;
    int curves;
};

Counts readCounts(SaveRestoreCallback* cb) {
    Counts n;
    n.vertices = recordio::restoreInt32(cb);
    n.edges = recordio::restoreInt32(cb);
    n.faces = recordio::restoreInt32(cb);
    n.surfaces = recordio::restoreInt32(cb);
    n.curves = recordio::restoreInt32(cb);
    if (!bodystream::countsAreConsistent(n.vertices, n.edges, n.faces, n.surfaces, n.curves)) {
        throw eBadDataRestored;
    }
    return n;
}

// The vertex records, into the body in stream order; returns them by index.
std::vector<Vertex*> readVertices(SaveRestoreCallback* cb, Body& body, const Counts& n,
                                  int version) {
    std::vector<Vertex*> vertices = table<Vertex*>(n.vertices);
    ListTail<Vertex> vertexTail(&Body::setVertexList);
    for (int i = 0; i < n.vertices; ++i) {
        auto* v = new Vertex();
        vertexTail.append(body, v);
        vertices.push_back(v);
        v->restore(cb, version);
    }
    return vertices;
}

// The faces' loops of edge records, into the body, with the partner rings rebuilt; returns
// the edges' curve indexes in record order, resolved once the curves are there.
std::vector<std::int32_t> readLoops(SaveRestoreCallback* cb, Body& body, const Counts& n,
                                    const std::vector<Vertex*>& vertices) {
    std::vector<std::int32_t> edgeCurves = table<std::int32_t>(n.edges);
    ListTail<Face> faceTail(&Body::setFaceList);
    PartnerIndex partners;
    for (int i = 0; i < n.faces; ++i) {
        auto* f = new Face();
        faceTail.append(body, f);
        for (;;) {
            if (static_cast<int>(edgeCurves.size()) == n.edges) {
                throw eBadDataRestored;
            }
            auto* e = new Edge();
            int vi = 0;
            int ci = 0;
            // In the loop before anything is read, so the face frees it whatever fails.
            f->addEdge(e);
            e->restore(cb, vi, ci);
            edgeCurves.push_back(ci);
            if (vi < 0 || vi >= n.vertices) {
                throw eBadDataRestored;
            }
            e->setVertex(vertices[static_cast<std::size_t>(vi)]);
            if (e->isFlagOn(kEdgeLastInLoopFlag)) {
                break;
            }
        }
        partners.addLoop(f);
    }
    if (static_cast<int>(edgeCurves.size()) != n.edges) {
        throw eBadDataRestored;
    }
    return edgeCurves;
}

// The face records; returns each face's surface index (-1 for none).
std::vector<std::int32_t> readFaceRecords(SaveRestoreCallback* cb, Body& body, const Counts& n,
                                          int version) {
    std::vector<std::int32_t> faceSurfaces = table<std::int32_t>(n.faces);
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const int si = f->restore(cb, version);
        if (si < -1 || si >= n.surfaces) {
            throw eBadDataRestored;
        }
        faceSurfaces.push_back(si);
    }
    return faceSurfaces;
}

// The surface records, into the body; then the faces and the vertices' surface data get
// theirs.
void readSurfaces(SaveRestoreCallback* cb, Body& body, const Counts& n,
                  const std::vector<std::int32_t>& faceSurfaces) {
    std::vector<Surface*> surfaces = table<Surface*>(n.surfaces);
    ListTail<Surface> surfaceTail(&Body::setSurfaceList);
    for (int i = 0; i < n.surfaces; ++i) {
        Surface* s = newSurface(recordio::restoreInt32(cb));
        if (s == nullptr) {
            throw eBadDataRestored;
        }
        surfaceTail.append(body, s);
        surfaces.push_back(s);
        s->restore(cb);
    }
    std::size_t k = 0;
    for (Face* f = body.faceList(); f != nullptr; f = f->next(), ++k) {
        const int si = faceSurfaces[k];
        f->setSurface(si < 0 ? nullptr : surfaces[static_cast<std::size_t>(si)]);
    }
    for (Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        for (VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr; d = d->next()) {
            // VertexSurfaceData::restore left the index in the flag word.
            const auto si = static_cast<std::int32_t>(d->flags());
            if (si < 0 || si >= n.surfaces) {
                throw eBadDataRestored;
            }
            d->setSurface(surfaces[static_cast<std::size_t>(si)]);
            d->setFlags(0);
        }
    }
}

// The curve records, into the body; then the edges get theirs.
void readCurves(SaveRestoreCallback* cb, Body& body, const Counts& n,
                const std::vector<std::int32_t>& edgeCurves) {
    std::vector<Curve*> curves = table<Curve*>(n.curves);
    ListTail<Curve> curveTail(&Body::setCurveList);
    for (int i = 0; i < n.curves; ++i) {
        Curve* c = newCurve(recordio::restoreInt32(cb));
        if (c == nullptr) {
            throw eBadDataRestored;
        }
        curveTail.append(body, c);
        curves.push_back(c);
        c->restore(cb);
    }
    // Edges in record order: each loop from the edge after its head, the head being read last.
    std::size_t k = 0;
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        Edge* const head = f->edgeLoop();
        Edge* e = head;
        do {
            e = e->next();
            const int ci = edgeCurves[k++];
            if (ci < -1 || ci >= n.curves) {
                throw eBadDataRestored;
            }
            e->setCurve(ci < 0 ? nullptr : curves[static_cast<std::size_t>(ci)], false);
        } while (e != head);
    }
}

}  // namespace

Body Body::restore(SaveRestoreCallback* cb) {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    // Owns everything read so far: a throw anywhere below frees it with the tables.
    Body body;
    const int version = readVersion(cb);
    const Counts n = readCounts(cb);
    body.setFlags(recordio::restoreUint32(cb) & ~(kBodyIntervalValidFlag | kBodyKnownSoundMark |
                                                  kBodyFittedPlanesMark | kBodyNoLoneVertexMark));
    const std::vector<Vertex*> vertices = readVertices(cb, body, n, version);
    const std::vector<std::int32_t> edgeCurves = readLoops(cb, body, n, vertices);
    const std::vector<std::int32_t> faceSurfaces = readFaceRecords(cb, body, n, version);
    readSurfaces(cb, body, n, faceSurfaces);
    readCurves(cb, body, n, edgeCurves);
    return body;
}

Body Body::restore(FILE* file) {
    FileSaveRestoreCallback cb(file);
    return restore(&cb);
}

}  // namespace Facetron
