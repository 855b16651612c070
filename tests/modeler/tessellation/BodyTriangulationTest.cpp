/*
 * Tests Body::triangulate, which hands each face's triangles, convex quadrilaterals or triangle
 * strips to a callback, and can keep them in a cache on the body for later requests. The tests
 * triangulate a set of bodies into a Recorder and compare the output; the bodies include a prism
 * over a comb, boxes on shared surfaces and a holed lamina. Triangles are reduced to Keys that do
 * not depend on the starting corner, strips are unrolled into triangles, and both are sorted
 * before they are compared. Further tests cover which cached type serves which request, strip
 * lengths, quadrilateral convexity, and refused or failing requests that must leave no cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/tessellation/TriangleStripCache.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/tessellation/TriangulationTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using namespace triangulation_test;

// A triangle as its corners from the least address on, winding kept, with which of its sides
// are real edges.
struct Key {
    // Corners are rotated so the least vertex address comes first; this keeps the cyclic order and
    // with it the winding.
    std::array<const Vertex*, 3> corners;
    // real[k] describes the side from corners[k] to corners[k + 1].
    std::array<bool, 3> real;
    // The face of the first corner's edge.
    const Face* face;
    // Lexicographic order over all three fields, so sorted key vectors can be compared with
    // EXPECT_EQ.
    bool operator<(const Key& o) const {
        return std::tie(corners, real, face) < std::tie(o.corners, o.real, o.face);
    }
    bool operator==(const Key& o) const {
        return corners == o.corners && real == o.real && face == o.face;
    }
};

// Prints the vertex tags, with '-' after a corner whose following side is a real edge and a space
// where that side is a diagonal.
void PrintTo(const Key& k, std::ostream* os) {
    *os << "(" << k.corners[0]->tag() << (k.real[0] ? "-" : " ") << k.corners[1]->tag()
        << (k.real[1] ? "-" : " ") << k.corners[2]->tag() << (k.real[2] ? "-" : " ") << ")";
}

// t holds three edges of one face, one per corner, whose start vertices are the triangle's
// corners.
Key keyOf(Edge* const* t) {
    int first = 0;
    for (int k = 1; k < 3; ++k) {
        // std::less gives a total order on pointers, which plain < does not guarantee for
        // unrelated objects.
        if (std::less<const Vertex*>()(t[k]->vertex(), t[first]->vertex())) {
            first = k;
        }
    }
    Key key;
    for (int k = 0; k < 3; ++k) {
        Edge* const e = t[(first + k) % 3];
        key.corners[k] = e->vertex();
        // A side is real when the edge after this corner's edge in the face loop is the next
        // corner's edge, so the side follows the loop rather than cutting across as a diagonal.
        key.real[k] = e->next() == t[(first + k + 1) % 3];
    }
    key.face = t[first]->face();
    return key;
}

// Keys are sorted, so two triangulations compare equal whatever order their triangles came in.
std::vector<Key> sortedKeys(const std::vector<std::vector<Edge*>>& triangles) {
    std::vector<Key> keys;
    for (const std::vector<Edge*>& t : triangles) {
        keys.push_back(keyOf(t.data()));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The triangles of strips in the faces' winding, their corners as handed on.
std::vector<std::array<const Vertex*, 3>> stripTriangles(const Recorder& r) {
    std::vector<std::array<const Vertex*, 3>> all;
    for (const Recorder::Strip& s : r.strips) {
        // A strip of n corners gives n - 2 triangles, each made of three consecutive corners.
        for (std::size_t k = 0; k + 2 < s.corners.size(); ++k) {
            const Vertex* a = s.corners[k]->vertex();
            const Vertex* b = s.corners[k + 1]->vertex();
            const Vertex* c = s.corners[k + 2]->vertex();
            // Consecutive strip triangles alternate in orientation, so every other one gets its
            // first two corners swapped; the strip's flag decides whether the even or the odd ones
            // are swapped.
            if ((k % 2 == 0) != s.flag) {
                std::swap(a, b);
            }
            std::array<const Vertex*, 3> t = {a, b, c};
            // Putting the least address first gives the triangle the same form as Key::corners.
            std::rotate(t.begin(), std::min_element(t.begin(), t.end(), std::less<const Vertex*>()),
                        t.end());
            all.push_back(t);
        }
    }
    std::sort(all.begin(), all.end());
    return all;
}

// Drops the real flags and the face, since unrolled strips carry only corners.
std::vector<std::array<const Vertex*, 3>> cornersOnly(const std::vector<Key>& keys) {
    std::vector<std::array<const Vertex*, 3>> all;
    for (const Key& k : keys) {
        all.push_back(k.corners);
    }
    std::sort(all.begin(), all.end());
    return all;
}

// A closed prism over a comb: big faces with reflex corners and collinear runs, plus many
// quadrilateral sides.
Body combPrism() {
    // Sixteen corners: a 7 by 3 outline with three slots cut from y = 3 down to y = 1, which gives
    // it reflex corners.
    const std::vector<Point2d> comb = {Point2d(0, 0), Point2d(7, 0), Point2d(7, 3), Point2d(6, 3),
                                       Point2d(6, 1), Point2d(5, 1), Point2d(5, 3), Point2d(4, 3),
                                       Point2d(4, 1), Point2d(3, 1), Point2d(3, 3), Point2d(2, 3),
                                       Point2d(2, 1), Point2d(1, 1), Point2d(1, 3), Point2d(0, 3)};
    std::vector<Point3d> p;
    for (const Point2d& q : comb) {
        p.push_back(Point3d(q.x, q.y, 0));
    }
    Body b;
    Edge* out[16];
    Face* f = new Face(p.data(), 16, 2, false, &b, out);
    // The triangle count test expects the lifted prism to have a second 16-corner cap and 16
    // four-sided sides.
    f->lift(Transf3d::translation(Vector3d(0.5, 0.25, 2)), false, &b);
    return b;
}

// Two boxes with their faces on three surfaces and three planar faces each.
Body boxesOnSurfaces() {
    Body a = Body::box(Point3d(0, 0, 0), Vector3d(1, 2, 3));
    Body c = Body::box(Point3d(5, 0, 0), Vector3d(1, 1, 1));
    Body b = a.combine(c);
    Surface* s[3] = {new UnspecifiedSurface(&b), new UnspecifiedSurface(&b),
                     new UnspecifiedSurface(&b)};
    int i = 0;
    for (Face* f = b.faceList(); f != nullptr; f = f->next(), ++i) {
        // Faces at positions 3, 7 and 11 in the list keep no surface; the others take the three
        // surfaces in turn by position.
        if (i % 4 != 3) {
            f->setSurface(s[i % 3]);
        }
    }
    return b;
}

// Both sides of a square plate with two holes hanging on bridges: faces that share every
// vertex, each visiting the bridge ends twice.
Body holedLamina() {
    const PolygonCase c =
        withHoles("plate", rectangle(0, 0, 6, 4), {rectangle(1, 1, 2, 3), rectangle(3, 1, 5, 2)},
                  {{0, 0}, {6, 0}});
    Body b;
    // Places the 2D points on the plane through (1, 1, 1) spanned by the orthogonal unit vectors
    // (0, 0.6, 0.8) and (1, 0, 0).
    const Frame frame{Point3d(1, 1, 1), Vector3d(0, 0.6, 0.8), Vector3d(1, 0, 0)};
    std::vector<Vertex*> vertices;
    for (const Point2d& p : c.points) {
        vertices.push_back(new Vertex(frame.at(p), &b));
    }
    std::vector<Vertex*> loop;
    // c.order() lists the loop as indices into the points, so a point visited twice becomes the
    // same Vertex both times.
    for (int i : c.order()) {
        loop.push_back(vertices[i]);
    }
    new Face(loop.data(), nullptr, nullptr, static_cast<int>(loop.size()), 2, false, &b, nullptr);
    return b;
}

std::vector<Body> testBodies() {
    std::vector<Body> all;
    all.push_back(Body::box(Point3d(1, 2, 3), Vector3d(1, 2, 3)));
    all.push_back(
        Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1)));
    all.push_back(combPrism());
    all.push_back(boxesOnSurfaces());
    all.push_back(holedLamina());
    return all;
}

TEST(BodyTriangulationTest, TriangleCountIsLoopLengthsLessTwo) {
    EXPECT_EQ(Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)).triangleCount(), 12);
    EXPECT_EQ(
        Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1))
            .triangleCount(),
        4);
    // A loop of n corners gives n - 2 triangles: the two caps of 16 corners give 2 * 14, and the
    // sixteen quadrilateral sides give 2 each.
    EXPECT_EQ(combPrism().triangleCount(), 2 * 14 + 16 * 2);
}

// Without cache each face goes through Face::triangulate in list order; the vertices carry
// their positions.
TEST(BodyTriangulationTest, UncachedTrianglesTileEveryFace) {
    for (const Body& b : testBodies()) {
        Recorder r;
        b.triangulate(&r, eTriangles, false);
        EXPECT_EQ(static_cast<int>(r.polygons.size()), b.triangleCount());
        // Asking without a cache must leave no cache on the body.
        EXPECT_EQ(b.triangleCache(), nullptr);
        // The vertices are expected to carry tags 0, 1, 2 and so on, in vertex list order.
        Tag n = 0;
        for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
            EXPECT_EQ(v->tag(), n++);
        }
        std::map<const Face*, std::vector<std::vector<Edge*>>> byFace;
        const Face* last = nullptr;
        for (const Recorder::Polygon& p : r.polygons) {
            const Face* f = p.corners[0]->face();
            byFace[f].push_back(p.corners);
            // Faces come one after the other, in list order.
            if (f != last) {
                // A face's triangles arrive together, so a change of face must move on to the next
                // face in the list.
                EXPECT_TRUE(last == nullptr || last->next() == f);
                last = f;
            }
        }
        for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
            const Vector3d n = f->plane().normal;
            // Takes the x axis, or y when the normal is close to x, and removes its normal part to
            // get an in-plane axis a; n * a completes the frame in the face's plane, with % as the
            // dot product.
            const Vector3d u = (std::fabs(n.x) < 0.9 ? Vector3d(1, 0, 0) : Vector3d(0, 1, 0));
            const Vector3d a = (u - n * (u % n)).normalize();
            const Frame frame{f->edgeLoop()->vertex()->point(), a, n * a};
            // checkTriangles returns an empty string when it finds nothing wrong with how the
            // triangles cover the face in this frame.
            EXPECT_EQ(checkTriangles(f, frame, byFace[f]), "");
        }
    }
}

TEST(BodyTriangulationTest, CachedTrianglesAreTheUncachedOnes) {
    for (const Body& b : testBodies()) {
        Recorder plain;
        b.triangulate(&plain, eTriangles, false);
        for (TriangulationType built : {eTriangles, eTriStrips, eTriStripsPerSurface}) {
            // Clearing the cache makes the next cached call build a cache for the type it asks
            // for.
            b.setTriangleCache(nullptr);
            Recorder ignored;
            // This call only builds the cache; its output is not compared.
            b.triangulate(&ignored, built, true);
            Recorder cached;
            // Triangles read from a cache built for each type in turn must match the uncached
            // ones, real flags and faces included.
            b.triangulate(&cached, eTriangles, true);
            EXPECT_EQ(sortedKeys(cornersOf(cached)), sortedKeys(cornersOf(plain)))
                << "cache built for type " << built << ", body of " << b.faceCount() << " faces";
        }
    }
}

TEST(BodyTriangulationTest, StripsHoldEveryTriangleOnceInItsWinding) {
    for (const Body& b : testBodies()) {
        Recorder plain;
        b.triangulate(&plain, eTriangles, false);
        const std::vector<std::array<const Vertex*, 3>> expected =
            cornersOnly(sortedKeys(cornersOf(plain)));
        for (TriangulationType type : {eTriStrips, eTriStripsPerSurface}) {
            b.setTriangleCache(nullptr);
            Recorder r;
            b.triangulate(&r, type, true);
            // Strip requests give strips only, with no separate polygons.
            EXPECT_TRUE(r.polygons.empty());
            // Each triangle appears exactly once with its winding, so the unrolled strips equal
            // the corners of the plain triangles.
            EXPECT_EQ(stripTriangles(r), expected);
            for (const Recorder::Strip& s : r.strips) {
                EXPECT_GE(s.corners.size(), 3u);
                // No strip may exceed the cache's working buffer.
                EXPECT_LE(s.corners.size(),
                          static_cast<std::size_t>(TriangleStripCache::kBufferSize));
            }
        }
    }
}

TEST(BodyTriangulationTest, StripsPerSurfaceKeepToOneSurfaceOrFace) {
    const Body b = boxesOnSurfaces();
    Recorder r;
    b.triangulate(&r, eTriStripsPerSurface, true);
    ASSERT_FALSE(r.strips.empty());
    // A face without a surface counts as a group of its own.
    auto keyOfFace = [](const Face* f) -> const void* {
        return f->surface() != nullptr ? static_cast<const void*>(f->surface()) : f;
    };
    for (const Recorder::Strip& s : r.strips) {
        const void* key = keyOfFace(s.corners[0]->face());
        for (Edge* e : s.corners) {
            EXPECT_EQ(keyOfFace(e->face()), key);
        }
    }
    // Plain strips may run across surfaces, and here do, being fewer.
    b.setTriangleCache(nullptr);
    Recorder any;
    b.triangulate(&any, eTriStrips, true);
    // On this body plain strips cross from one surface to another, and so there are fewer of them.
    EXPECT_LT(any.strips.size(), r.strips.size());
}

// A convex 500-gon in a prism: the zigzag would make one long strip, which the working buffer
// cuts into pieces.
TEST(BodyTriangulationTest, LongStripsAreCutAtTheBufferSize) {
    std::vector<Point3d> p;
    for (int i = 0; i < 500; ++i) {
        // Spaces the 500 corners evenly on the unit circle.
        const double a = kTwoPi * i / 500;
        p.push_back(Point3d(std::cos(a), std::sin(a), 0));
    }
    Body b;
    Edge* out[500];
    Face* f = new Face(p.data(), 500, 2, false, &b, out);
    f->lift(Transf3d::translation(Vector3d(0, 0, 1)), false, &b);
    Recorder plain;
    b.triangulate(&plain, eTriangles, false);
    Recorder r;
    b.triangulate(&r, eTriStripsPerSurface, true);
    EXPECT_EQ(stripTriangles(r), cornersOnly(sortedKeys(cornersOf(plain))));
    std::size_t longest = 0;
    for (const Recorder::Strip& s : r.strips) {
        longest = std::max(longest, s.corners.size());
    }
    EXPECT_LE(longest, static_cast<std::size_t>(TriangleStripCache::kBufferSize));
    // Each cap alone has 498 triangles; a longest strip of over 100 corners shows the strips
    // really ran long before being cut.
    EXPECT_GT(longest, 100u);
}

TEST(BodyTriangulationTest, QuadrilateralsAreConvexWithOrWithoutCache) {
    for (const Body& b : testBodies()) {
        Recorder plain;
        b.triangulate(&plain, eTrianglesAndQuads, false);
        Recorder cached;
        b.triangulate(&cached, eTrianglesAndQuads, true);
        // Cached and uncached output must be the same sequence of polygons, corner for corner.
        ASSERT_EQ(cached.polygons.size(), plain.polygons.size());
        for (std::size_t i = 0; i < plain.polygons.size(); ++i) {
            EXPECT_EQ(cached.polygons[i].corners, plain.polygons[i].corners);
        }
        int triangles = 0;
        for (const Recorder::Polygon& p : plain.polygons) {
            // A polygon of k corners stands for k - 2 triangles, so the total must equal
            // triangleCount.
            triangles += static_cast<int>(p.corners.size()) - 2;
            if (p.corners.size() == 4) {
                const Vector3d n = p.corners[0]->face()->plane().normal;
                for (int k = 0; k < 4; ++k) {
                    const Point3d& a = p.corners[(k + 3) % 4]->vertex()->point();
                    const Point3d& o = p.corners[k]->vertex()->point();
                    const Point3d& c = p.corners[(k + 1) % 4]->vertex()->point();
                    // At each corner, the cross product of the incoming and outgoing sides must
                    // point along the face normal; this holds at all four corners only for a
                    // convex quadrilateral in the face's winding.
                    EXPECT_GT(((o - a) * (c - o)) % n, 0.0);
                }
            }
        }
        EXPECT_EQ(triangles, b.triangleCount());
    }
    // The box's faces are convex quadrilaterals: whole.
    Recorder box;
    Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)).triangulate(&box, eTrianglesAndQuads, false);
    // Six faces, each given as one quadrilateral.
    EXPECT_EQ(box.polygons.size(), 6u);
}

// A cache serves the requests it can and is rebuilt for the others; changing the body drops it.
TEST(BodyTriangulationTest, CacheIsKeptForTheTypesItServes) {
    struct Step {
        TriangulationType request;
        TriangulationType builtFor;
        bool rebuilt;
    };
    // As these steps show, a strips cache serves triangles, a per-surface strips cache serves
    // triangles and plain strips, and a quadrilateral cache serves only quadrilaterals. Any
    // request a cache cannot serve builds a new cache of the requested type.
    const Step steps[] = {
        {eTriStrips, eTriStrips, true},
        {eTriangles, eTriStrips, false},
        {eTriStripsPerSurface, eTriStripsPerSurface, true},
        {eTriangles, eTriStripsPerSurface, false},
        {eTriStrips, eTriStripsPerSurface, false},
        {eTrianglesAndQuads, eTrianglesAndQuads, true},
        {eTrianglesAndQuads, eTrianglesAndQuads, false},
        {eTriStrips, eTriStrips, true},
        {eTriangles, eTriStrips, false},
    };
    const Body b = boxesOnSurfaces();
    const TriangleCache* before = nullptr;
    for (const Step& s : steps) {
        Recorder r;
        b.triangulate(&r, s.request, true);
        // The cache must be a TriangleStripCache whatever the request.
        const auto* cache = dynamic_cast<const TriangleStripCache*>(b.triangleCache());
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->type(), s.builtFor);
        // Only steps that keep the cache compare it with the previous one.
        if (!s.rebuilt) {
            EXPECT_EQ(cache, before) << "request " << s.request;
        }
        before = cache;
        // Replaying twice gives the same: the cursor is rewound.
        Recorder again;
        b.triangulate(&again, s.request, true);
        EXPECT_EQ(again.polygons.size(), r.polygons.size());
        EXPECT_EQ(again.strips.size(), r.strips.size());
    }
    // b is const here, so calling modified() needs the cast; afterwards no cache may remain.
    const_cast<Body&>(b).modified();
    EXPECT_EQ(b.triangleCache(), nullptr);
}

// A foreign cache in the body is replaced, not read.
TEST(BodyTriangulationTest, ForeignCacheIsReplaced) {
    const Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    // A plain TriangleCache is not a TriangleStripCache, so triangulate must replace it and still
    // give the box's 12 triangles.
    b.setTriangleCache(new TriangleCache());
    Recorder r;
    b.triangulate(&r, eTriangles, true);
    EXPECT_EQ(r.polygons.size(), 12u);
    EXPECT_NE(dynamic_cast<const TriangleStripCache*>(b.triangleCache()), nullptr);
}

class Throwing : public Recorder {
public:
    // Throws on the sixth triangle, after five have been recorded.
    void outputTriangle(Edge* const* edges, int count) override {
        if (polygons.size() == 5) {
            throw eBadInput;
        }
        Recorder::outputTriangle(edges, count);
    }
};

TEST(BodyTriangulationTest, CallbackThatThrowsLeavesTheCursorRewound) {
    const Body b = combPrism();
    Throwing t;
    EXPECT_THROW(b.triangulate(&t, eTriangles, true), ErrorCode);
    Recorder r;
    // A fresh replay must start from the first triangle, so the full count arrives.
    b.triangulate(&r, eTriangles, true);
    EXPECT_EQ(static_cast<int>(r.polygons.size()), b.triangleCount());
}

TEST(BodyTriangulationTest, BadRequestsAreRefusedBeforeAnything) {
    struct Case {
        bool cache;
        int type;
        bool nullCallback;
        ErrorCode code;
    };
    // Strips without a cache are refused even with a null callback. With caching, an unknown type
    // is refused even with a null callback, so the type is checked before the callback.
    const Case cases[] = {
        {false, eTriStrips, false, eTriStripsMayBeGeneratedOnlyWhenCachingTriangles},
        {false, eTriStripsPerSurface, false, eTriStripsMayBeGeneratedOnlyWhenCachingTriangles},
        {false, eTriStrips, true, eTriStripsMayBeGeneratedOnlyWhenCachingTriangles},
        {false, eTriangles, true, eCallbackObjectPointerIsNull},
        {true, eTriangles, true, eCallbackObjectPointerIsNull},
        {true, 4, false, eBadInput},
        {true, -1, false, eBadInput},
        {true, 7, true, eBadInput},
    };
    for (const Case& c : cases) {
        const Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
        Recorder r;
        try {
            b.triangulate(c.nullCallback ? nullptr : &r, static_cast<TriangulationType>(c.type),
                          c.cache);
            ADD_FAILURE() << "no error for type " << c.type;
        } catch (ErrorCode code) {
            EXPECT_EQ(code, c.code) << "type " << c.type;
        }
        // Whatever the fault, nothing was output and no cache was left.
        EXPECT_TRUE(r.polygons.empty());
        EXPECT_EQ(b.triangleCache(), nullptr);
    }
    // Without cache an unknown type reads as triangles.
    Recorder r;
    // Without a cache, type 9 is taken as plain triangles: 12 for the box, each with three
    // corners.
    Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1))
        .triangulate(&r, static_cast<TriangulationType>(9), false);
    EXPECT_EQ(r.polygons.size(), 12u);
    for (const Recorder::Polygon& p : r.polygons) {
        EXPECT_EQ(p.corners.size(), 3u);
    }
}

// A face whose loop does not close throws while the cache is built: the body keeps no cache,
// neither a new one nor the one it had.
TEST(BodyTriangulationTest, FaceThatThrowsLeavesNoCache) {
    const Body b = combPrism();
    Recorder first;
    b.triangulate(&first, eTriStrips, true);
    ASSERT_NE(b.triangleCache(), nullptr);
    // The second face in the list.
    Face* broken = b.faceList()->next();
    Edge* const second = broken->edgeLoop()->next();
    Edge* const third = second->next();
    // Pointing the second edge at itself keeps the loop from ever returning to its start.
    second->setNext(second);
    // eTrianglesAndQuads cannot use the strips cache built above, so the first request rebuilds;
    // after it fails no cache remains, and the other requests must build one too.
    for (TriangulationType type : {eTrianglesAndQuads, eTriStripsPerSurface, eTriangles}) {
        Recorder r;
        EXPECT_THROW(b.triangulate(&r, type, true), ErrorCode);
        EXPECT_EQ(b.triangleCache(), nullptr);
    }
    // Restores the link, after which the body triangulates fully again.
    second->setNext(third);
    Recorder r;
    b.triangulate(&r, eTriangles, true);
    EXPECT_EQ(static_cast<int>(r.polygons.size()), b.triangleCount());
}

TEST(BodyTriangulationTest, EmptyBodyGivesNothing) {
    const Body b;
    for (TriangulationType type :
         {eTriangles, eTrianglesAndQuads, eTriStrips, eTriStripsPerSurface}) {
        Recorder r;
        // Every type, with caching, yields neither polygons nor strips.
        b.triangulate(&r, type, true);
        EXPECT_TRUE(r.polygons.empty());
        EXPECT_TRUE(r.strips.empty());
    }
}

}  // namespace
}  // namespace Facetron
