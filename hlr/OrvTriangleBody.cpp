// A sheet body from triangles.

#include "hlr/OrvHiddenLineBase.h"

// For each index triple, builds a closed three-point wire, covers it with a face and joins it to
// the first surviving triangle by stitching, or by combining if stitching fails. A triple with an
// out-of-range index, or one whose kernel call fails, is skipped. Leftover indices are ignored:
// with 7 indices, triples start at 0 and 3 and index 6 is dropped. Null comes back when no
// triangle survives.
BODY* createBodyFromTriangles(const TsArray<TsGePoint3d>& points, const TsArray<int>& indices) {
    if (indices.length() < 1) {
        return nullptr;
    }
    BODY* result = nullptr;
    for (int i = 0; i + 2 < indices.length(); i += 3) {
        position corners[3];
        bool usable = true;
        for (int j = 0; j < 3; ++j) {
            const int index = indices[i + j];
            usable = usable && index >= 0 && index < points.length();
            if (usable) {
                corners[j] = toKernel(points[index]);
            }
        }
        if (!usable) {
            continue;
        }
        const curve* straight[3] = {nullptr, nullptr, nullptr};
        BODY* triangle = nullptr;
        if (!api_build_wire(true, 3, corners, straight, triangle).ok()) {
            continue;
        }
        ENTITY_LIST faces;
        if (!api_cover_wires(triangle, nullptr, faces).ok()) {
            api_del_entity(triangle);
            continue;
        }
        if (result == nullptr) {
            result = triangle;
        } else if (!api_stitch(triangle, result).ok() && !api_combine_body(triangle, result).ok()) {
            // A triangle that can be neither stitched nor combined is deleted and left out of the
            // result.
            api_del_entity(triangle);
        }
    }
    return result;
}
