#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "modeler/geometry/Tolerances.h"
#include "modeler/tessellation/TriangleStripCache.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/tessellation/TriangulationTestSupport.h"

namespace Facetron {
namespace {

using namespace triangulation_test;
using Triangle = std::array<const Vertex*, 3>;

// The loop edges of a convex n-gon, to serve as corners.
std::vector<Edge*> ngon(Body& body, int n) {
    std::vector<Point2d> p;
    for (int i = 0; i < n; ++i) {
        p.push_back(Point2d(std::cos(kTwoPi * i / n), std::sin(kTwoPi * i / n)));
    }
    return loopEdges(makeFace(body, PolygonCase{"ngon", p, {}}, frames()[0]));
}

Triangle canonical(const Vertex* a, const Vertex* b, const Vertex* c) {
    Triangle t = {a, b, c};
    std::rotate(t.begin(), std::min_element(t.begin(), t.end(), std::less<const Vertex*>()),
                t.end());
    return t;
}

// Everything the cache holds, read as strips and cut into triangles in their winding.
std::vector<Triangle> readStrips(TriangleStripCache& cache, int* strips = nullptr) {
    std::vector<Triangle> all;
    cache.rewind();
    Edge* const* e;
    int count;
    bool flag;
    int n = 0;
    while (cache.readStrip(e, count, flag)) {
        ++n;
        EXPECT_GE(count, 3);
        EXPECT_LE(count, TriangleStripCache::kBufferSize);
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e[k]) & 1u, 0u) << "marker left on";
        }
        for (int k = 0; k + 2 < count; ++k) {
            const bool even = (k % 2 == 0) == flag;
            all.push_back(even ? canonical(e[k]->vertex(), e[k + 1]->vertex(), e[k + 2]->vertex())
                               : canonical(e[k + 1]->vertex(), e[k]->vertex(), e[k + 2]->vertex()));
        }
    }
    if (strips != nullptr) {
        *strips = n;
    }
    std::sort(all.begin(), all.end());
    return all;
}

std::vector<Triangle> readTriangles(TriangleStripCache& cache) {
    std::vector<Triangle> all;
    cache.rewind();
    Edge* t[3];
    while (cache.readTriangle(t)) {
        all.push_back(canonical(t[0]->vertex(), t[1]->vertex(), t[2]->vertex()));
    }
    std::sort(all.begin(), all.end());
    return all;
}

struct Fan {
    std::vector<std::array<Edge*, 3>> triangles;
    std::vector<Triangle> expected;
};

// The fan of an n-gon from its first corner, in the given order of the triangles.
Fan fan(const std::vector<Edge*>& e, const std::vector<int>& order) {
    Fan f;
    for (int i : order) {
        f.triangles.push_back({e[0], e[i + 1], e[i + 2]});
        f.expected.push_back(canonical(e[0]->vertex(), e[i + 1]->vertex(), e[i + 2]->vertex()));
    }
    std::sort(f.expected.begin(), f.expected.end());
    return f;
}

// A triangle that joins no end is held back and tried again after the next one; when a second
// one cannot join either, the strip is stored and goes on from the held one.
TEST(TriangleStripCacheTest, HeldTrianglesAreNeitherLostNorRepeated) {
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5}, {0, 2, 1, 3, 4, 5}, {0, 2, 3, 1, 5, 4},
        {5, 0, 3, 1, 4, 2}, {3, 0, 5, 1, 4, 2}, {4, 2, 0, 5, 3, 1},
    };
    for (const std::vector<int>& order : orders) {
        Body body;
        const std::vector<Edge*> e = ngon(body, 8);
        const Fan f = fan(e, order);
        for (TriangulationType type : {eTriangles, eTriStrips, eTriStripsPerSurface}) {
            TriangleStripCache cache;
            cache.start(type, 1);
            for (const std::array<Edge*, 3>& t : f.triangles) {
                cache.add(t.data(), 3);
            }
            cache.finish();
            EXPECT_TRUE(cache.isValid());
            EXPECT_EQ(readStrips(cache), f.expected);
            EXPECT_EQ(readTriangles(cache), f.expected);
        }
    }
}

