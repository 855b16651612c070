#ifndef FACETRON_TOOLS_FACETRON_PROFILEPOLYGON_H
#define FACETRON_TOOLS_FACETRON_PROFILEPOLYGON_H

#include <facetron/Facetron.h>

#include <memory>
#include <string>
#include <vector>

namespace FacetronTool {

// An augmented polygon that owns its records: points, a parallel list of record pointers (null
// for a plain corner) and the normal (null: the best-fit plane's), in the form the library's
// sweeps and face constructor take. The records are written to by the construction they serve,
// so one ProfilePolygon serves one construction.
struct ProfilePolygon {
    std::vector<Facetron::Point3d> points;
    std::vector<std::unique_ptr<Facetron::PolygonVertexData>> records;
    std::vector<Facetron::PolygonVertexData*> data;
    Facetron::Vector3d normal = Facetron::Vector3d::kNull;

    // Appends a corner; record may be null.
    void add(const Facetron::Point3d& point, std::unique_ptr<Facetron::PolygonVertexData> record);
    int count() const { return static_cast<int>(points.size()); }
};

// Why a profile file could not be read: the problem alone, without the file's name.
struct ProfileFileError {
    std::string message;
};

// The first closed POLYLINE of the DXF file at path, its bulge arcs made of approx facets per
// circle. Only regular files are opened: a device or a pipe could keep the reader waiting for
// ever. Throws ProfileFileError for a file that cannot be opened and for the reader's error
// code (by name).
ProfilePolygon readDxfProfile(const std::string& path, int approx);

}  // namespace FacetronTool

#endif
