/*
 * Gathers the drawing's entities in an anonymous scratch file through the base DXF callback, while
 * the two output overrides widen a 2D extent with every point and with each arc's bounding square.
 * close() must come last: it takes the scratch file back from the base, writes HEADER, TABLES and
 * the copied entities to name_ plus ".part", and renames that to name_ only when every step
 * succeeded. The extent feeds both the header extents and the linetype scale.
 */
#include "modeler/display/DxfDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "modeler/geometry/ErrorCode.h"

namespace Facetron {

namespace {

// The name is only checked for null here; the entities go to an anonymous std::tmpfile, which the
// C library deletes once it is closed.
std::FILE* scratchFile(const char* name) {
    if (name == nullptr) {
        throw eFileNameIsNull;
    }
    std::FILE* f = std::tmpfile();
    if (f == nullptr) {
        throw eFilePointerIsNull;
    }
    return f;
}

std::string dxfName(const char* name) {
    // The buffer holds the name's length plus five more characters for appendDxfExtension to write
    // into, and the result is read back up to its terminator.
    std::vector<char> out(std::string(name).size() + 5);
    appendDxfExtension(name, out.data());
    return std::string(out.data());
}

}  // namespace

DxfDrawing::DxfDrawing(const char* name)
    : OutputToDxfFileCallback(scratchFile(name), true), name_(dxfName(name)) {}

// Without close() the scratch file is still held by the base, so it is closed here and its
// entities are lost; after close() releaseFile yields null and nothing is done.
DxfDrawing::~DxfDrawing() {
    if (std::FILE* f = releaseFile()) {
        std::fclose(f);
    }
}

void DxfDrawing::outputPolyline(Edge* const* edges, const Point3d* points, const double* bulges,
                                int count, bool closed, bool visible) {
    OutputToDxfFileCallback::outputPolyline(edges, points, bulges, count, closed, visible);
    for (int i = 0; i < count; ++i) {
        // Only x and y count toward the extent, since the drawing is written flat with z = 0 in
        // the header.
        extent_ += Point2d(points[i].x, points[i].y);
    }
}

void DxfDrawing::outputArc(Edge* edge, const Point3d& center, double radius, double startAngle,
                           double endAngle, bool visible) {
    OutputToDxfFileCallback::outputArc(edge, center, radius, startAngle, endAngle, visible);
    // The whole circle's square is added whatever the start and end angles, so an arc can widen
    // the extent beyond the part it really sweeps.
    extent_ += Point2d(center.x - radius, center.y - radius);
    extent_ += Point2d(center.x + radius, center.y + radius);
}

void DxfDrawing::close() {
    // Taking the file from the base makes a second close() return at once instead of writing the
    // drawing twice.
    std::FILE* const entities = releaseFile();
    if (entities == nullptr) {
        return;
    }
    const std::string partName = name_ + ".part";
    std::FILE* const out = std::fopen(partName.c_str(), "w");
    if (out == nullptr) {
        std::fclose(entities);
        throw eFilePointerIsNull;
    }
    bool failed = false;
    try {
        const DxfGroupWriter w(out);
        // With no entities the extents are written as the origin and the size is taken as 1,
        // giving a linetype scale of 0.01.
        const bool empty = extent_.isNull();
        const Point2d lo = empty ? Point2d(0.0, 0.0) : extent_.lower;
        const Point2d hi = empty ? Point2d(0.0, 0.0) : extent_.upper;
        // The larger side of the extent; for a 200 by 50 drawing this is 200 and $LTSCALE becomes
        // 2. The 1e-9 floor keeps the scale positive when all points coincide.
        const double size = empty ? 1.0 : std::max({hi.x - lo.x, hi.y - lo.y, 1e-9});
        w.g(999, "This file was produced by Facetron facetted solid modeler");
        w.g(0, "SECTION");
        w.g(2, "HEADER");
        w.g(9, "$ACADVER");
        w.g(1, "AC1009");
        // Millimetres, metric.
        w.g(9, "$INSUNITS");
        w.g(70, 4);
        w.g(9, "$MEASUREMENT");
        w.g(70, 1);
        w.g(9, "$EXTMIN");
        w.g(10, Point3d(lo.x, lo.y, 0.0));
        w.g(9, "$EXTMAX");
        w.g(10, Point3d(hi.x, hi.y, 0.0));
        // Dashes of about one hundredth of the drawing's size.
        w.g(9, "$LTSCALE");
        w.g(40, size / 100.0);
        w.g(0, "ENDSEC");
        w.g(0, "SECTION");
        w.g(2, "TABLES");
        w.g(0, "TABLE");
        w.g(2, "LTYPE");
        w.g(70, 2);
        w.g(0, "LTYPE");
        w.g(2, "CONTINUOUS");
        w.g(70, 0);
        w.g(3, "Solid line");
        w.g(72, 65);
        w.g(73, 0);
        w.g(40, 0.0);
        w.g(0, "LTYPE");
        w.g(2, "HIDDEN");
        w.g(70, 0);
        w.g(3, "Hidden __ __ __ __");
        w.g(72, 65);
        w.g(73, 2);
        w.g(40, 1.5);
        w.g(49, 1.0);
        w.g(49, -0.5);
        w.g(0, "ENDTAB");
        w.g(0, "TABLE");
        w.g(2, "LAYER");
        w.g(70, 3);
        const struct {
            const char* name;
            int color;
            const char* linetype;
        } layers[] = {{"0", 7, "CONTINUOUS"},
                      {"FACETRON_VISIBLE", 7, "CONTINUOUS"},
                      {"FACETRON_HIDDEN", 8, "HIDDEN"}};
        for (const auto& l : layers) {
            w.g(0, "LAYER");
            w.g(2, l.name);
            w.g(70, 0);
            w.g(62, l.color);
            w.g(6, l.linetype);
        }
        w.g(0, "ENDTAB");
        w.g(0, "ENDSEC");
        w.g(0, "SECTION");
        w.g(2, "ENTITIES");
        // The entities were written from the start of the scratch file, so it is rewound before
        // being copied verbatim between the ENTITIES section's opening and closing groups.
        std::rewind(entities);
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, entities)) > 0) {
            if (std::fwrite(buffer, 1, n, out) != n) {
                throw eFileWriteError;
            }
        }
        if (std::ferror(entities) != 0) {
            throw eFileWriteError;
        }
        w.g(0, "ENDSEC");
        w.g(0, "EOF");
    } catch (...) {
        failed = true;
    }
    std::fclose(entities);
    // Buffered data can fail only at flush or close, so each result is folded into failed rather
    // than trusted from the writes alone.
    failed = std::fflush(out) != 0 || std::ferror(out) != 0 || failed;
    failed = std::fclose(out) != 0 || failed;
    // On any failure the partial file is removed, so name_ is either left untouched or replaced by
    // a complete drawing.
    if (failed || std::rename(partName.c_str(), name_.c_str()) != 0) {
        std::remove(partName.c_str());
        throw eFileWriteError;
    }
}

}  // namespace Facetron