// The strips grow both ways from the middle of the working buffer and stop at its ends.
TEST(TriangleStripCacheTest, StripsNeverOutgrowTheBuffer) {
    Body body;
    const int n = 700;
    const std::vector<Edge*> e = ngon(body, n);
    // A zigzag over the polygon makes one long strip if nothing stops it.
    std::vector<std::array<Edge*, 3>> triangles;
    std::vector<Triangle> expected;
    int back = n - 1;
    int ahead = 1;
    auto add = [&](int a, int b, int c) {
        triangles.push_back({e[a], e[b], e[c]});
        expected.push_back(canonical(e[a]->vertex(), e[b]->vertex(), e[c]->vertex()));
    };
    add(back, 0, ahead);
    for (bool forward = true; ahead + 1 < back; forward = !forward) {
        if (forward) {
            add(back, ahead, ahead + 1);
            ++ahead;
        } else {
            add(back - 1, back, ahead);
            --back;
        }
    }
    std::sort(expected.begin(), expected.end());
    TriangleStripCache cache;
    cache.start(eTriStrips, 1);
    for (const std::array<Edge*, 3>& t : triangles) {
        cache.add(t.data(), 3);
    }
    cache.finish();
    int strips = 0;
    EXPECT_EQ(readStrips(cache, &strips), expected);
    EXPECT_EQ(readTriangles(cache), expected);
    // Each full strip holds the buffer's worth of entries, growing from the middle backwards.
    EXPECT_GE(strips, (n - 2) / (TriangleStripCache::kBufferSize / 2));
}

// Polygon lists keep triangles and quadrilaterals as they came, in pieces of at most the
// buffer's size; a marked first entry tells a triangle.
TEST(TriangleStripCacheTest, PolygonListsReadBackInOrder) {
    Body body;
    const std::vector<Edge*> e = ngon(body, 12);
    std::vector<std::vector<Edge*>> polygons;
    for (int i = 0; i < 150; ++i) {
        if (i % 3 == 0) {
            polygons.push_back({e[i % 12], e[(i + 1) % 12], e[(i + 2) % 12]});
        } else {
            polygons.push_back({e[i % 12], e[(i + 1) % 12], e[(i + 2) % 12], e[(i + 3) % 12]});
        }
    }
    TriangleStripCache cache;
    cache.start(eTrianglesAndQuads, 1);
    for (const std::vector<Edge*>& p : polygons) {
        cache.add(p.data(), static_cast<int>(p.size()));
    }
    cache.finish();
    EXPECT_TRUE(cache.serves(eTrianglesAndQuads));
    EXPECT_FALSE(cache.serves(eTriangles));
    EXPECT_GE(cache.pieceCount(), 550 / TriangleStripCache::kBufferSize + 1);
    Edge* out[4];
    std::size_t i = 0;
    cache.rewind();
    for (int n = cache.readPolygon(out); n > 0; n = cache.readPolygon(out), ++i) {
        ASSERT_LT(i, polygons.size());
        EXPECT_EQ(std::vector<Edge*>(out, out + n), polygons[i]);
    }
    EXPECT_EQ(i, polygons.size());
}

TEST(TriangleStripCacheTest, TypesServed) {
    struct Case {
        TriangulationType built;
        bool serves[4];
    };
    const Case cases[] = {
        {eTriangles, {true, false, true, false}},
        {eTrianglesAndQuads, {false, true, false, false}},
        {eTriStrips, {true, false, true, false}},
        {eTriStripsPerSurface, {true, false, true, true}},
    };
    for (const Case& c : cases) {
        TriangleStripCache cache;
        for (int t = 0; t < 4; ++t) {
            EXPECT_FALSE(cache.serves(static_cast<TriangulationType>(t)));
        }
        cache.start(c.built, 0);
        cache.finish();
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(cache.serves(static_cast<TriangulationType>(t)), c.serves[t])
                << "built for " << c.built << ", asked for " << t;
        }
        EXPECT_FALSE(cache.serves(static_cast<TriangulationType>(5)));
    }
}

}  // namespace
}  // namespace Facetron
