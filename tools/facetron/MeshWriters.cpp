/*
 * Writes a body's triangles as binary STL, ASCII STL, OBJ or DXF. writeMesh asks the modeler to
 * triangulate the body into a TriangleCollector, which turns fans and strips into triangles of
 * vertex pointers. One of the writers then streams those triangles into an AtomicFile, and nothing
 * reaches the target path until commit. DXF goes a different way: the stream is closed and the
 * modeler's own writer fills the temporary file by name. The triangles are still collected for
 * DXF, so the triangle count is returned for every format.
 */
#include "tools/facetron/MeshWriters.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/facetron/AtomicFile.h"
#include "tools/facetron/ToolError.h"

using namespace Facetron;

namespace FacetronTool {

namespace {

// Collects the triangles as corner vertices; the modeler numbers the vertices (their tags) by
// their place in the body's vertex list before it hands out triangles.
class TriangleCollector : public OutputTriangleCallback {
public:
    // The pointers refer to the body's own vertices, so they stay valid only while the body is
    // alive and unchanged.
    struct Triangle {
        const Vertex* corner[3];
    };
    std::vector<Triangle> triangles;

    // A polygon of count corners becomes a fan around its first vertex. For count 4 that gives
    // (0,1,2) and (0,2,3); a count below 3 adds nothing.
    void outputTriangle(Edge* const* edges, int count) override {
        for (int i = 1; i + 1 < count; ++i) {
            triangles.push_back({{edges[0]->vertex(), edges[i]->vertex(), edges[i + 1]->vertex()}});
        }
    }
    // Each run of three consecutive vertices is one triangle, and every other triangle swaps its
    // first two corners so that all of them keep the same winding. flag picks the parity that is
    // kept as given: with flag true, k=0 gives (a,b,c) and k=1 gives (b,a,c); with flag false it
    // is the other way round.
    void outputTriStrip(Edge* const* edges, int count, bool flag) override {
        for (int k = 0; k + 2 < count; ++k) {
            const bool forward = (k % 2 == 0) == flag;
            const Vertex* a = edges[k]->vertex();
            const Vertex* b = edges[k + 1]->vertex();
            const Vertex* c = edges[k + 2]->vertex();
            triangles.push_back(forward ? Triangle{{a, b, c}} : Triangle{{b, a, c}});
        }
    }
};

// The cross product of the two edges from the first corner, divided by its length. A degenerate
// triangle has length zero and gets the null normal, which is written as 0 0 0.
Vector3d unitNormal(const TriangleCollector::Triangle& t) {
    const Point3d& a = t.corner[0]->point();
    const Vector3d n = (t.corner[1]->point() - a) * (t.corner[2]->point() - a);
    const double length = n.length();
    return length > 0 ? n / length : Vector3d::kNull;
}

// The bytes are written explicitly low to high, so the file is the same on any host byte order.
void putFloat(std::FILE* f, double value) {
    // STL stores little-endian IEEE single precision.
    const float v = static_cast<float>(value);
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    std::fwrite(bytes, 1, 4, f);
}

void putTriple(std::FILE* f, double x, double y, double z) {
    putFloat(f, x);
    putFloat(f, y);
    putFloat(f, z);
}

void writeStlBinary(std::FILE* f, const std::vector<TriangleCollector::Triangle>& triangles) {
    // Zero-padded to the fixed 80 bytes. The text does not begin with "solid", which some readers
    // take as the mark of an ASCII STL.
    char header[80] = {};
    std::snprintf(header, sizeof header, "Facetron binary STL");
    std::fwrite(header, 1, sizeof header, f);
    const std::uint32_t n = static_cast<std::uint32_t>(triangles.size());
    const unsigned char count[4] = {
        static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
        static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    std::fwrite(count, 1, 4, f);
    // Each record is 50 bytes: 12 for the normal, 36 for the three corners and 2 for the attribute
    // count.
    for (const auto& t : triangles) {
        const Vector3d n = unitNormal(t);
        putTriple(f, n.x, n.y, n.z);
        for (const Vertex* v : t.corner) {
            const Point3d& p = v->point();
            putTriple(f, p.x, p.y, p.z);
        }
        const unsigned char attribute[2] = {0, 0};
        std::fwrite(attribute, 1, 2, f);
    }
}

void writeStlAscii(std::FILE* f, const std::vector<TriangleCollector::Triangle>& triangles) {
    std::fprintf(f, "solid facetron\n");
    for (const auto& t : triangles) {
        const Vector3d n = unitNormal(t);
        // Nine significant digits round-trip a float normal, and seventeen round-trip the double
        // coordinates.
        std::fprintf(f, "  facet normal %.9g %.9g %.9g\n    outer loop\n", n.x, n.y, n.z);
        for (const Vertex* v : t.corner) {
            const Point3d& p = v->point();
            std::fprintf(f, "      vertex %.17g %.17g %.17g\n", p.x, p.y, p.z);
        }
        std::fprintf(f, "    endloop\n  endfacet\n");
    }
    std::fprintf(f, "endsolid facetron\n");
}

void writeObj(std::FILE* f, const Body& body,
              const std::vector<TriangleCollector::Triangle>& triangles) {
    // OBJ face indices are one-based in the order of the "v" lines. The tag plus one therefore
    // matches only because every vertex is written in list order, including vertices no triangle
    // uses.
    std::fprintf(f, "# Facetron mesh: %d vertices, %zu triangles\n", body.vertexCount(),
                 triangles.size());
    for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        const Point3d& p = v->point();
        std::fprintf(f, "v %.17g %.17g %.17g\n", p.x, p.y, p.z);
    }
    for (const auto& t : triangles) {
        std::fprintf(f, "f %ld %ld %ld\n", static_cast<long>(t.corner[0]->tag()) + 1,
                     static_cast<long>(t.corner[1]->tag()) + 1,
                     static_cast<long>(t.corner[2]->tag()) + 1);
    }
}

}  // namespace

int writeMesh(const Body& body, const std::string& path, MeshFormat format) {
    TriangleCollector collector;
    try {
        // Triangulation runs before the output file is opened, so a modeler failure leaves nothing
        // on disk.
        body.triangulate(&collector, eTriangles, false);
    } catch (ErrorCode code) {
        throw ToolError("triangulating the body failed: " + std::string(errorString(code)));
    }
    AtomicFile out(path);
    switch (format) {
        case MeshFormat::kStlBinary:
            writeStlBinary(out.file(), collector.triangles);
            break;
        case MeshFormat::kStlAscii:
            writeStlAscii(out.file(), collector.triangles);
            break;
        case MeshFormat::kObj:
            writeObj(out.file(), body, collector.triangles);
            break;
        case MeshFormat::kDxf:
            // The modeler's writer opens the file by name: the temporary one, which keeps the
            // .dxf extension so that the writer adds none.
            out.closeStream();
            try {
                body.triangulateDxf(out.temporaryPath().c_str(), eTriangles, false);
            } catch (ErrorCode code) {
                throw ToolError("writing " + path + " failed: " + errorString(code));
            }
            break;
    }
    out.commit();
    // For DXF this is the count from the collector's triangulation, not from the modeler's writer.
    return static_cast<int>(collector.triangles.size());
}

}  // namespace FacetronTool
