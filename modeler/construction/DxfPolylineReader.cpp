/*
 * Finds the first POLYLINE in the ENTITIES section of a DXF file and turns it into an augmented
 * polygon. GroupReader reads the file as group-code and value pairs, and its endOfFile field is
 * switched before each stage so that running out of file reports the stage that failed. The header
 * sets the elevation, the closed flag and the extrusion. The vertices are then collected until
 * SEQEND and mapped into world coordinates through the frame of the extrusion. Owning pointers
 * hold the arrays and the bulge records until everything has been built, and only then are the
 * outputs set.
 */
#include "modeler/construction/DxfPolylineReader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Transf3d.h"

namespace Facetron {

namespace {

// A longer line throws eBadDxfFile, so a malformed file cannot make a line string grow without
// bound.
constexpr std::size_t kMaxLineLength = 1000;

// Reads the file as pairs of lines, a group code and a value. Values are upper-cased and
// stripped of surrounding blanks and of the line end (LF or CR LF). The end of the file throws
// the code of the stage the reader is in.
class GroupReader {
public:
    explicit GroupReader(FILE* file) : file_(file) {}

    // The code thrown when the file has no line left to start; the caller changes it per stage,
    // and every other fault throws eBadDxfFile.
    ErrorCode endOfFile = eBadDxfFile;
    int code = 0;
    std::string value;

    // The code line is upper-cased and trimmed like the value, so " 0" is accepted. The code line
    // must then be a whole integer from -32768 to 32767 with nothing after it.
    void next() {
        std::string codeLine;
        readLine(codeLine);
        readLine(value);
        const char* begin = codeLine.c_str();
        char* end = nullptr;
        errno = 0;
        const long c = std::strtol(begin, &end, 10);
        if (end == begin || *end != '\0' || errno != 0 || c < -32768 || c > 32767) {
            throw eBadDxfFile;
        }
        code = static_cast<int>(c);
    }

    // Reads pairs until group code c with the given value.
    void skipTo(int c, const char* v) {
        // Always reads at least one fresh pair, so a matching pair that is already current is not
        // taken again.
        do {
            next();
        } while (code != c || value != v);
    }

    double number() const {
        const char* begin = value.c_str();
        char* end = nullptr;
        const double d = std::strtod(begin, &end);
        // The whole trimmed value must parse; upper-cased "INF" or "NAN" parse but are not finite,
        // so they are refused as well.
        if (end == begin || *end != '\0' || !std::isfinite(d)) {
            throw eBadDxfFile;
        }
        return d;
    }

    int integer() const {
        const char* begin = value.c_str();
        char* end = nullptr;
        errno = 0;
        const long i = std::strtol(begin, &end, 10);
        // The upper bound of 65535 also admits flag words written as unsigned 16-bit values.
        if (end == begin || *end != '\0' || errno != 0 || i < -32768 || i > 65535) {
            throw eBadDxfFile;
        }
        return static_cast<int>(i);
    }

private:
    void readLine(std::string& line) {
        line.clear();
        int ch = std::getc(file_);
        // End of file is tested only before the first character, so a last line without a newline
        // is still read in full.
        if (ch == EOF) {
            throw endOfFile;
        }
        for (; ch != EOF && ch != '\n'; ch = std::getc(file_)) {
            if (line.size() >= kMaxLineLength) {
                throw eBadDxfFile;
            }
            // A CR from a CR LF ending stays in the string here and is removed by the trimming
            // below, because it counts as a space.
            line.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
        }
        std::size_t first = 0;
        std::size_t last = line.size();
        while (first < last && std::isspace(static_cast<unsigned char>(line[first]))) {
            ++first;
        }
        while (last > first && std::isspace(static_cast<unsigned char>(line[last - 1]))) {
            --last;
        }
        line = line.substr(first, last - first);
    }

