/*
 * Tests the byte stream a body is saved to and the body restored from it. The helpers build bodies
 * and walk their lists and loops, and they read little-endian fields out of the saved bytes. The
 * tests use a map of record offsets to find each record in those bytes. One set of cases
 * round-trips many kinds of body through expectRoundTrip. The other tests pin down the header, the
 * record layout, which flag bits are kept or dropped, the turn of each loop on restore, and the
 * bodies that save refuses before it writes anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"
#include "tests/modeler/topology/SavedStreamTestSupport.h"
#include "tests/modeler/topology/TopologyTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

// Reads eight bytes at offset as a little-endian double, whatever the host order. For example, the
// bytes 00 00 00 00 00 00 F0 3F give 1.0. The at() call throws rather than reading past the end.
double getDouble(const Bytes& b, std::size_t offset) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) {
        u |= static_cast<std::uint64_t>(b.at(offset + i)) << (8 * i);
    }
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// Collects a null-terminated list by following next(), keeping the list's own order.
template <class T>
std::vector<T*> listOf(T* head) {
    std::vector<T*> out;
    for (T* x = head; x != nullptr; x = x->next()) {
        out.push_back(x);
    }
    return out;
}

// Walks the circular edge loop of a face from its head back to the head. The face must have at
// least one edge, since the head is dereferenced at once.
std::vector<Edge*> loopOf(const Face* f) {
    std::vector<Edge*> out;
    Edge* e = f->edgeLoop();
    do {
        out.push_back(e);
        e = e->next();
    } while (e != f->edgeLoop());
    return out;
}

// Edges are counted as half-edges, two per geometric edge, so the count is halved. For the unit
// box this gives 8 - 24/2 + 6 = 2.
int eulerCharacteristic(const Body& b) {
    return b.vertexCount() - b.edgeCount() / 2 + b.faceCount();
}

Body unitBox() {
    return Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
}

// A box whose faces and edges carry unspecified surfaces and curves, colours, attributes and
// flags, and whose vertices carry normals, so that every field of every record is exercised.
Body decoratedBox() {
    // Faces take s1, s2 and no surface in turn (i % 3). Colours start at -1 for the first face,
    // and each attribute holds the pointer value 0x1000 + i, so every face record is distinct.
    Body b = Body::box(Point3d(-1, 2, 0.5), Vector3d(2, 1, 3));
    auto* s1 = new UnspecifiedSurface(&b);
    auto* s2 = new UnspecifiedSurface(&b);
    auto* c1 = new UnspecifiedCurve(&b);
    int i = 0;
    for (Face* f : listOf(b.faceList())) {
        f->setSurface(i % 3 == 0 ? s1 : (i % 3 == 1 ? s2 : nullptr));
        f->setColor(static_cast<Color>(i - 1));
        f->setAttrib(reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1000 + i)));
        f->setFlagOn(kFaceConvexFlag);
        ++i;
    }
    // The head edges of the first two faces share c1, so one curve is referenced from two records.
    Edge* e = b.faceList()->edgeLoop();
    e->setCurve(c1, true);
    e->setColor(static_cast<Color>(-1), true);
    b.faceList()->next()->edgeLoop()->setCurve(c1, true);
    b.setFlagOn(kBodyNegatedFlag | kBodyDisplayOption2Flag);
    // Normals of both surfaces at the first vertex, in a chosen order.
    Vertex* v = b.vertexList();
    auto* d1 = new VertexSurfaceData();
    d1->setSurface(s2);
    d1->setNormal(Vector3d(0, 0, 1));
    auto* d2 = new VertexSurfaceData();
    d2->setSurface(s1);
    d2->setNormal(Vector3d(0.6, 0.8, 0));
    d1->setNext(d2);
    v->setVertexSurfaceDataList(d1);
    return b;
}

// Saves the body, restores the stream and checks what must survive: a sound body with the same
// counts and Euler characteristic, the same volume, and a stream that differs from the first
// only by the documented turn of every loop.
void expectRoundTrip(const Body& original) {
    // Taken before saving so that both restored bodies are checked against the original's value.
    const int euler = eulerCharacteristic(original);
    const Bytes saved = saveToBytes(original);
    const StreamMap map = mapStream(saved);
    // Every later offset lookup relies on the map, so a bad stream stops the case here.
    ASSERT_TRUE(map.ok) << map.problem;
    EXPECT_EQ(map.vertices, original.vertexCount());
    EXPECT_EQ(map.edges, original.edgeCount());
    EXPECT_EQ(map.faces, original.faceCount());
    EXPECT_EQ(map.surfaces, original.surfaceCount());
    EXPECT_EQ(map.curves, original.curveCount());

    const Body restored = restoreFromBytes(saved);
    EXPECT_EQ(checkBody(restored, euler), "");
    EXPECT_EQ(restored.vertexCount(), original.vertexCount());
    EXPECT_EQ(restored.edgeCount(), original.edgeCount());
    EXPECT_EQ(restored.faceCount(), original.faceCount());
    EXPECT_EQ(restored.surfaceCount(), original.surfaceCount());
    EXPECT_EQ(restored.curveCount(), original.curveCount());
    // Whether the body is known to be sound (with fitted planes, without lone vertices) is never
    // saved: a file is outside input.
    EXPECT_EQ(restored.flags(),
              original.flags() & ~(kBodyIntervalValidFlag | kBodyKnownSoundMark |
                                   kBodyFittedPlanesMark | kBodyNoLoneVertexMark));
    // Mass properties add up face by face, so the loop turn may only touch the last bits.
    double a0, v0, a1, v1;
    Point3d c0, m0, p0, c1, m1, p1;
    original.massProperties(a0, v0, c0, m0, p0);
    restored.massProperties(a1, v1, c1, m1, p1);
    // The tolerance grows with the magnitudes involved. For a unit box, v0 = 1 and a0 = 6, giving
    // 8e-12.
    const double scale = 1e-12 * (std::fabs(v0) + a0 + 1.0);
    EXPECT_NEAR(a1, a0, scale);
    EXPECT_NEAR(v1, v0, scale);
    for (const auto& pair :
         {std::make_pair(c0, c1), std::make_pair(m0, m1), std::make_pair(p0, p1)}) {
        const double tol = 1e-12 * (std::fabs(pair.first.x) + std::fabs(pair.first.y) +
                                    std::fabs(pair.first.z) + 1.0);
        EXPECT_NEAR(pair.second.x, pair.first.x, tol);
        EXPECT_NEAR(pair.second.y, pair.first.y, tol);
        EXPECT_NEAR(pair.second.z, pair.first.z, tol);
    }

    // Saving the restored body must give exactly the first stream with each loop turned, and
    // nothing else may differ byte for byte.
    const Bytes again = saveToBytes(restored);
    EXPECT_TRUE(again == withLoopsTurned(saved, map));
    // Restoring the second stream gives the same body once more.
    const Body twice = restoreFromBytes(again);
    EXPECT_EQ(checkBody(twice, euler), "");
    // The same relation must hold for a second round trip, so the turn is applied once per restore
    // and does not drift.
    EXPECT_TRUE(saveToBytes(twice) == withLoopsTurned(again, mapStream(again)));
}

// Pairs a trace label with a factory, so each case builds a fresh body inside its own
// SCOPED_TRACE.
struct RoundTripCase {
    const char* name;
    std::function<Body()> make;
};

std::vector<RoundTripCase> roundTripCases() {
    // Captured by value in the lambdas below, so each factory keeps its own copy after this
    // function returns.
    const Line3d axis(Point3d(1, -2, 0.5), Vector3d(0.3, 0.4, 2));
    return {
        {"box", unitBox},
        {"tetrahedron",
         [] {
             return Body::tetrahedron(Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 3, 0),
                                      Point3d(0.5, 0.5, 4));
         }},
        {"decoratedBox", decoratedBox},
        {"negatedBox", [] { return -unitBox(); }},
        {"sphere", [] { return Body::sphere(Point3d(1, 2, 3), 2.5, 8); }},
        {"cylinder", [axis] { return Body::cylinder(axis, 1.5, 12); }},
        {"obliqueCylinder", [axis] { return Body::cylinder(axis, Vector3d(0.2, 0.1, 1), 1.5, 6); }},
        {"cone", [axis] { return Body::cone(axis, 2.0, 0.0, 8); }},
        {"frustum", [axis] { return Body::cone(axis, 2.0, 1.0, 8); }},
        {"pipe", [axis] { return Body::pipe(axis, 2.0, 1.0, 8); }},
        {"pipeConic", [axis] { return Body::pipeConic(axis, 2.0, 1.0, 3.0, 2.5, 6); }},
        {"torus", [axis] { return Body::torus(axis, 3.0, 1.0, 8, 6); }},
        {"reducingElbow",
         [] {
             return Body::reducingElbow(Point3d(0, 0, 0), Point3d(4, 0, 0), Point3d(0, 4, 0), 1.0,
                                        0.5, 8, 6);
         }},
        {"convexHull",
         [] {
             const Point3d p[] = {{0, 0, 0}, {3, 0, 0},   {0, 3, 0}, {0, 0, 3},
                                  {2, 2, 2}, {1, 1, 0.2}, {-1, 1, 1}};
             return Body::convexHull(p, 7);
         }},
        {"boxWithCylindricalHole",
         [] {
             Body box = Body::box(Point3d(-2, -2, 0), Vector3d(4, 4, 2));
             // The boolean operators produce bodies with more faces and loops than the primitives,
             // and these are round-tripped as well.
             return box - Body::cylinder(Line3d(Point3d(0.1, 0.2, -1), Vector3d(0, 0, 4)), 1.0, 8);
         }},
        {"unionOfBoxes",
         [] {
             Body a = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
             return a + Body::box(Point3d(1, 1, 1), Vector3d(2, 2, 2));
         }},
        {"sphereCutByBox",
         [] {
             Body s = Body::sphere(Point3d(0, 0, 0), 2.0, 8);
             return s * Body::box(Point3d(-1, -1, -3), Vector3d(4, 4, 4));
         }},
        {"cylinderWithNormals",
         [axis] {
             Body b = Body::cylinder(axis, 1.5, 6);
             // These cases add per-vertex normals, which the plain primitives lack.
             b.evaluateVertexSurfaceData();
             return b;
         }},
        {"torusWithNormals",
         [axis] {
             Body b = Body::torus(axis, 3.0, 1.0, 6, 4);
             b.evaluateVertexSurfaceData();
             return b;
         }},
    };
}

TEST(BodySaveTest, RoundTripsEveryKindOfBody) {
    for (const RoundTripCase& c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        expectRoundTrip(c.make());
    }
}

TEST(BodySaveTest, EmptyBodyIsMagicVersionAndSixZeroWords) {
    const Bytes b = saveToBytes(Body());
    // The magic text is followed by the int 1000 in little-endian order (E8 03 00 00), and the
    // rest of the header is zero.
    Bytes expected = {'F', 'a', 'c', 'e', 't', 'r', 'o', 'n', 0xE8, 0x03, 0, 0};
    expected.resize(kHeaderSize, 0);
    EXPECT_TRUE(b == expected);
    const Body r = restoreFromBytes(b);
    // Restoring a header-only stream gives an empty body with no lists.
    EXPECT_TRUE(r.isNull());
    EXPECT_EQ(r.vertexCount(), 0);
    EXPECT_EQ(r.surfaceList(), nullptr);
    EXPECT_EQ(r.curveList(), nullptr);
}

TEST(BodySaveTest, CubeStreamHoldsEveryRecordInListOrder) {
    const Body cube = unitBox();
    const Bytes b = saveToBytes(cube);
    const StreamMap m = mapStream(b);
    ASSERT_TRUE(m.ok) << m.problem;
    EXPECT_EQ(m.vertices, 8);
    EXPECT_EQ(m.edges, 24);
    EXPECT_EQ(m.faces, 6);
    EXPECT_EQ(m.surfaces, 0);
    EXPECT_EQ(m.curves, 0);
    // Each vertex record takes 25 bytes: three doubles and one byte. Edge and face records take 16
    // bytes each. The cube gives kHeaderSize + 200 + 384 + 96.
    EXPECT_EQ(b.size(), kHeaderSize + 8 * 25 + 24 * 16 + 6 * 16);

    const std::vector<Vertex*> vertices = listOf(cube.vertexList());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::size_t at = m.vertexRecords[i];
        const Point3d& p = vertices[i]->point();
        EXPECT_EQ(getDouble(b, at), p.x);
        EXPECT_EQ(getDouble(b, at + 8), p.y);
        EXPECT_EQ(getDouble(b, at + 16), p.z);
        // The byte after the coordinates is zero for vertices that carry no surface data.
        EXPECT_EQ(b[at + 24], 0);
    }
    const std::vector<Face*> faces = listOf(cube.faceList());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const std::vector<Edge*> loop = loopOf(faces[f]);
        ASSERT_EQ(m.loops[f].size(), loop.size());
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const std::size_t at = m.loops[f][i];
            const auto flags = static_cast<std::uint32_t>(getInt32(b, at));
            // The top bit is set only on the last record of each loop. The other bits are the
            // edge's own flags.
            EXPECT_EQ(flags, loop[i]->flags() | (i + 1 == loop.size() ? 0x80000000u : 0u));
            // Vertices are written as indices in vertex-list order, which is checked against the
            // actual vertex pointer.
            const std::size_t vi = static_cast<std::size_t>(getInt32(b, at + 4));
            ASSERT_LT(vi, vertices.size());
            EXPECT_EQ(vertices[vi], loop[i]->vertex());
            // With no curve, -1 is written, and the edge's colour follows.
            EXPECT_EQ(getInt32(b, at + 8), -1);
            EXPECT_EQ(getInt32(b, at + 12), loop[i]->color());
        }
        const std::size_t at = m.faceRecords[f];
        EXPECT_EQ(static_cast<std::uint32_t>(getInt32(b, at)), faces[f]->flags());
        // A face record holds its flags, -1 for no surface, its colour, and an attribute that is
        // zero on the plain box.
        EXPECT_EQ(getInt32(b, at + 4), -1);
        EXPECT_EQ(getInt32(b, at + 8), faces[f]->color());
        EXPECT_EQ(getInt32(b, at + 12), 0);
    }
}

TEST(BodySaveTest, FieldsAreLittleEndianWhateverTheHost) {
    Body b = Body::box(Point3d(1, 0, 0), Vector3d(1, 1, 1));
    // Four distinct bytes let the test see their order in the stream.
    b.faceList()->setColor(static_cast<Color>(0x01020304));
    const Bytes s = saveToBytes(b);
    const StreamMap m = mapStream(s);
    ASSERT_TRUE(m.ok);
    // The int 1000 and the double 1.0 spelled out byte by byte.
    EXPECT_EQ(s[8], 0xE8);
    EXPECT_EQ(s[9], 0x03);
    EXPECT_EQ(s[10], 0x00);
    EXPECT_EQ(s[11], 0x00);
    const unsigned char one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    bool found = false;
    // The box spans x from 1 to 2, so at least one vertex record starts with the double 1.0.
    for (std::size_t v : m.vertexRecords) {
        found = found || std::memcmp(s.data() + v, one, 8) == 0;
    }
    EXPECT_TRUE(found);
    // The colour is the third 32-bit field of a face record, so it sits 8 bytes in.
    const std::size_t colour = m.faceRecords[0] + 8;
    EXPECT_EQ(s[colour], 0x04);
    EXPECT_EQ(s[colour + 1], 0x03);
    EXPECT_EQ(s[colour + 2], 0x02);
    EXPECT_EQ(s[colour + 3], 0x01);
}

TEST(BodySaveTest, RestoredLoopsStartAtTheEdgeLastInTheSavedLoop) {
    const Body cube = unitBox();
    const Body r = restoreFromBytes(saveToBytes(cube));
    const std::vector<Face*> a = listOf(cube.faceList());
    const std::vector<Face*> b = listOf(r.faceList());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t f = 0; f < a.size(); ++f) {
        const std::vector<Edge*> la = loopOf(a[f]);
        const std::vector<Edge*> lb = loopOf(b[f]);
        ASSERT_EQ(la.size(), lb.size());
        for (std::size_t i = 0; i < la.size(); ++i) {
            // Restored position i matches saved position i - 1, wrapping around. For a four-edge
            // loop, lb[0] pairs with la[3], and lb[1] pairs with la[0].
            const Edge* saved = la[(i + la.size() - 1) % la.size()];
            EXPECT_TRUE(same(lb[i]->vertex()->point(), saved->vertex()->point()));
        }
        // The marker read with the last record stays on it.
        EXPECT_TRUE(lb[0]->isFlagOn(kEdgeLastInLoopFlag));
        for (std::size_t i = 1; i < lb.size(); ++i) {
            EXPECT_TRUE(lb[i]->isFlagOff(kEdgeLastInLoopFlag));
        }
    }
    for (Face* f : b) {
        for (Edge* e : loopOf(f)) {
            // Scratch state used while linking partners on restore must be left cleared: manifold
            // edges, tag 0 and no vertex link.
            EXPECT_TRUE(e->isManifold());
            EXPECT_EQ(e->tag(), 0);
            EXPECT_EQ(e->vertex()->link(), nullptr);
        }
    }
}

TEST(BodySaveTest, LastInLoopMarkerIsWrittenFromTheLoopNotFromTheFlags) {
    Body cube = unitBox();
    Edge* head = cube.faceList()->edgeLoop();
    // Moving the flag from the tail to the head must not change the written marker, which comes
    // from each edge's place in the loop.
    head->setFlagOn(kEdgeLastInLoopFlag);
    head->prev()->setFlagOff(kEdgeLastInLoopFlag);
    const Bytes b = saveToBytes(cube);
    const StreamMap m = mapStream(b);
    ASSERT_TRUE(m.ok) << m.problem;
    EXPECT_EQ(m.loops[0].size(), 4u);
    // The head is written first, so its record must lack the top bit even though its flag is now
    // on.
    EXPECT_EQ(static_cast<std::uint32_t>(getInt32(b, m.loops[0][0])) & 0x80000000u, 0u);
}

TEST(BodySaveTest, CacheBitsAreNeitherWrittenNorRestored) {
    Body cube = unitBox();
    // Computing the interval sets kBodyIntervalValidFlag, and the stream must not carry it.
    cube.interval();
    ASSERT_TRUE(cube.isFlagOn(kBodyIntervalValidFlag));
    cube.faceList()->setFlagOn(kFaceFrontFacingFlag);
    const Bytes b = saveToBytes(cube);
    // The body flags are read from offset 32 of the header.
    EXPECT_EQ(static_cast<std::uint32_t>(getInt32(b, 32)) & kBodyIntervalValidFlag, 0u);
    const StreamMap m = mapStream(b);
    EXPECT_EQ(static_cast<std::uint32_t>(getInt32(b, m.faceRecords[0])) & kFaceFrontFacingFlag, 0u);

    // A stream that has them anyway does not make the restored body claim caches it lacks.
    Bytes forged = b;
    // Forges the cache bits into the body and face flag words to show that restore clears them
    // rather than trusting the stream.
    putInt32(forged, 32, getInt32(b, 32) | static_cast<std::int32_t>(kBodyIntervalValidFlag));
    putInt32(forged, m.faceRecords[0],
             getInt32(b, m.faceRecords[0]) | static_cast<std::int32_t>(kFaceFrontFacingFlag));
    const Body r = restoreFromBytes(forged);
    EXPECT_TRUE(r.isFlagOff(kBodyIntervalValidFlag));
    EXPECT_TRUE(r.faceList()->isFlagOff(kFaceFrontFacingFlag));
    // Restore does not build the face's projected interval either, so the cleared bit matches the
    // data.
    EXPECT_EQ(r.faceList()->projInterval(), nullptr);
}

TEST(BodySaveTest, SurfacesCurvesColoursAndAttributesComeBackWhereTheyWere) {
    const Body original = decoratedBox();
    const Body r = restoreFromBytes(saveToBytes(original));
    // Compares surfaces by their position in each body's list. Null gives -1, and a pointer that
    // is not in the list gives -2, so it can never match a real index.
    const auto surfaceIndex = [](const Body& b, const Surface* s) {
        int i = 0;
        for (const Surface* x = b.surfaceList(); x != nullptr; x = x->next(), ++i) {
            if (x == s) {
                return i;
            }
        }
        return s == nullptr ? -1 : -2;
    };
    const auto curveIndex = [](const Body& b, const Curve* c) {
        int i = 0;
        for (const Curve* x = b.curveList(); x != nullptr; x = x->next(), ++i) {
            if (x == c) {
                return i;
            }
        }
        return c == nullptr ? -1 : -2;
    };
    const std::vector<Face*> a = listOf(original.faceList());
    const std::vector<Face*> b = listOf(r.faceList());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t f = 0; f < a.size(); ++f) {
        EXPECT_EQ(surfaceIndex(r, b[f]->surface()), surfaceIndex(original, a[f]->surface()));
        EXPECT_EQ(b[f]->color(), a[f]->color());
        EXPECT_EQ(b[f]->attrib(), a[f]->attrib());
        EXPECT_EQ(b[f]->flags(), a[f]->flags());
        const std::vector<Edge*> la = loopOf(a[f]);
        const std::vector<Edge*> lb = loopOf(b[f]);
        for (std::size_t i = 0; i < la.size(); ++i) {
            // Edges are compared across the loop turn, the same way as in the loop-order test.
            const Edge* saved = la[(i + la.size() - 1) % la.size()];
            EXPECT_EQ(curveIndex(r, lb[i]->curve()), curveIndex(original, saved->curve()));
            EXPECT_EQ(lb[i]->color(), saved->color());
        }
    }
    const VertexSurfaceData* d = r.vertexList()->vertexSurfaceDataList();
    const VertexSurfaceData* o = original.vertexList()->vertexSurfaceDataList();
    // The normals chain must come back with the same length and order: the loop fails if the
    // restored chain is shorter, and the final check fails if it is longer.
    for (; o != nullptr; o = o->next(), d = d->next()) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(surfaceIndex(r, d->surface()), surfaceIndex(original, o->surface()));
        EXPECT_TRUE(same(d->normal(), o->normal()));
        // Flags on restored vertex surface data start at zero.
        EXPECT_EQ(d->flags(), 0u);
    }
    EXPECT_EQ(d, nullptr);
}

TEST(BodySaveTest, OnlyTheLowThirtyTwoBitsOfTheAttributeTravel) {
    // Only a pointer wider than 32 bits can show the truncation.
    if (sizeof(void*) < 8) {
        GTEST_SKIP() << "pointers hold no more than 32 bits here";
    }
    Body cube = unitBox();
    cube.faceList()->setAttrib(
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x12345678) << 8 | 0xAB));
    const Body r = restoreFromBytes(saveToBytes(cube));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.faceList()->attrib()), 0x345678ABu);
}

TEST(BodySaveTest, CylinderKeepsItsSurfaceParametersAndCircles) {
    const Body cyl = Body::cylinder(Line3d(Point3d(0, 0, 1), Vector3d(0, 0, 2)), 1.25, 8);
    const Body r = restoreFromBytes(saveToBytes(cyl));
    ASSERT_EQ(r.surfaceCount(), cyl.surfaceCount());
    ASSERT_EQ(r.curveCount(), cyl.curveCount());
    const Surface* s = r.surfaceList();
    // Surfaces must come back in the same list order and with the same types.
    for (const Surface* o = cyl.surfaceList(); o != nullptr; o = o->next(), s = s->next()) {
        EXPECT_EQ(s->type(), o->type());
    }
    const Curve* c = r.curveList();
    for (const Curve* o = cyl.curveList(); o != nullptr; o = o->next(), c = c->next()) {
        // Checked before the static_casts below, which rely on the curve being a circle.
        ASSERT_EQ(c->type(), Curve::kCircle);
        const auto* a = static_cast<const CircleCurve*>(o);
        const auto* b = static_cast<const CircleCurve*>(c);
        EXPECT_EQ(b->radius(), a->radius());
        EXPECT_EQ(b->approx(), a->approx());
        EXPECT_TRUE(same(b->origin(), a->origin()));
    }
    int facesOnSurface = 0;
    for (const Face* f = r.faceList(); f != nullptr; f = f->next()) {
        facesOnSurface += f->surface() != nullptr ? 1 : 0;
    }
    // All eight side faces of the eight-sided cylinder must reference a surface after restore.
    EXPECT_EQ(facesOnSurface, 8);
}

TEST(BodySaveTest, NullCallbackIsRefused) {
    EXPECT_EQ(
        [] {
            try {
                // The lambda returns eOk if nothing is thrown, so a missing throw fails the
                // comparison instead of ending the test.
                unitBox().save(static_cast<SaveRestoreCallback*>(nullptr));
            } catch (ErrorCode c) {
                return c;
            }
            return eOk;
        }(),
        eCallbackObjectPointerIsNull);
}

// Bodies that could be written but not read back are refused before a byte is written. Each
// case spoils a box and returns how to undo what the body must not free.
TEST(BodySaveTest, UnrestorableBodiesAreRefusedBeforeWriting) {
    // These are static because the body must not own them. Each undo below detaches them again
    // before the body is destroyed.
    static Vertex strayVertex(Point3d(9, 9, 9));
    static UnspecifiedSurface straySurface;
    static UnspecifiedCurve strayCurve;
    using Undo = std::function<void()>;
    struct Case {
        const char* name;
        std::function<Undo(Body&)> spoil;
    };
    const std::vector<Case> cases = {
        {"face without edges",
         [](Body& b) {
             // A face with an empty edge loop.
             new Face(&b);
             return Undo([] {});
         }},
        {"vertex outside the list",
         [](Body& b) {
             Edge* e = b.faceList()->edgeLoop();
             Vertex* v = e->vertex();
             // The edge now points at a vertex that is not in the body's vertex list, so it has no
             // index to write.
             e->setVertex(&strayVertex);
             return Undo([e, v] { e->setVertex(v); });
         }},
        {"surface outside the list",
         [](Body& b) {
             Face* f = b.faceList();
             f->setSurface(&straySurface);
             return Undo([f] { f->setSurface(nullptr); });
         }},
        {"curve outside the list",
         [](Body& b) {
             Edge* e = b.faceList()->edgeLoop();
             e->setCurve(&strayCurve, false);
             return Undo([e] { e->setCurve(nullptr, false); });
         }},
        {"normal of a surface outside the list",
         [](Body& b) {
             auto* d = new VertexSurfaceData();
             d->setSurface(&straySurface);
             b.vertexList()->setVertexSurfaceDataList(d);
             return Undo([] {});
         }},
        {"more surfaces than faces",
         [](Body& b) {
             // Seven new surfaces on the six-face box.
             for (int i = 0; i < 7; ++i) {
                 new UnspecifiedSurface(&b);
             }
             return Undo([] {});
         }},
        {"vertices without faces",
         [](Body& b) {
             // Starts the body over, then adds a vertex that no face uses.
             b.init(true);
             new Vertex(Point3d(0, 0, 0), &b);
             return Undo([] {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b = unitBox();
        const Undo undo = c.spoil(b);
        ByteStream s;
        ErrorCode code = eOk;
        try {
            b.save(&s);
        } catch (ErrorCode e) {
            code = e;
        }
        // Undo runs whether or not save threw, so the stray objects are detached before the body
        // goes out of scope.
        undo();
        EXPECT_EQ(code, eBadInput);
        // The refusal must come before any byte reaches the stream.
        EXPECT_TRUE(s.bytes.empty());
    }
}

TEST(BodySaveTest, NormalsWithoutSurfaceAreLeftOut) {
    Body cube = unitBox();
    auto* d = new VertexSurfaceData();
    d->setNormal(Vector3d(1, 0, 0));
    cube.vertexList()->setVertexSurfaceDataList(d);
    const Bytes b = saveToBytes(cube);
    // The record size stays at that of a plain cube, so a normal without a surface adds nothing
    // and does not come back on restore.
    EXPECT_EQ(b.size(), kHeaderSize + 8 * 25 + 24 * 16 + 6 * 16);
    EXPECT_EQ(restoreFromBytes(b).vertexList()->vertexSurfaceDataList(), nullptr);
}

}  // namespace
}  // namespace Facetron
