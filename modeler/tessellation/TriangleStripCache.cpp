#include "modeler/tessellation/TriangleStripCache.h"

#include <algorithm>

#include "modeler/tessellation/OutputTriangleCallback.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodySearch.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Feeds what the faces hand on into the cache under construction.
class CacheFeeder : public OutputTriangleCallback {
public:
    explicit CacheFeeder(TriangleStripCache& cache) : cache_(cache) {}
    void outputTriangle(Edge* const* edges, int count) override { cache_.add(edges, count); }
    void outputTriStrip(Edge* const*, int, bool) override {}

private:
    TriangleStripCache& cache_;
};

}  // namespace

TriangleStripCache::TriangleStripCache()
    : type_(eTriangles),
      valid_(false),
      readPiece_(0),
      readPos_(0),
      front_(0),
      back_(-1),
      seed_(0),
      flag_(true),
      key_(nullptr),
      hasPending_(false) {}

TriangleStripCache::~TriangleStripCache() = default;

bool TriangleStripCache::serves(TriangulationType type) const {
    if (!valid_) {
        return false;
    }
    switch (type) {
        case eTriangles:
        case eTriStrips:
            return type_ != eTrianglesAndQuads;
        case eTrianglesAndQuads:
        case eTriStripsPerSurface:
            return type_ == type;
    }
    return false;
}

void TriangleStripCache::build(const Body& body, TriangulationType type) {
    start(type, body.faceCount());
    CacheFeeder feed(*this);
    const TriangulationType faceType = type == eTrianglesAndQuads ? eTrianglesAndQuads : eTriangles;
    try {
        for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
            f->triangulate(&feed, faceType);
            if (type != eTrianglesAndQuads) {
                noteRepeatedVertices(f);
            }
        }
    } catch (...) {
        finish();
        valid_ = false;
        throw;
    }
    finish();
}

void TriangleStripCache::rewind() {
    readPiece_ = 0;
    readPos_ = 0;
}

bool TriangleStripCache::readStrip(Edge* const*& edges, int& count, bool& flag) {
    if (readPiece_ >= pieceCount()) {
        return false;
    }
    const Piece& piece = pieces_[readPiece_++];
    const std::uintptr_t* entry = entries_.data() + piece.begin;
    scratch_.resize(static_cast<std::size_t>(piece.count));
    count = piece.count;
    for (int k = 0; k < piece.count; ++k) {
        scratch_[k] = edgeOf(entry[k]);
        if (k > 0 && isMarked(entry[k])) {
            count = k + 1;
            break;
        }
    }
    flag = !isMarked(entry[0]);
    edges = scratch_.data();
    return true;
}

int TriangleStripCache::readPolygon(Edge* out[4]) {
    while (readPiece_ < pieceCount() && readPos_ >= pieces_[readPiece_].count) {
        ++readPiece_;
        readPos_ = 0;
    }
    if (readPiece_ >= pieceCount()) {
        return 0;
    }
    const Piece& piece = pieces_[readPiece_];
    const std::uintptr_t* entry = entries_.data() + piece.begin + readPos_;
    int n = isMarked(entry[0]) ? 3 : 4;
    if (readPos_ + n > piece.count) {
        n = piece.count - readPos_;
    }
    for (int k = 0; k < n; ++k) {
        out[k] = edgeOf(entry[k]);
    }
    readPos_ += n;
    return n;
}

bool TriangleStripCache::readTriangle(Edge* out[3]) {
    while (readPiece_ < pieceCount() && readPos_ > pieces_[readPiece_].count - 3) {
        ++readPiece_;
        readPos_ = 0;
    }
    if (readPiece_ >= pieceCount()) {
        return false;
    }
    const Piece& piece = pieces_[readPiece_];
    const std::uintptr_t* entry = entries_.data() + piece.begin;
    const int k = readPos_++;
    // Triangles before the seed were added at the front, so their own corner is their first;
    // those after it at the back, with their own corner last.
    const Face* f = edgeOf(entry[k > piece.seed ? k + 2 : k])->face();
    const bool flag = !isMarked(entry[0]);
    Edge* corner[3] = {edgeOf(entry[k]), edgeOf(entry[k + 1]), edgeOf(entry[k + 2])};
    if ((k % 2 == 0) != flag) {
        Edge* const t = corner[0];
        corner[0] = corner[1];
        corner[1] = t;
    }
    bool real[3];
    for (int i = 0; i < 3; ++i) {
        out[i] = cornerEdge(corner[i], f, corner[(i + 1) % 3]->vertex(), real[i]);
    }
    // A real side fixes the edge at its far corner too: where the face passes that vertex
    // more than once, only the edge that follows in the loop shows the side as real.
    for (int i = 0; i < 3; ++i) {
        if (real[i] && !real[(i + 1) % 3]) {
            out[(i + 1) % 3] = out[i]->next();
        }
    }
    return true;
}

