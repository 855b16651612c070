/*
 * Checks that Body::restore reads valid streams, refuses altered, cut-short and recorded ones with
 * the expected ErrorCode, and frees everything it built either way. Replacement global new and
 * delete count live heap blocks and requested bytes, and liveBlocks and allocatedBytes add the
 * entities held in the entity pool. restoreOutcome takes both readings around one restore. Valid
 * streams come from saving a cube or a cylinder, mapStream gives their record offsets so single
 * fields can be overwritten, and StreamBuilder and streamOf write streams by hand where no saved
 * body fits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EntityPool.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/SavedStreamTestSupport.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/TestData.h"

// Counts what the program holds on the heap, so that a failed restore can be shown to leave
// nothing behind also where no leak checker runs. Every form that pairs with the plain delete is
// replaced, so that blocks never cross between these and a sanitizer's own versions; the
// aligned forms are left alone and pair among themselves.
namespace {
// Blocks held from the replaced allocation functions: raised on each successful allocation and
// lowered on each free, atomic so that concurrent allocations keep it exact.
std::atomic<long> gLiveBlocks{0};
// A running total of bytes asked for; frees never lower it, so a difference measures what a call
// requested, not what it kept.
std::atomic<unsigned long long> gAllocatedBytes{0};

void* countedAllocation(std::size_t size) noexcept {
    // malloc(0) may return null, so at least one byte is asked for and a zero-size new still
    // succeeds, while the total records 0 bytes for it.
    void* p = std::malloc(size != 0 ? size : 1);
    if (p != nullptr) {
        ++gLiveBlocks;
        gAllocatedBytes += size;
    }
    return p;
}

// GCC, inlining, cannot see that the blocks freed here come from the malloc above.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// A null pointer is neither counted nor freed, since deleting null is allowed and allocated
// nothing.
void countedFree(void* p) noexcept {
    if (p != nullptr) {
        --gLiveBlocks;
        std::free(p);
    }
}

// Edges, faces and vertices live in slots of the entity pool, whose blocks come from malloc and
// are kept: each entity held in a slot counts as a block of its own, and its size as asked for.
long liveBlocks() {
    // Adds the pool's entity count so that an entity left in a slot shows as a live block,
    // although its memory stays with the pool.
    return gLiveBlocks + static_cast<long>(Facetron::pooledEntityCount());
}
unsigned long long allocatedBytes() {
    return gAllocatedBytes + Facetron::pooledEntityBytes();
}
}  // namespace

// The throwing form turns a null from malloc into std::bad_alloc, while the nothrow forms return
// the null.
void* operator new(std::size_t size) {
    void* p = countedAllocation(size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
// The sized forms ignore the size because free needs none.
void operator delete(void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    countedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    countedFree(p);
}

namespace Facetron {
namespace {

// What a restore of the bytes did: the code thrown (eOk for none), whether it left any heap
// block behind once the result was gone, and how many bytes it asked for.
struct Outcome {
    ErrorCode code = eOk;
    long leftBlocks = 0;
    unsigned long long allocatedBytes = 0;
};

Outcome restoreOutcome(const Bytes& bytes) {
    ByteStream stream(bytes);
    Outcome o;
    // The readings are taken after the stream is built, so the stream's own storage is not
    // counted.
    const long blocks = liveBlocks();
    const unsigned long long allocated = allocatedBytes();
    try {
        // The body lives only inside the try block, so it is destroyed before the second readings,
        // and any block still live was left by restore or by the destructor.
        const Body b = Body::restore(&stream);
    } catch (ErrorCode c) {
        o.code = c;
    }
    o.leftBlocks = liveBlocks() - blocks;
    o.allocatedBytes = allocatedBytes() - allocated;
    return o;
}

void expectRefused(const Bytes& bytes, ErrorCode code) {
    const Outcome o = restoreOutcome(bytes);
    EXPECT_EQ(o.code, code);
    // Only the block count must return to zero; the requested bytes are not checked here.
    EXPECT_EQ(o.leftBlocks, 0);
}

Bytes cubeStream() {
    return saveToBytes(Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)));
}

// A cylinder with normals at its vertices, so that every kind of record is in the stream.
Bytes cylinderStream() {
    Body b = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 4);
    b.evaluateVertexSurfaceData();
    return saveToBytes(b);
}

// Builds streams record by record for the cases a body cannot be saved into.
struct StreamBuilder {
    Bytes b;
    // Writes low byte first: 0x80000000 becomes 00 00 00 80.
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f64(double d) {
        std::uint64_t u;
        // memcpy copies the double's bit pattern into an integer, which is then written low byte
        // first like the ints.
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i) {
            b.push_back(static_cast<unsigned char>(u >> (8 * i)));
        }
    }
    void header(int v, int e, int f) {
        // The eight magic characters, then version 1000, the three counts, and zero for the ints
        // at offsets 24, 28 and 32, the first two being the surface and curve counts.
        b.insert(b.end(), {'F', 'a', 'c', 'e', 't', 'r', 'o', 'n'});
        for (const int n : {1000, v, e, f, 0, 0, 0}) {
            i32(n);
        }
    }
};

// A stream of the points and of faces given as loops of point indexes, without surfaces and
// curves.
Bytes streamOf(const std::vector<Point3d>& points, const std::vector<std::vector<int>>& loops) {
    // The edge count is the sum of the loop lengths, e.g. 3 + 3 = 6 for two triangles.
    int edges = 0;
    for (const auto& l : loops) {
        edges += static_cast<int>(l.size());
    }
    StreamBuilder s;
    s.header(static_cast<int>(points.size()), edges, static_cast<int>(loops.size()));
    for (const Point3d& p : points) {
        s.f64(p.x);
        s.f64(p.y);
        s.f64(p.z);
        // A zero byte after each point ends its list of normals, so none are written.
        s.b.push_back(0);
    }
    for (const auto& l : loops) {
        for (std::size_t i = 0; i < l.size(); ++i) {
            // The top bit of the flags marks the last edge of a loop; then come the start vertex
            // index, -1 for no curve, and an int 1.
            s.u32(i + 1 == l.size() ? 0x80000000u : 0u);
            s.i32(l[i]);
            s.i32(-1);
            s.i32(1);
        }
    }
    for (std::size_t i = 0; i < loops.size(); ++i) {
        // Each face record holds a zero, -1 for no surface, a 1 and a trailing zero.
        s.u32(0);
        s.i32(-1);
        s.i32(1);
        s.u32(0);
    }
    return s.b;
}

TEST(BodyRestoreTest, NullCallbackIsRefused) {
    ErrorCode code = eOk;
    try {
        // The cast selects the overload that takes a callback, here a null one.
        Body::restore(static_cast<SaveRestoreCallback*>(nullptr));
    } catch (ErrorCode c) {
        code = c;
    }
    EXPECT_EQ(code, eCallbackObjectPointerIsNull);
}

TEST(BodyRestoreTest, ValidStreamsLeaveOnlyTheBodyWhichFreesEverything) {
    for (const Bytes& b : {cubeStream(), cylinderStream()}) {
        const Outcome o = restoreOutcome(b);
        EXPECT_EQ(o.code, eOk);
        // Even a successful restore must leave nothing once restoreOutcome has destroyed its body.
        EXPECT_EQ(o.leftBlocks, 0);
    }
}

// Each case changes one field of a valid cube stream.
TEST(BodyRestoreTest, MalformedCubeStreamsThrowTheirCode) {
    const Bytes cube = cubeStream();
    const StreamMap m = mapStream(cube);
    ASSERT_TRUE(m.ok) << m.problem;
    // loops holds, face by face, the offsets of the edge records: here the first edge, the last
    // edge of the first face and the last edge overall.
    const std::size_t edge0 = m.loops[0][0];
    const std::size_t lastEdgeOfFirstFace = m.loops[0].back();
    const std::size_t lastEdge = m.loops.back().back();
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        ErrorCode code;
    };
    // Returns a change that writes v at byte offset at, e.g. put(12, 0) sets the vertex count to
    // zero.
    const auto put = [](std::size_t at, std::int32_t v) {
        return [at, v](Bytes& b) { putInt32(b, at, v); };
    };
    // Clears only the loop-end bit of an edge's flags, so the loop no longer ends at that edge.
    const auto flagsOff = [](std::size_t at) {
        return [at](Bytes& b) {
            putInt32(b, at,
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(getInt32(b, at)) &
                                               ~0x80000000u));
        };
    };
    // The cube has 8 vertices, 24 edges and 6 faces. An edge count of 17 is below 3 × 6 = 18, and
    // a face count of 9 exceeds 24 / 3 = 8. Seven surfaces outnumber the 6 faces, 25 curves
    // outnumber the 24 edges, and vertex index 8 is one past the last. Versions below 1 get the
    // same code as those above 1000.
    const std::vector<Case> cases = {
        {"magic, last byte", [](Bytes& b) { b[7] = 'N'; }, eIncorrectFile},
        {"magic, fifth byte", [](Bytes& b) { b[4] = 'T'; }, eIncorrectFile},
        {"magic, first byte", [](Bytes& b) { b[0] = 'f'; }, eIncorrectFile},
        {"version 0", put(8, 0), eFileIsNewerThanCurrentVersionOfModeler},
        {"version -1", put(8, -1), eFileIsNewerThanCurrentVersionOfModeler},
        {"version 1001", put(8, 1001), eFileIsNewerThanCurrentVersionOfModeler},
        {"version max", put(8, INT_MAX), eFileIsNewerThanCurrentVersionOfModeler},
        {"version min", put(8, INT_MIN), eFileIsNewerThanCurrentVersionOfModeler},
        {"vertex count -1", put(12, -1), eBadDataRestored},
        {"vertex count 10^7", put(12, 10000000), eBadDataRestored},
        {"vertex count 0", put(12, 0), eBadDataRestored},
        {"edge count -1", put(16, -1), eBadDataRestored},
        {"edge count 10^7", put(16, 10000000), eBadDataRestored},
        {"edge count 0", put(16, 0), eBadDataRestored},
        {"edge count below three a face", put(16, 17), eBadDataRestored},
        {"edge count one short", put(16, 23), eBadDataRestored},
        {"edge count one over", put(16, 25), eBadDataRestored},
        {"face count -1", put(20, -1), eBadDataRestored},
        {"face count 10^7", put(20, 10000000), eBadDataRestored},
        {"face count 0", put(20, 0), eBadDataRestored},
        {"face count above a third of the edges", put(20, 9), eBadDataRestored},
        {"surface count -1", put(24, -1), eBadDataRestored},
        {"surface count 10^7", put(24, 10000000), eBadDataRestored},
        {"surfaces outnumber faces", put(24, 7), eBadDataRestored},
        {"curve count -1", put(28, -1), eBadDataRestored},
        {"curve count 10^7", put(28, 10000000), eBadDataRestored},
        {"curves outnumber edges", put(28, 25), eBadDataRestored},
        {"a surface announced but missing", put(24, 1), eFileReadError},
        {"a curve announced but missing", put(28, 1), eFileReadError},
        {"vertex index V", put(edge0 + 4, 8), eBadDataRestored},
        {"vertex index -1", put(edge0 + 4, -1), eBadDataRestored},
        {"vertex index max", put(edge0 + 4, INT_MAX), eBadDataRestored},
        {"curve index 0 of none", put(edge0 + 8, 0), eBadDataRestored},
        {"curve index -2", put(edge0 + 8, -2), eBadDataRestored},
        {"surface index 0 of none", put(m.faceRecords[2] + 4, 0), eBadDataRestored},
        {"surface index -2", put(m.faceRecords[2] + 4, -2), eBadDataRestored},
        {"surface index min", put(m.faceRecords[5] + 4, INT_MIN), eBadDataRestored},
        {"vertex record marker 2", [&m](Bytes& b) { b[m.vertexRecords[3] + 24] = 2; },
         eBadDataRestored},
        {"first loop without end marker", flagsOff(lastEdgeOfFirstFace), eBadDataRestored},
        {"last loop without end marker", flagsOff(lastEdge), eBadDataRestored},
        {"loop ended early",
         [edge0](Bytes& b) { putInt32(b, edge0, static_cast<std::int32_t>(0x80000000u)); },
         eBadDataRestored},
        {"empty stream", [](Bytes& b) { b.clear(); }, eFileReadError},
        {"older layout not starting with 1000",
         [](Bytes& b) { b.erase(b.begin(), b.begin() + 12); }, eIncorrectFile},
    };
    // Each case starts from a fresh copy of the valid stream, so changes never add up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = cube;
        c.change(b);
        expectRefused(b, c.code);
    }
}

TEST(BodyRestoreTest, MalformedSurfaceCurveAndNormalRecordsThrowTheirCode) {
    const Bytes cyl = cylinderStream();
    const StreamMap m = mapStream(cyl);
    ASSERT_TRUE(m.ok) << m.problem;
    // Each kind of record must be found, or the cases below would write at offsets that do not
    // exist.
    ASSERT_FALSE(m.surfaceRecords.empty());
    ASSERT_FALSE(m.curveRecords.empty());
    ASSERT_FALSE(m.vertexDataRecords.empty());
    struct Case {
        const char* name;
        std::size_t at;
        std::int32_t value;
        ErrorCode code;
    };
    // m.surfaces and m.curves are the counts, so those cases write an index one past the last. -1
    // is refused as a normal's surface.
    const std::vector<Case> cases = {
        {"surface type 5", m.surfaceRecords[0], 5, eBadDataRestored},
        {"surface type -1", m.surfaceRecords[0], -1, eBadDataRestored},
        {"surface type min", m.surfaceRecords[0], INT_MIN, eBadDataRestored},
        {"curve type 2", m.curveRecords.back(), 2, eBadDataRestored},
        {"curve type -1", m.curveRecords[0], -1, eBadDataRestored},
        {"curve type max", m.curveRecords[0], INT_MAX, eBadDataRestored},
        {"normal's surface -1", m.vertexDataRecords[0] + 24, -1, eBadDataRestored},
        {"normal's surface S", m.vertexDataRecords.back() + 24, m.surfaces, eBadDataRestored},
        {"face surface S", m.faceRecords.back() + 4, m.surfaces, eBadDataRestored},
        {"edge curve C", m.loops.back().back() + 8, m.curves, eBadDataRestored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = cyl;
        putInt32(b, c.at, c.value);
        expectRefused(b, c.code);
    }
}

TEST(BodyRestoreTest, EveryTruncationThrowsTheCallbacksCodeAndLeavesNothing) {
    for (const Bytes& whole : {cubeStream(), cylinderStream()}) {
        // Every length from zero to one byte short is tried, so each read the reader makes meets
        // the end of the data once.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            const Outcome o = restoreOutcome(Bytes(whole.begin(), whole.begin() + n));
            // ASSERT ends the test at the first failing length instead of repeating the failure
            // for every later one.
            ASSERT_EQ(o.code, eFileReadError);
            ASSERT_EQ(o.leftBlocks, 0);
        }
    }
}

// An error the callback throws itself comes through unchanged.
TEST(BodyRestoreTest, CallbackErrorsArePassedOn) {
    // Hands reads to a ByteStream until one starts at byte 300 or beyond, then throws
    // eFileOpenError instead of reading.
    class Failing final : public SaveRestoreCallback {
    public:
        explicit Failing(Bytes b) : inner_(std::move(b)) {}
        void saveBytes(const void*, int) override {}
        void restoreBytes(void* data, int size) override {
            if (inner_.position >= 300) {
                throw eFileOpenError;
            }
            inner_.restoreBytes(data, size);
        }

    private:
        ByteStream inner_;
    };
    Failing cb(cubeStream());
    const long blocks = liveBlocks();
    ErrorCode code = eOk;
    try {
        Body::restore(&cb);
    } catch (ErrorCode c) {
        code = c;
    }
    EXPECT_EQ(code, eFileOpenError);
    // Only blocks taken during the restore count, since the callback and its copy of the stream
    // already exist when the first reading is taken.
    EXPECT_EQ(liveBlocks() - blocks, 0);
}

// Counts near the limit are accepted, but nothing is allocated for records that never come.
TEST(BodyRestoreTest, HugeCountsInAShortStreamCostNoMemory) {
    StreamBuilder s;
    // 9999999 is one below the 10^7 refused above, and 3333333 faces × 3 = 9999999 edges, so the
    // counts pass; the stream ends after the header, so the first record read fails.
    s.header(9999999, 9999999, 3333333);
    const Outcome o = restoreOutcome(s.b);
    EXPECT_EQ(o.code, eFileReadError);
    EXPECT_EQ(o.leftBlocks, 0);
    // Staying under 64 KiB shows that nothing is sized from the announced counts before the
    // records arrive.
    EXPECT_LT(o.allocatedBytes, 64u * 1024u);
}

TEST(BodyRestoreTest, OlderLayoutsAreRead) {
    const Body original = Body::box(Point3d(1, 2, 3), Vector3d(1, 2, 3));
    const Bytes current = saveToBytes(original);
    const StreamMap m = mapStream(current);
    ASSERT_TRUE(m.ok);
    // Points without the normals' end marker, faces without attribute.
    Bytes records;
    // The first 24 bytes of a vertex record are its three doubles, without the marker byte.
    for (std::size_t v : m.vertexRecords) {
        records.insert(records.end(), current.begin() + v, current.begin() + v + 24);
    }
    // Takes all edge records at once, from the first edge to the first face record, which relies
    // on the edge records lying together between the vertex and face records.
    records.insert(records.end(), current.begin() + m.loops[0][0],
                   current.begin() + m.faceRecords[0]);
    for (std::size_t f : m.faceRecords) {
        records.insert(records.end(), current.begin() + f, current.begin() + f + 12);
    }
    // Bytes 12 to 36 are the six ints that follow magic and version.
    const Bytes counts(current.begin() + 12, current.begin() + 36);

    const auto expectBox = [&original](const Bytes& stream) {
        const Body r = restoreFromBytes(stream);
        EXPECT_EQ(checkBody(r), "");
        EXPECT_EQ(r.vertexCount(), 8);
        EXPECT_EQ(r.faceCount(), 6);
        EXPECT_DOUBLE_EQ(r.volume(), original.volume());
        for (const Face* f = r.faceList(); f != nullptr; f = f->next()) {
            EXPECT_EQ(f->attrib(), nullptr);
        }
    };
    // No magic: the int 1000 stands for magic and version.
    Bytes noMagic = {0xE8, 0x03, 0, 0};
    noMagic.insert(noMagic.end(), counts.begin(), counts.end());
    noMagic.insert(noMagic.end(), records.begin(), records.end());
    {
        SCOPED_TRACE("without magic");
        expectBox(noMagic);
    }
    // Versions 1 to 999 after the magic select the older record layout.
    for (const std::int32_t version : {1, 500, 999}) {
        SCOPED_TRACE(version);
        Bytes withMagic(current.begin(), current.begin() + 12);
        putInt32(withMagic, 8, version);
        withMagic.insert(withMagic.end(), counts.begin(), counts.end());
        withMagic.insert(withMagic.end(), records.begin(), records.end());
        expectBox(withMagic);
    }
    // The older records read as current ones run out.
    Bytes misread(current.begin(), current.begin() + 36);
    misread.insert(misread.end(), records.begin(), records.end());
    const Outcome o = restoreOutcome(misread);
    EXPECT_NE(o.code, eOk);
    EXPECT_EQ(o.leftBlocks, 0);
}

TEST(BodyRestoreTest, PartnersAreFoundRunningBackOrTheSameWay) {
    const std::vector<Point3d> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    {
        SCOPED_TRACE("a lamina: each edge with its reverse");
        // Faces 0-1-2 and 0-2-1 wind opposite ways, so each edge's partner runs from its end back
        // to its start.
        const Body b = restoreFromBytes(streamOf(p, {{0, 1, 2}, {0, 2, 1}}));
        BodyCheckOptions open;
        open.closed = false;
        EXPECT_EQ(checkBody(b, open), "");
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            const Edge* e = f->edgeLoop();
            do {
                ASSERT_TRUE(e->isManifold());
                EXPECT_EQ(e->partner()->vertex(), e->next()->vertex());
                EXPECT_EQ(e->partner()->next()->vertex(), e->vertex());
                e = e->next();
            } while (e != f->edgeLoop());
        }
    }
    {
        SCOPED_TRACE("two faces wound the same way share their edges in the same direction");
        // The same winding twice gives partners that start at the same vertex and belong to the
        // other face.
        const Body b = restoreFromBytes(streamOf(p, {{0, 1, 2}, {0, 1, 2}}));
        const Face* f = b.faceList();
        const Edge* e = f->edgeLoop();
        do {
            ASSERT_TRUE(e->isManifold());
            EXPECT_EQ(e->partner()->vertex(), e->vertex());
            EXPECT_EQ(e->partner()->face(), f->next());
            e = e->next();
        } while (e != f->edgeLoop());
    }
    {
        SCOPED_TRACE("a single face keeps free edges");
        const Body b = restoreFromBytes(streamOf(p, {{0, 1, 2, 3}}));
        const Edge* e = b.faceList()->edgeLoop();
        do {
            // An edge with no match is its own partner.
            EXPECT_EQ(e->partner(), e);
            e = e->next();
        } while (e != b.faceList()->edgeLoop());
    }
    {
        SCOPED_TRACE("a tetrahedron");
        // The faces are wound so the volume comes out as +1/6.
        const Body b = restoreFromBytes(streamOf(p, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}));
        EXPECT_EQ(checkBody(b), "");
        EXPECT_NEAR(b.volume(), 1.0 / 6.0, 1e-15);
    }
    {
        SCOPED_TRACE("three faces on one segment make one ring of three");
        const Body b = restoreFromBytes(streamOf(p, {{0, 1, 2}, {1, 0, 3}, {0, 1, 3}}));
        const Edge* e = b.faceList()->edgeLoop()->next();  // the first record: 0 -> 1
        ASSERT_EQ(e->vertex(), b.vertexList());
        int members = 1;
        // Counts the ring by following partner; members < 10 stops a ring that never comes back to
        // e.
        for (const Edge* g = e->partner(); g != e && members < 10; g = g->partner()) {
            ++members;
        }
        EXPECT_EQ(members, 3);
    }
}

// Inputs that once broke the reader (found by the restore fuzzer) must now give a body or an
// error, and leave nothing behind either way.
TEST(BodyRestoreTest, RecordedInputsAreHandled) {
    // Only .bin files are read, and the directory must hold at least one.
    const std::filesystem::path dir = testDataPath("restore");
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".bin") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const Outcome o = restoreOutcome(bytes);
        EXPECT_EQ(o.leftBlocks, 0);
        if (o.code == eOk) {
            // An input that restores is restored again to check that its body can be saved.
            const Body b = restoreFromBytes(bytes);
            EXPECT_FALSE(saveToBytes(b).empty());
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace Facetron
