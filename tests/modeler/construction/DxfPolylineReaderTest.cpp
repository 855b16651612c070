// The DXF polyline reader on files written by ezdxf (see tests/data/dxf_polyline/make_fixtures.py)
// and on broken input: truncated at every line, over-long lines, garbage.
#include "modeler/construction/DxfPolylineReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "tests/support/TestData.h"

using namespace Facetron;

namespace {

// The outcome of one read: an error code, or the points with the bulge and approx of each vertex
// and the polygon normal.
struct Reading {
    ErrorCode error = eOk;
    std::vector<Point3d> points;
    std::vector<double> bulges;
    std::vector<int> approx;
    Vector3d normal;
};

Reading readFile(FILE* f, int approx = 12) {
    Reading r;
    // The outputs start out non-null and the count starts at -1, so a throwing read must be seen
    // to reset them.
    Point3d* points = reinterpret_cast<Point3d*>(16);
    PolygonVertexData** data = reinterpret_cast<PolygonVertexData**>(16);
    int count = -1;
    try {
        dxfPolylineToAugmentedPolygon(f, approx, points, data, count, r.normal);
    } catch (ErrorCode e) {
        r.error = e;
        // After a throw the reader must leave both arrays null and the count zero.
        EXPECT_EQ(points, nullptr);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(count, 0);
        return r;
    }
    for (int k = 0; k < count; ++k) {
        r.points.push_back(points[k]);
        // A null data entry stands for a straight segment and is recorded as bulge 0 and approx 0.
        r.bulges.push_back(data[k] != nullptr ? data[k]->bulge : 0.0);
        r.approx.push_back(data[k] != nullptr ? data[k]->approx : 0);
        // The caller owns every data entry and both arrays.
        delete data[k];
    }
    delete[] points;
    delete[] data;
    return r;
}

Reading readText(const std::string& text, int approx = 12) {
    // The deleter closes the file whichever way the read ends.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::tmpfile(), &std::fclose);
    EXPECT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f.get());
    // Rewinding makes the reader start at the first byte just written.
    std::rewind(f.get());
    return readFile(f.get(), approx);
}

