/*
 * Reads a DXF profile into a ProfilePolygon. The path is checked with stat, opened and passed to
 * the library's DXF reader, whose returned arrays are then moved into the polygon's owning
 * vectors. Each failure checked for becomes a ProfileFileError that carries only a message.
 */
#include "tools/facetron/ProfilePolygon.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Facetron;

namespace FacetronTool {

void ProfilePolygon::add(const Point3d& point, std::unique_ptr<PolygonVertexData> record) {
    points.push_back(point);
    // data keeps one entry per point, null where no record was given, so it stays parallel to
    // points; only the non-null records are owned.
    data.push_back(record.get());
    if (record) {
        records.push_back(std::move(record));
    }
}

ProfilePolygon readDxfProfile(const std::string& path, int approx) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        throw ProfileFileError{std::strerror(errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        throw ProfileFileError{"not a regular file"};
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        throw ProfileFileError{std::strerror(errno)};
    }
    Point3d* points = nullptr;
    PolygonVertexData** data = nullptr;
    int count = 0;
    ProfilePolygon profile;
    try {
        dxfPolylineToAugmentedPolygon(file.get(), approx, points, data, count, profile.normal);
    } catch (ErrorCode code) {
        throw ProfileFileError{errorString(code)};
    }
    // The reader hands over new arrays and records; they are taken over one by one.
    const std::unique_ptr<Point3d[]> ownPoints(points);
    // Freeing this array frees only the pointer slots; each record itself is handed to add below.
    const std::unique_ptr<PolygonVertexData*[]> ownData(data);
    for (int i = 0; i < count; ++i) {
        profile.add(points[i], std::unique_ptr<PolygonVertexData>(data[i]));
    }
    return profile;
}

}  // namespace FacetronTool