void TriangleStripCache::noteRepeatedVertices(const Face* f) {
    const int n = checkedLoopLength(f->edgeLoop());
    if (n < 4) {
        return;
    }
    if (n <= 8) {
        // Small loops, the most common by far, are compared pairwise without any allocation.
        const Edge* e = f->edgeLoop();
        const Vertex* seen[8];
        bool repeats = false;
        for (int i = 0; i < n && !repeats; ++i, e = e->next()) {
            seen[i] = e->vertex();
            for (int j = 0; j < i; ++j) {
                repeats = repeats || seen[j] == seen[i];
            }
        }
        if (!repeats) {
            return;
        }
    }
    std::vector<std::pair<const Vertex*, Edge*>> visits;
    visits.reserve(static_cast<std::size_t>(n));
    Edge* e = f->edgeLoop();
    for (int i = 0; i < n; ++i, e = e->next()) {
        visits.emplace_back(e->vertex(), e);
    }
    // Grouped by vertex; within a group the visits stay in loop order, so that the edge taken
    // at a corner does not depend on where the edges happen to lie in memory.
    std::stable_sort(
        visits.begin(), visits.end(),
        [](const std::pair<const Vertex*, Edge*>& a, const std::pair<const Vertex*, Edge*>& b) {
            return std::less<const Vertex*>()(a.first, b.first);
        });
    for (int i = 1; i < n; ++i) {
        if (visits[i].first == visits[i - 1].first) {
            repeated_[f] = std::move(visits);
            return;
        }
    }
}

Edge* TriangleStripCache::cornerEdge(Edge* entry, const Face* f, const Vertex* next,
                                     bool& runsToNext) {
    const Vertex* const corner = entry->vertex();
    runsToNext = true;
    const auto repeated = repeated_.find(f);
    if (repeated != repeated_.end()) {
        // The face passes some vertex more than once: look at all its edges from the corner.
        const std::vector<std::pair<const Vertex*, Edge*>>& visits = repeated->second;
        auto at = std::lower_bound(
            visits.begin(), visits.end(), std::pair<const Vertex*, Edge*>(corner, nullptr),
            [](const std::pair<const Vertex*, Edge*>& a, const std::pair<const Vertex*, Edge*>& b) {
                return std::less<const Vertex*>()(a.first, b.first);
            });
        Edge* any = nullptr;
        for (; at != visits.end() && at->first == corner; ++at) {
            if (at->second->next()->vertex() == next) {
                return at->second;
            }
            if (any == nullptr || at->second == entry) {
                any = at->second;
            }
        }
        if (any != nullptr) {
            runsToNext = false;
            return any;
        }
    }
    // Otherwise a face has one edge from each of its vertices.
    if (entry->face() == f) {
        runsToNext = entry->next()->vertex() == next;
        return entry;
    }
    // Faces that share a side with the entry's face are found next to it, around the corner
    // either way.
    Edge* const before = entry->prev() != nullptr ? entry->prev()->partner() : nullptr;
    Edge* const after = entry->partner() != nullptr ? entry->partner()->next() : nullptr;
    for (Edge* const x : {before, after}) {
        if (x != nullptr && x->face() == f && x->vertex() == corner) {
            runsToNext = x->next()->vertex() == next;
            return x;
        }
    }
    Edge* any = nullptr;
    getAllConnectedEdgesSharingVertex(entry, fan_);
    const int n = fan_.length();
    for (int i = 0; i < n; ++i) {
        Edge* const e = static_cast<Edge*>(fan_[i]);
        if (e->face() == f) {
            if (e->next()->vertex() == next) {
                return e;
            }
            if (any == nullptr) {
                any = e;
            }
        }
    }
    runsToNext = false;
    if (any != nullptr || f == nullptr) {
        return any != nullptr ? any : entry;
    }
    // Faces that meet only at corners, without partner edges, are not reached around the
    // vertex; look in the face itself.
    const int m = checkedLoopLength(f->edgeLoop());
    Edge* e = f->edgeLoop();
    for (int i = 0; i < m; ++i, e = e->next()) {
        if (e->vertex() == corner) {
            if (e->next()->vertex() == next) {
                runsToNext = true;
                return e;
            }
            if (any == nullptr) {
                any = e;
            }
        }
    }
    return any != nullptr ? any : entry;
}

}  // namespace Facetron