std::string fileText(const std::string& name) {
    // Binary mode keeps the fixture's line endings as written.
    std::ifstream in(testDataPath("dxf_polyline/" + name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A minimal closed polyline, as a list of group code and value pairs.
std::string minimal(const std::string& vertexExtra = "", const std::string& flags = "1") {
    // Group 70 carries the flags ("1" is closed). The three vertices are (0, 0), (3, 0) with bulge
    // 0.5, and (3, 2); vertexExtra is added to the first vertex after its coordinates.
    return "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n66\n1\n70\n" + flags +
           "\n0\nVERTEX\n10\n0\n20\n0\n" + vertexExtra +
           "0\nVERTEX\n10\n3\n20\n0\n42\n0."
           "5\n0\nVERTEX\n10\n3\n20\n2\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
}

}  // namespace

TEST(DxfPolylineReader, ReadsWhatEzdxfWrote) {
    std::ifstream expected(testDataPath("dxf_polyline/expected.txt"));
    ASSERT_TRUE(expected) << "missing expected.txt";
    std::string line;
    int files = 0;
    while (std::getline(expected, line)) {
        std::istringstream fields(line);
        std::string name, kind;
        // Each line of expected.txt holds a file name and a kind, then either an error code name
        // or four numbers per point: x, y, z and bulge.
        fields >> name >> kind;
        SCOPED_TRACE(name);
        std::unique_ptr<FILE, int (*)(FILE*)> f(
            std::fopen(testDataPath("dxf_polyline/" + name).string().c_str(), "rb"), &std::fclose);
        ASSERT_NE(f, nullptr);
        const Reading r = readFile(f.get());
        ++files;
        if (kind == "error") {
            std::string code;
            fields >> code;
            EXPECT_EQ(errorString(r.error), code);
            continue;
        }
        ASSERT_EQ(r.error, eOk) << errorString(r.error);
        std::vector<double> v;
        for (double d; fields >> d;) {
            v.push_back(d);
        }
        ASSERT_EQ(r.points.size() * 4, v.size());
        for (std::size_t k = 0; k < r.points.size(); ++k) {
            EXPECT_NEAR(r.points[k].x, v[4 * k], 1e-9) << k;
            EXPECT_NEAR(r.points[k].y, v[4 * k + 1], 1e-9) << k;
            EXPECT_NEAR(r.points[k].z, v[4 * k + 2], 1e-9) << k;
            EXPECT_EQ(r.bulges[k], v[4 * k + 3]) << k;
            // Vertices with a bulge carry the approx of 12 that readFile passes by default;
            // straight ones carry 0.
            EXPECT_EQ(r.approx[k], v[4 * k + 3] != 0 ? 12 : 0) << k;
        }
        EXPECT_NEAR(r.normal.length(), 1.0, 1e-12);
    }
    // expected.txt must list exactly eight fixtures.
    EXPECT_EQ(files, 8);
}

TEST(DxfPolylineReader, BrokenInputGivesTheStageCode) {
    // The literal holds NUL bytes; the length constructor below keeps them, and subtracting one
    // drops only the terminating NUL.
    static const char kNulBytes[] = "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n\0\0\0\n";
    // A value line of 1001 characters, rejected as over-long.
    const std::string longLine(1001, '7');
    struct Case {
        std::string text;
        ErrorCode expected;
    } cases[] = {
        {"", eEntitiesSectionNotFoundInDxfFile},
        {"0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", eEntitiesSectionNotFoundInDxfFile},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nENDSEC\n", ePolylineEntityNotFoundInDxfFile},
        {"  0\r\nsection\r\n  2\r\nentities\r\n  0\r\npolyline\r\n", eBadDxfFile},
        {minimal("", "0"), ePolylineMustBeClosed},
        {minimal("", "9"), e3dPolylineOrMeshNotAllowed},
        {minimal("", "17"), e3dPolylineOrMeshNotAllowed},
        {minimal("", "65"), e3dPolylineOrMeshNotAllowed},
        {minimal("", "x"), eBadDxfFile},
        {minimal("42\nnan\n"), eBadDxfFile},
        {minimal("10\n1e400\n"), eBadDxfFile},
        {minimal("10\n" + longLine + "\n"), eBadDxfFile},
        {"0\nSECTION\n" + longLine + "\n", eBadDxfFile},
        {"zero\nSECTION\n", eBadDxfFile},
        {std::string(kNulBytes, sizeof kNulBytes - 1), eBadDxfFile},
        // A polyline without flags is open; two vertices, one a spline frame point, too few.
        {"0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n0\nVERTEX\n0\nVERTEX\n0\nSEQEND\n",
         ePolylineMustBeClosed},
        {"0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n70\n1\n0\nVERTEX\n0\nVERTEX\n70\n16\n0\nSEQEND\n",
         ePolylineMustBeClosed},
        {minimal(), eOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readText(c.text).error, c.expected) << c.text.substr(0, 120);
    }
    // An approximation of 3 is refused even when the file itself is valid.
    EXPECT_EQ(readText(minimal(), 3).error, eApproximationMustBeAtLeastFour);
    Point3d* p = nullptr;
    PolygonVertexData** d = nullptr;
    int n = 0;
    Vector3d normal;
    // A null file is refused with some ErrorCode.
    EXPECT_THROW(dxfPolylineToAugmentedPolygon(nullptr, 8, p, d, n, normal), ErrorCode);
}

// Cut after every line, a file from another program gives the code of the stage it was cut in.
TEST(DxfPolylineReader, TruncatedAtEveryLine) {
    const std::string text = fileText("slot_crlf_r12.dxf");
    ASSERT_FALSE(text.empty());
    // The first ENTITIES, then the first POLYLINE after it, then the first SEQEND after that split
    // the file into the stages expected below.
    const std::size_t entities = text.find("ENTITIES");
    const std::size_t polyline = text.find("POLYLINE", entities);
    const std::size_t seqend = text.find("SEQEND", polyline);
    ASSERT_NE(seqend, std::string::npos);
    int cuts = 0;
    // end is each newline before SEQEND; the cut keeps the text up to and including that newline.
    for (std::size_t end = text.find('\n'); end < seqend; end = text.find('\n', end + 1)) {
        const ErrorCode e = readText(text.substr(0, end + 1)).error;
        // Before ENTITIES the section is not found; between ENTITIES and POLYLINE the polyline is
        // not found; a cut inside the polyline makes the file bad.
        const ErrorCode expected = end < entities   ? eEntitiesSectionNotFoundInDxfFile
                                   : end < polyline ? ePolylineEntityNotFoundInDxfFile
                                                    : eBadDxfFile;
        ASSERT_EQ(e, expected) << "cut at byte " << end;
        ++cuts;
    }
    EXPECT_GT(cuts, 500);
    const Reading whole = readText(text);
    EXPECT_EQ(whole.error, eOk);
    // The uncut slot fixture reads as four points.
    EXPECT_EQ(whole.points.size(), 4u);
}