    FILE* file_;
};

struct DxfVertex {
    double x = 0.0, y = 0.0, bulge = 0.0;
};

}  // namespace

void dxfPolylineToAugmentedPolygon(FILE* file, int approx, Point3d*& points,
                                   PolygonVertexData**& data, int& count, Vector3d& normal) {
    // The outputs are cleared first, so any throw leaves them null, 0 and the null vector.
    points = nullptr;
    data = nullptr;
    count = 0;
    normal = Vector3d::kNull;
    if (file == nullptr) {
        throw eFilePointerIsNull;
    }
    GroupReader in(file);
    in.endOfFile = eEntitiesSectionNotFoundInDxfFile;
    in.skipTo(0, "SECTION");
    in.skipTo(2, "ENTITIES");
    in.endOfFile = ePolylineEntityNotFoundInDxfFile;
    in.skipTo(0, "POLYLINE");
    // Once the polyline has been found, running out of file anywhere inside it is a bad file.
    in.endOfFile = eBadDxfFile;

    // The header, up to the first vertex. A polyline without flags is open.
    double elevation = 0.0;
    Vector3d extrusion = Vector3d::kNull;
    int flags = 0;
    // The loop reads the first pair after POLYLINE and stops at the next group code 0, which is
    // the first VERTEX, SEQEND or another entity.
    for (in.next(); in.code != 0; in.next()) {
        switch (in.code) {
            case 30:
                elevation = in.number();
                break;
            case 70:
                flags = in.integer();
                if ((flags & 1) == 0) {
                    throw ePolylineMustBeClosed;
                }
                // Polylines with any of the 8, 16 or 64 flag bits are refused.
                if ((flags & (8 | 16 | 64)) != 0) {
                    throw e3dPolylineOrMeshNotAllowed;
                }
                break;
            case 210:
                extrusion.x = in.number();
                break;
            case 220:
                extrusion.y = in.number();
                break;
            case 230:
                extrusion.z = in.number();
                break;
            default:
                break;
        }
    }
    // The test is repeated because group 70 may be absent; flags then stay 0, which means the
    // polyline is open.
    if ((flags & 1) == 0) {
        throw ePolylineMustBeClosed;
    }

    std::vector<DxfVertex> vertices;
    // Each pass starts on a code-0 pair that names an entity. Any entity other than VERTEX is
    // skipped up to the next code 0.
    while (in.value != "SEQEND") {
        if (in.value != "VERTEX") {
            do {
                in.next();
            } while (in.code != 0);
            continue;
        }
        DxfVertex v;
        bool splineFrame = false;
        for (in.next(); in.code != 0; in.next()) {
            switch (in.code) {
                case 10:
                    v.x = in.number();
                    break;
                case 20:
                    v.y = in.number();
                    break;
                case 42:
                    v.bulge = in.number();
                    break;
                case 70:
                    // Vertices with flag bit 16 set are dropped, so only the other vertices become
                    // polygon points.
                    splineFrame = (in.integer() & 16) != 0;
                    break;
                default:
                    break;
            }
        }
        if (!splineFrame) {
            vertices.push_back(v);
        }
    }
    if (vertices.size() < 2) {
        throw ePolylineMustBeClosed;
    }
    if (vertices.size() > 0x7fffffff) {
        throw eBadDxfFile;
    }

    // When normalizing the extrusion does not give a unit vector, the Z direction is used instead.
    Vector3d n = extrusion.normalize();
    if (std::fabs(n.length() - 1.0) > 1e-10) {
        n = Vector3d::kZDir;
    }
    // The arbitrary-axis frame of the normal, raised by the elevation.
    const Transf3d frame{Line3d(Point3d::kNull + n * elevation, n)};
    const int m = static_cast<int>(vertices.size());
    std::unique_ptr<Point3d[]> outPoints(new Point3d[m]);
    // The trailing () sets every entry to null, so vertices without bulge keep a null record.
    std::unique_ptr<PolygonVertexData*[]> outData(new PolygonVertexData*[m]());
    // These pointers own the records while the arrays are filled, so a throw from a constructor
    // frees the records made so far.
    std::vector<std::unique_ptr<PolygonVertexData>> records;
    for (int k = 0; k < m; ++k) {
        outPoints[k] = frame * Point3d(vertices[k].x, vertices[k].y, 0.0);
        if (vertices[k].bulge != 0.0) {
            records.emplace_back(
                new PolygonVertexData(PolygonVertexData::kArcByBulge, vertices[k].bulge, approx));
            outData[k] = records.back().get();
        }
    }
    // The records are released only after every step has succeeded; the caller then owns them
    // through outData.
    for (std::unique_ptr<PolygonVertexData>& r : records) {
        r.release();
    }
    points = outPoints.release();
    data = outData.release();
    count = m;
    normal = n;
}

}  // namespace Facetron
