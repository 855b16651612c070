#ifndef FACETRON_TOPOLOGY_TRIANGLECACHE_H
#define FACETRON_TOPOLOGY_TRIANGLECACHE_H

namespace Facetron {

// A body's stored triangulation. The body only owns and drops it; the triangulation defines
// what it holds by deriving from this class, which is why the destructor is virtual.
class TriangleCache {
public:
    TriangleCache() = default;
    TriangleCache(const TriangleCache&) = delete;
    TriangleCache& operator=(const TriangleCache&) = delete;
    virtual ~TriangleCache() = default;
};

}  // namespace Facetron

#endif
