#ifndef FACETRON_TESSELLATION_TRIANGLESTRIPCACHE_H
#define FACETRON_TESSELLATION_TRIANGLESTRIPCACHE_H

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modeler/geometry/Darray.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/TriangleCache.h"

namespace Facetron {

class Body;
class Edge;
class Face;
class Vertex;

// The triangulation a body keeps between requests (Body::triangulate with caching). It is
// stored in pieces of corner edges: triangle strips for eTriangles, eTriStrips and
// eTriStripsPerSurface (triangles are cut back out of the strips on reading), lists of
// triangles and convex quadrilaterals for eTrianglesAndQuads. The lowest bit of a stored
// pointer marks: in a strip its last entry, and its first when the strip starts with the odd
// winding; in a polygon list the first entry of each triangle.
//
// Strips are built greedily as the triangles arrive, in a working buffer of kBufferSize
// entries, without any search over earlier triangles: a triangle joins the current strip at
// either end when it shares that end's side in the right winding; one that does not is held
// back once and tried again after the next.
class TriangleStripCache : public TriangleCache {
public:
    static constexpr int kBufferSize = 200;

    TriangleStripCache();
    ~TriangleStripCache() override;

    TriangulationType type() const { return type_; }
    bool isValid() const { return valid_; }
    // A strip cache answers eTriangles and eTriStrips whatever strips it was built for;
    // quadrilaterals and strips kept to one surface need a cache built for them.
    bool serves(TriangulationType type) const;

    // Fills the cache from every face of the body, in list order. A face that throws leaves
    // the cache invalid and the error goes on.
    void build(const Body& body, TriangulationType type);

    // Building by hand: start, one add per polygon (corners as Face::triangulate hands them
    // on), finish.
    void start(TriangulationType type, int faceCount);
    void add(Edge* const* edges, int count);
    void finish();

    int pieceCount() const { return static_cast<int>(pieces_.size()); }

    // Reading from the cursor, which rewind() moves back to the start. Each reader returns
    // false (or 0) at the end; the arrays stay valid until the next read.
    void rewind();
    // eTriangles: the next triangle of the strips, in its face's winding, with the face's own
    // edges at its corners so that its real sides can be recognised.
    bool readTriangle(Edge* out[3]);
    // eTrianglesAndQuads: 3 or 4 corners, or 0 at the end.
    int readPolygon(Edge* out[4]);
    // The strip types: the next strip.
    bool readStrip(Edge* const*& edges, int& count, bool& flag);

private:
    struct Piece {
        int begin;  // first entry in entries_
        int count;  // entries
        int seed;   // strips: the triangle the strip grew from, at both ends
    };

    static std::uintptr_t entryOf(Edge* e) { return reinterpret_cast<std::uintptr_t>(e); }
    static bool isMarked(std::uintptr_t v) { return (v & 1u) != 0; }
    static Edge* edgeOf(std::uintptr_t v) {
        return reinterpret_cast<Edge*>(v & ~std::uintptr_t(1));
    }

    // The strip builder.
    void addTriangle(Edge* const* t);
    void addPolygon(Edge* const* edges, int count);
    void startStrip(Edge* const* t, const void* key);
    bool attach(Edge* const* t);
    bool attachAtBack(Edge* const* t);
    bool attachAtFront(Edge* const* t);
    // The corner of t after the side from -> to, or null when t does not run that side.
    static Edge* thirdCorner(Edge* const* t, const Vertex* from, const Vertex* to);
    // Stores the current strip, which then restarts from the held triangle, if any.
    void closeStrip();
    void storePolygons();
    bool stripIsEmpty() const { return back_ < front_; }
    const void* keyOf(Edge* const* t) const;

    // The edge of face f at the corner of entry, preferring the one that runs to next, which
    // runsToNext then tells.
    Edge* cornerEdge(Edge* entry, const Face* f, const Vertex* next, bool& runsToNext);
    // Notes the faces whose loop passes a vertex more than once (bridge ends, pinches), with
    // their edges by start vertex, so that the reader can tell their visits apart.
    void noteRepeatedVertices(const Face* f);

    std::vector<std::uintptr_t> entries_;
    std::vector<Piece> pieces_;
    TriangulationType type_;
    bool valid_;

    // Read cursor: the piece, and the entry (polygons) or triangle (strips) within it.
    int readPiece_;
    int readPos_;
    std::vector<Edge*> scratch_;
    Darray fan_;
    std::unordered_map<const Face*, std::vector<std::pair<const Vertex*, Edge*>>> repeated_;

    // Working state while building.
    std::uintptr_t buffer_[kBufferSize];
    int front_;
    int back_;
    int seed_;
    bool flag_;
    const void* key_;
    Edge* pending_[3];
    bool hasPending_;
};

}  // namespace Facetron

#endif
