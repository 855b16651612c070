#ifndef FACETRON_TESSELLATION_CALLBACK_H
#define FACETRON_TESSELLATION_CALLBACK_H

#include "modeler/geometry/Darray.h"
#include "modeler/tessellation/OutputTriangleCallback.h"

namespace Facetron {

// Collects triangles as rows of three edges, one per side, for replacing a face by its
// triangles: a real side contributes the face's edge, a diagonal a new edge (no face, no
// partner) that starts at the side's first corner. Each new edge is also pushed onto the list
// that the corner vertex's link heads, chained through the edges' tags, so that the two halves
// of a diagonal can find each other. The edges are the receiver's to free or keep.
class Callback : public OutputTriangleCallback {
public:
    // Room for n triangles.
    explicit Callback(int n);
    Callback(const Callback& other);
    Callback& operator=(const Callback& other);
    // Forgets the edges without freeing them.
    ~Callback();

    void outputTriangle(Edge* const* edges, int count) override;
    // Strips carry nothing to collect.
    void outputTriStrip(Edge* const* edges, int count, bool flag) override;

    Darray& edges() { return edges_; }
    const Darray& edges() const { return edges_; }

private:
    Darray edges_;
};

}  // namespace Facetron

#endif
