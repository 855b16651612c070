// Feeds arbitrary bytes to the DXF polyline reader as a file. Any input must either give a
// polygon or throw an ErrorCode, without crash, leak, undefined behaviour or hang. A polygon
// that was read must be as the reader promises: at least two finite points, a unit normal,
// bulge records only where the bulge is not zero.
//
// A run, from the repository root after building in build/fuzz (see CMakeLists.txt):
//   mkdir -p /tmp/dxf-corpus
//   build/fuzz/fuzz/dxf_polyline_fuzzer /tmp/dxf-corpus fuzz/corpus/dxf_polyline
//       -max_total_time=1800 -rss_limit_mb=2048 -timeout=10 -artifact_prefix=/tmp/dxf-
// Inputs it reports become cases of tests/modeler/construction/DxfPolylineReaderTest.cpp.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "modeler/construction/DxfPolylineReader.h"
#include "modeler/geometry/ErrorCode.h"

using namespace Facetron;

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "dxf_polyline_fuzzer: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) {
        return 0;  // fmemopen refuses an empty buffer
    }
    FILE* const file = fmemopen(const_cast<std::uint8_t*>(bytes), size, "rb");
    require(file != nullptr, "fmemopen failed");
    Point3d* points = nullptr;
    PolygonVertexData** data = nullptr;
    int count = 0;
    Vector3d normal;
    try {
        dxfPolylineToAugmentedPolygon(file, 8, points, data, count, normal);
    } catch (ErrorCode) {
        require(points == nullptr && data == nullptr && count == 0, "outputs kept after error");
        std::fclose(file);
        return 0;
    }
    std::fclose(file);
    require(count >= 2 && points != nullptr && data != nullptr, "too few points");
    require(std::fabs(normal.length() - 1.0) <= 1e-9, "normal not of unit length");
    for (int k = 0; k < count; ++k) {
        require(
            std::isfinite(points[k].x) && std::isfinite(points[k].y) && std::isfinite(points[k].z),
            "point not finite");
        require(data[k] == nullptr || data[k]->bulge != 0.0, "record of zero bulge");
        delete data[k];
    }
    delete[] points;
    delete[] data;
    return 0;
}
