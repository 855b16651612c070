/*
 * Tests the DXF writer: how the extension is added to file names, the exact group-code text for
 * triangles, lines, polylines, circles and arcs, hidden-line drawings and strip meshes, the error
 * codes for bad input and failing files, and the complete drawing with header and tables. Each
 * test works in its own temporary folder, made in SetUp and removed in TearDown. The entities
 * helper writes through a fresh callback, checks the fixed opening and closing text, and returns
 * only what lies between them. Failures arrive as thrown ErrorCode values, which are caught and
 * compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DisplayTestSupport.h"
#include "modeler/display/DxfDrawing.h"
#include "modeler/display/OutputToDxfFileCallback.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"

namespace Facetron {
namespace {

namespace fs = std::filesystem;

// The exact text each callback-written file opens with, up to the ENTITIES section header;
// entities() strips it off.
const char* const kStart =
    "999\nThis file was produced by Facetron facetted solid modeler\n  0\nSECTION\n  2\n"
    "ENTITIES\n";
// The closing text: the end of the section and the end of the file.
const char* const kEnd = "  0\nENDSEC\n  0\nEOF\n";

class DxfOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins gtest's random seed and the current test name, so different tests
        // never share a folder; remove_all first clears anything left by an earlier run.
        dir_ =
            fs::temp_directory_path() /
            ("facetron-dxf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Reads the file in binary so the bytes, newlines included, are compared exactly; a file that
    // cannot be opened yields an empty string.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The entities written by f to a fresh file.
    template <class F>
    std::string entities(F f) {
        // The callback lives in its own block, so it is closed and destroyed before the file is
        // read back.
        const std::string name = path("entities.dxf");
        {
            OutputToDxfFileCallback cb(name.c_str());
            f(cb);
            cb.close();
        }
        const std::string text = read(name);
        // rfind with position 0 only tests whether the text begins with kStart.
        EXPECT_EQ(text.rfind(kStart, 0), 0u);
        EXPECT_EQ(text.substr(text.size() - std::string(kEnd).size()), kEnd);
        // Cuts off both frames: a file made of kStart, one LINE and kEnd gives just that LINE, and
        // a file with no entities gives an empty string.
        return text.substr(std::string(kStart).size(),
                           text.size() - std::string(kStart).size() - std::string(kEnd).size());
    }

    fs::path dir_;
};

// Produces the degree text an ARC is expected to carry, with 17 significant digits so that it
// matches the written value exactly.
std::string degrees(double radians) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", radians / kDeg2Rad);
    return buffer;
}

// An existing .dxf extension is kept in any letter case. Any other name, including "a.dx",
// "a.txt", a bare "dxf" and the empty name, gets .dxf appended.
TEST_F(DxfOutput, FileNames) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"part", "part.dxf"}, {"part.dxf", "part.dxf"}, {"part.DxF", "part.DxF"},
                 {"dxf", "dxf.dxf"},   {".dxf", ".dxf"},         {"", ".dxf"},
                 {"a.dx", "a.dx.dxf"}, {"a.txt", "a.txt.dxf"}};
    for (const auto& c : cases) {
        char out[64];
        appendDxfExtension(c.in, out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

// Even an empty body writes the opening and closing frame, both for triangulation and for
// hidden-line output; "drawing.DXF" keeps its name because its extension matches when case is
// ignored.
TEST_F(DxfOutput, EmptyBodyGivesOnlyTheFrame) {
    Body empty;
    empty.triangulateDxf(path("empty").c_str(), eTriangles, false);
    EXPECT_EQ(read(path("empty.dxf")), std::string(kStart) + kEnd);
    empty.hideDisplayDxf(Transf3d::kTopView, path("drawing.DXF").c_str(), true, kImproveArcs);
    EXPECT_EQ(read(path("drawing.DXF")), std::string(kStart) + kEnd);
}

TEST_F(DxfOutput, TrianglesMarkTheirDiagonalsInvisible) {
    // A unit square face (the bottom of a box) and a triangle (a face of a tetrahedron).
    Body box = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    // The last face whose normal points down is the box's bottom square.
    Face* quad = nullptr;
    for (Face* f = box.faceList(); f != nullptr; f = f->next()) {
        if (f->plane().normal.z < -0.5) {
            quad = f;
        }
    }
    ASSERT_NE(quad, nullptr);
    Edge* const e0 = quad->edgeLoop();
    // Three consecutive half-edges of the four-sided loop make one triangle whose closing side is
    // the square's diagonal.
    Edge* const three[3] = {e0, e0->next(), e0->next()->next()};
    const std::string text =
        entities([&](OutputToDxfFileCallback& cb) { cb.outputTriangle(three, 3); });
    std::string expected = "  0\n3DFACE\n  8\n0\n 62\n1\n";
    const char* codes[4] = {" 10\n", " 11\n", " 12\n", " 13\n"};
    // The fourth corner (codes 13, 23 and 33) repeats the third point, because i = 3 reads
    // three[2].
    for (int i = 0; i < 4; ++i) {
        const Point3d& p = three[i < 3 ? i : 2]->vertex()->point();
        char buffer[200];
        std::snprintf(buffer, sizeof buffer, "%s%.17g\n %d\n%.17g\n %d\n%.17g\n", codes[i], p.x,
                      20 + i, p.y, 30 + i, p.z);
        expected += buffer;
    }
    // The flags group ends the entity: it is 12 for the triangle cut from the square and 0 below
    // for a face that is already a triangle.
    expected += " 70\n12\n";
    EXPECT_EQ(text, expected);

    Body tet =
        Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1));
    Edge* const t0 = tet.faceList()->edgeLoop();
    Edge* const loop[3] = {t0, t0->next(), t0->next()->next()};
    const std::string tri =
        entities([&](OutputToDxfFileCallback& cb) { cb.outputTriangle(loop, 3); });
    EXPECT_NE(tri.find(" 70\n0\n"), std::string::npos);
    // " 70\n0\n" is six characters long, so the zero flags must be the very last text written.
    EXPECT_EQ(tri.rfind(" 70\n0\n"), tri.size() - 6);
}

TEST_F(DxfOutput, PolylinesAndArcs) {
    Edge edge;
    Edge* const edges[3] = {&edge, &edge, &edge};
    const Point3d points[3] = {Point3d(0, 0, 5), Point3d(2, 0, 5), Point3d(2, 1.5, 5)};
    const double straight[3] = {0.0, 0.0, 0.0};
    const double bulged[3] = {0.0, 1.0, 0.0};
    // Two points with zero bulges become a single LINE, and only x and y are written, although z
    // is 5.
    EXPECT_EQ(entities([&](OutputToDxfFileCallback& cb) {
                  cb.outputPolyline(edges, points, straight, 2, false, true);
              }),
              "  0\nLINE\n  8\nFACETRON_VISIBLE\n 62\n1\n 10\n0\n 20\n0\n 11\n2\n 21\n0\n");
    // A closed, hidden chain of three becomes a POLYLINE with VERTEX records and a SEQEND on the
    // hidden layer. The non-zero bulge appears as group 42 on the second vertex only, and group 70
    // set to 1 marks the chain closed.
    EXPECT_EQ(entities([&](OutputToDxfFileCallback& cb) {
                  cb.outputPolyline(edges, points, bulged, 3, true, false);
              }),
              "  0\nPOLYLINE\n  8\nFACETRON_HIDDEN\n 62\n1\n 66\n1\n 10\n0\n 20\n0\n 30\n0\n"
              " 70\n1\n"
              "  0\nVERTEX\n  8\nFACETRON_HIDDEN\n 62\n1\n 10\n0\n 20\n0\n"
              "  0\nVERTEX\n  8\nFACETRON_HIDDEN\n 62\n1\n 10\n2\n 20\n0\n 42\n1\n"
              "  0\nVERTEX\n  8\nFACETRON_HIDDEN\n 62\n1\n 10\n2\n 20\n1.5\n"
              "  0\nSEQEND\n  8\nFACETRON_HIDDEN\n 62\n1\n");
    // Two points and a bulge: still a polyline.
    const double oneBulge[2] = {0.5, 0.0};
    // A single non-zero bulge rules out the LINE form, even for two points.
    EXPECT_EQ(entities([&](OutputToDxfFileCallback& cb) {
                  cb.outputPolyline(edges, points, oneBulge, 2, false, true);
              }).rfind("  0\nPOLYLINE\n", 0),
              0u);
    // Equal start and end angles produce a full CIRCLE; different ones produce an ARC with its
    // angles in degrees.
    EXPECT_EQ(entities([&](OutputToDxfFileCallback& cb) {
                  cb.outputArc(&edge, Point3d(1, 2, 3), 0.25, 0.0, 0.0, true);
              }),
              "  0\nCIRCLE\n  8\nFACETRON_VISIBLE\n 62\n1\n 10\n1\n 20\n2\n 40\n0.25\n");
    EXPECT_EQ(entities([&](OutputToDxfFileCallback& cb) {
                  cb.outputArc(&edge, Point3d(1, 2, 3), 0.25, 0.5, kPi, false);
              }),
              "  0\nARC\n  8\nFACETRON_HIDDEN\n 62\n1\n 10\n1\n 20\n2\n 40\n0.25\n 50\n" +
                  degrees(0.5) + "\n 51\n" + degrees(kPi) + "\n");

    // Edges of colour -1 are not drawn; a missing edge is refused.
    edge.setColor(static_cast<Color>(-1), false);
    // Both the polyline and the arc are dropped, so no entity text remains.
    EXPECT_EQ(entities([&](OutputToDxfFileCallback& cb) {
                  cb.outputPolyline(edges, points, bulged, 3, false, true);
                  cb.outputArc(&edge, Point3d(1, 2, 3), 0.25, 0.0, 0.0, true);
              }),
              "");
    Edge* const none[2] = {nullptr, nullptr};
    // Null edges are refused both for polylines and for arcs, with the same error code.
    OutputToDxfFileCallback cb(path("refused").c_str());
    try {
        cb.outputPolyline(none, points, straight, 2, false, true);
        ADD_FAILURE();
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eEdgePointerIsNull);
    }
    try {
        cb.outputArc(nullptr, points[0], 1.0, 0.0, 0.0, true);
        ADD_FAILURE();
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eEdgePointerIsNull);
    }
    cb.close();
    // After close the file is gone from the callback.
    try {
        cb.outputArc(&edge, points[0], 1.0, 0.0, 0.0, true);
        ADD_FAILURE();
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eFilePointerIsNull);
    }
}

// Seen from (5, 5, 5), three faces point towards the eye. Their nine edges come out as visible
// LINEs, and the three edges meeting at the far corner (-1, -1, -1) come out as hidden LINEs,
// since kImproveNone joins nothing.
TEST_F(DxfOutput, HiddenLineDrawingOfACube) {
    Body cube = Body::box(Point3d(-1, -1, -1), Vector3d(2, 2, 2));
    cube.setHiddenLineParams(kHiddenLinesShown, false, false);
    const Transf3d view(Transf3d::kParallel, Point3d(5, 5, 5), Point3d(0, 0, 0), Vector3d(0, 0, 1));
    cube.hideDisplayDxf(view, path("cube").c_str(), true, kImproveNone);
    const std::string text = read(path("cube.dxf"));
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("  0\nLINE\n  8\nFACETRON_VISIBLE\n"), 9u);
    EXPECT_EQ(count("  0\nLINE\n  8\nFACETRON_HIDDEN\n"), 3u);

    // The strips of a cached triangulation become polyface meshes of n vertices and n - 2
    // faces each.
    Body c = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 8);
    c.triangulateDxf(path("strips").c_str(), eTriStrips, true);
    const std::string strips = read(path("strips.dxf"));
    std::size_t meshes = 0, vertices = 0, faces = 0;
    // Group 70 with the values 64, 192 and 128 is counted as a mesh, a mesh vertex and a mesh
    // face, as the counters are named. A strip of n vertices adds n - 2 faces, so a strip of 4
    // gives 2 faces, and the difference over all meshes is 2 per mesh.
    for (std::size_t at = strips.find(" 70\n64\n"); at != std::string::npos;
         at = strips.find(" 70\n64\n", at + 1)) {
        ++meshes;
    }
    for (std::size_t at = strips.find(" 70\n192\n"); at != std::string::npos;
         at = strips.find(" 70\n192\n", at + 1)) {
        ++vertices;
    }
    for (std::size_t at = strips.find(" 70\n128\n"); at != std::string::npos;
         at = strips.find(" 70\n128\n", at + 1)) {
        ++faces;
    }
    EXPECT_GT(meshes, 0u);
    EXPECT_EQ(vertices - faces, 2 * meshes);
    // Every face of the cylinder's triangulation appears once: 8 sides of 2 and two caps of 6.
    EXPECT_EQ(faces, 8u * 2u + 2u * 6u);
}

// Each failure is thrown as an ErrorCode: a null name at construction, a folder that does not
// exist when the file is opened, and a write error on a full device.
TEST_F(DxfOutput, FailuresAreReported) {
    try {
        OutputToDxfFileCallback cb(nullptr);
        ADD_FAILURE();
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eFileNameIsNull);
    }
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    // The nested folders are never created, so the file cannot be opened.
    const std::string missing = path("no/such/folder/part");
    try {
        cube.hideDisplayDxf(Transf3d::kIsometricView, missing.c_str(), true, kImproveNone);
        ADD_FAILURE();
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eFilePointerIsNull);
    }
    // A full disk: every write goes to /dev/full, and the failure surfaces at the latest when
    // the file is closed.
    if (fs::exists("/dev/full")) {
        // The link named full.dxf makes the writer open the full device under the name it forms by
        // appending .dxf to "full".
        fs::create_symlink("/dev/full", path("full.dxf"));
        try {
            cube.hideDisplayDxf(Transf3d::kIsometricView, path("full").c_str(), true,
                                kImprovePolylines);
            ADD_FAILURE() << "a full disk passed for a written file";
        } catch (ErrorCode e) {
            EXPECT_EQ(e, eFileWriteError);
        }
        try {
            cube.triangulateDxf(path("full").c_str(), eTriangles, false);
            ADD_FAILURE() << "a full disk passed for a written file";
        } catch (ErrorCode e) {
            EXPECT_EQ(e, eFileWriteError);
        }
    }
}

// A DxfDrawing writes nothing until close. Only after close does the .dxf exist, holding the
// header, the tables with a HIDDEN line type and the two layers, and then the entities.
TEST_F(DxfOutput, CompleteDrawingCarriesHeaderTablesAndLayers) {
    Body cube = Body::box(Point3d(-1, -1, -1), Vector3d(2, 2, 2));
    cube.setHiddenLineParams(kHiddenLinesShown, false, false);
    {
        DxfDrawing d(path("complete").c_str());
        cube.hideDisplay(Transf3d::kIsometricView, &d, true, kImproveArcs);
        EXPECT_FALSE(fs::exists(path("complete.dxf")));
        d.close();
    }
    const std::string text = read(path("complete.dxf"));
    // Entities in the complete drawing carry colour group 62 set to 256, where the bare callback
    // wrote 1.
    for (const char* part :
         {"  2\nHEADER\n", "$INSUNITS\n 70\n4\n", "  2\nTABLES\n", "  0\nLTYPE\n  2\nHIDDEN\n",
          "  2\nFACETRON_VISIBLE\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n",
          "  2\nFACETRON_HIDDEN\n 70\n0\n 62\n8\n  6\nHIDDEN\n", "  2\nENTITIES\n",
          "  8\nFACETRON_HIDDEN\n 62\n256\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(text.substr(text.size() - std::string(kEnd).size()), kEnd);
    // A successful close leaves no .part file next to the drawing.
    EXPECT_FALSE(fs::exists(path("complete.dxf.part")));

    // Without close, or when the folder is missing, nothing is left behind.
    {
        // Destroyed without close, the drawing leaves no file behind.
        DxfDrawing d(path("abandoned").c_str());
        cube.hideDisplay(Transf3d::kIsometricView, &d, true, kImproveArcs);
    }
    EXPECT_FALSE(fs::exists(path("abandoned.dxf")));
    // A missing folder surfaces only at close, as eFilePointerIsNull.
    DxfDrawing d(path("no/folder/x").c_str());
    cube.hideDisplay(Transf3d::kIsometricView, &d, true, kImproveArcs);
    try {
        d.close();
        ADD_FAILURE();
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eFilePointerIsNull);
    }
}

}  // namespace
}  // namespace Facetron
