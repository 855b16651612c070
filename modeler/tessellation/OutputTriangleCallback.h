#ifndef FACETRON_TESSELLATION_OUTPUTTRIANGLECALLBACK_H
#define FACETRON_TESSELLATION_OUTPUTTRIANGLECALLBACK_H

namespace Facetron {

class Edge;

// Receives the pieces of a triangulation. Corners are passed as edges: corner i is the start
// vertex of edges[i] (its point, and after Body::triangulate its index in the vertex tag).
// Side i, from corner i to the next one, is a real edge of the face exactly when
// edges[i]->next() is the next entry; otherwise it is a diagonal made by the triangulation.
// The face of an entry gives colour and surface.
class OutputTriangleCallback {
public:
    OutputTriangleCallback() = default;
    OutputTriangleCallback(const OutputTriangleCallback&) = default;
    OutputTriangleCallback& operator=(const OutputTriangleCallback&) = default;

    // One polygon of count corners in the face's winding: 3, or 4 for a convex quadrilateral
    // of eTrianglesAndQuads.
    virtual void outputTriangle(Edge* const* edges, int count) = 0;
    // One strip of count corners: triangle k has the corners k, k + 1 and k + 2. With flag
    // true the first triangle runs (0, 1, 2) in the face's winding, else (1, 0, 2); the
    // winding alternates along the strip.
    virtual void outputTriStrip(Edge* const* edges, int count, bool flag) = 0;

protected:
    // Callers own their callbacks; nothing deletes one through this base.
    ~OutputTriangleCallback() = default;
};

}  // namespace Facetron

#endif
