// Writes the seed corpus of restore_fuzzer into the directory given: valid streams of assorted
// bodies, in the current layout and in the older ones.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"

using namespace Facetron;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Serialises the body through a ByteStream and returns the bytes written.
Bytes saved(const Body& b) {
    ByteStream s;
    b.save(&s);
    return s.bytes;
}

// Reads four bytes at the offset as a little-endian signed integer; E8 03 00 00 gives 232 + 3 ×
// 256 = 1000.
std::int32_t int32At(const Bytes& b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

// The same body in the older records (points without normals, faces without attribute), for
// a body that has no normals: either behind the magic with the given version or, with version
// 999 and noMagic, in the layout without magic.
Bytes olderLayout(const Bytes& current, std::int32_t version, bool noMagic) {
    // Counts of the three record runs that follow the 36-byte header, read from offsets 12, 16 and
    // 20 of the current stream.
    const std::int32_t v = int32At(current, 12);
    const std::int32_t e = int32At(current, 16);
    const std::int32_t f = int32At(current, 20);
    Bytes out;
    // Without magic, the first 12 header bytes are dropped, so 24 are copied and the 4-byte prefix
    // below makes a 28-byte header.
    const std::size_t headerStart = noMagic ? 12 : 0;
    out.insert(out.end(), current.begin() + headerStart, current.begin() + 36);
    if (!noMagic) {
        // Overwrites bytes 8 to 11 of the copied header with the version, low byte first.
        for (int i = 0; i < 4; ++i) {
            out[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(version) >> (8 * i));
        }
    } else {
        // The older layout starts with the int 1000 instead of magic and version.
        const Bytes first = {0xE8, 0x03, 0x00, 0x00};
        out.insert(out.begin(), first.begin(), first.end());
    }
    std::size_t at = 36;
    // Each record of the first run shrinks from 25 bytes to 24 by dropping its last byte; with 8
    // such records, 200 bytes are read and 192 written.
    for (int i = 0; i < v; ++i, at += 25) {
        out.insert(out.end(), current.begin() + at, current.begin() + at + 24);
    }
    // Records of the second run, 16 bytes each, are copied unchanged.
    out.insert(out.end(), current.begin() + at, current.begin() + at + 16 * e);
    at += 16 * e;
    // Records of the third run shrink from 16 bytes to 12, dropping their last four.
    for (int i = 0; i < f; ++i, at += 16) {
        out.insert(out.end(), current.begin() + at, current.begin() + at + 12);
    }
    // Everything after the three runs is copied as it stands.
    out.insert(out.end(), current.begin() + at, current.end());
    return out;
}

// Fills in what a plain box leaves unset, so its stream carries a surface, a curve, a face
// attribute and a colour.
Body decoratedBox() {
    Body b = Body::box(Point3d(-1, 2, 0.5), Vector3d(2, 1, 3));
    auto* s = new UnspecifiedSurface(&b);
    auto* c = new UnspecifiedCurve(&b);
    b.faceList()->setSurface(s);
    b.faceList()->setAttrib(reinterpret_cast<void*>(std::uintptr_t{0x1234}));
    b.faceList()->edgeLoop()->setCurve(c, true);
    b.faceList()->next()->setColor(static_cast<Color>(-1), true, true);
    return b;
}

}  // namespace

// Exits with 2 on wrong usage, 1 if a seed cannot be built or written, 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const Line3d axis(Point3d(0, 0, 0), Vector3d(0, 0, 2));
    std::vector<std::pair<std::string, Bytes>> seeds;
    // An ErrorCode from any body stops the program before a single file is written.
    try {
        const Bytes cube = saved(Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)));
        seeds.emplace_back("empty", saved(Body()));
        seeds.emplace_back("cube", cube);
        // Both older layouts are made from the plain cube, which olderLayout needs because it has
        // no normals.
        seeds.emplace_back("cube-999", olderLayout(cube, 999, true));
        seeds.emplace_back("cube-v1", olderLayout(cube, 1, false));
        seeds.emplace_back("tetrahedron",
                           saved(Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0),
                                                   Point3d(0, 1, 0), Point3d(0, 0, 1))));
        seeds.emplace_back("decorated-box", saved(decoratedBox()));
        seeds.emplace_back("cylinder", saved(Body::cylinder(axis, 1.0, 6)));
        Body withNormals = Body::cylinder(axis, 1.0, 4);
        // Evaluated before saving, so this seed's stream differs from the plain cylinder seed's.
        withNormals.evaluateVertexSurfaceData();
        seeds.emplace_back("cylinder-normals", saved(withNormals));
        seeds.emplace_back("cone", saved(Body::cone(axis, 1.0, 0.0, 4)));
        seeds.emplace_back("sphere", saved(Body::sphere(Point3d(0, 0, 0), 1.0, 4)));
        Body torus = Body::torus(axis, 2.0, 0.5, 4, 4);
        torus.evaluateVertexSurfaceData();
        seeds.emplace_back("torus-normals", saved(torus));
        seeds.emplace_back("pipe", saved(Body::pipe(axis, 2.0, 1.0, 4)));
        Body block = Body::box(Point3d(-2, -2, 0.5), Vector3d(4, 4, 1));
        // Results of Body's - and * operators, so the corpus also holds bodies made by those
        // operations.
        seeds.emplace_back("box-minus-cylinder", saved(block - Body::cylinder(axis, 1.0, 6)));
        Body ball = Body::sphere(Point3d(0, 0, 0), 1.5, 6);
        seeds.emplace_back("sphere-and-box",
                           saved(ball * Body::box(Point3d(-1, -1, -1), Vector3d(3, 3, 3))));
    } catch (ErrorCode c) {
        std::fprintf(stderr, "building the seeds failed with code %d\n", static_cast<int>(c));
        return 1;
    }
    // Each seed goes to a file named after it in the given directory, replacing any file of that
    // name. Writing stops at the first failure, and files already written stay.
    for (const auto& [name, bytes] : seeds) {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(f);
    }
    return 0;
}
