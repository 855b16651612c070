/*
 * Checks Body::print by comparing its captured text with a report rebuilt here. expectedReport
 * numbers vertices in list order and edges by walking each face's loop in face order. It then
 * writes counts, interval, mass, vertex rows and per-face edge rows with the same printf layouts.
 * Other tests cover the mark after a negated body's address, a null body printed to standard
 * output, a face with no edges, surfaces printed before the faces that name them, faces marked not
 * planar, and a loop that never returns to its head.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>

#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/PrintCapture.h"

namespace Facetron {
namespace {

// Formats into a 256-byte buffer, which vsnprintf cuts short on longer output; the attribute lets
// the compiler check the arguments against the format.
__attribute__((format(printf, 1, 2))) std::string format(const char* f, ...) {
    char buf[256];
    va_list args;
    va_start(args, f);
    std::vsnprintf(buf, sizeof(buf), f, args);
    va_end(args);
    return buf;
}

// The report of a body of planar faces without surfaces, assembled from the body's lists with
// the numbering counted here.
std::string expectedReport(const Body& b, const std::string& massLines,
                           const std::string& intervalLines) {
    std::map<const Vertex*, int> vertexNumber;
    int n = 0;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        // Numbering starts at 1, as in the printed report.
        vertexNumber[v] = ++n;
    }
    std::map<const Edge*, int> edgeNumber;
    std::map<const Face*, int> faceNumber;
    int edges = 0;
    int faces = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        faceNumber[f] = ++faces;
        const Edge* e = f->edgeLoop();
        // The do-while reads the head before testing it, so this helper needs every face to have a
        // non-empty loop, as the cube's faces do.
        do {
            edgeNumber[e] = ++edges;
            e = e->next();
        } while (e != f->edgeLoop());
    }
    std::string s = "\nBody " + hexAddress(&b) + ":\n\n";
    s += format("Face    count = %3d\n", faces);
    s += format("Edge    count = %3d\n", edges);
    s += format("Vertex  count = %3d\n", n);
    s += "Surface count =   0\n\n";
    // In the report the interval lines come before the mass lines, each block followed by a blank
    // line.
    s += intervalLines + "\n" + massLines + "\n";
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        s += format("Vertex[%2d]    = %8.3f  %8.3f  %8.3f\n", vertexNumber[v], v->point().x,
                    v->point().y, v->point().z);
    }
    s += "\n";
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        s += format("Face[%d]: ", faceNumber[f]) + hexAddress(f) + "\n";
        const Edge* e = f->edgeLoop();
        do {
            s += format("    Edge[%2d]: Vertex=%2d  Partner=%2d  Face=%2d\n", edgeNumber[e],
                        vertexNumber[e->vertex()], edgeNumber[e->partner()], faceNumber[f]);
            e = e->next();
        } while (e != f->edgeLoop());
    }
    return s + "\n";
}

// The moments 0.667 and products 0.250 agree with 1/3 + 1/3 and 1/4, the integrals of y² + z² and
// xy over the unit cube.
const char* const kUnitCubeMass =
    "Area          =    6.000\n"
    "Volume        =    1.000\n"
    "Centroid      =    0.500     0.500     0.500\n"
    "Moments       =    0.667     0.667     0.667\n"
    "Products      =    0.250     0.250     0.250\n";
// %8.3f prints -0.000 for negative zero or a small negative value, so the lower bounds sit at or
// just below zero.
const char* const kUnitCubeInterval =
    "Interval.lower  =   -0.000    -0.000    -0.000\n"
    "Interval.upper  =    1.000     1.000     1.000\n";

TEST(BodyPrintTest, CubeReportHasEveryLineInItsFormat) {
    const Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    const std::string text = printed([&cube](FILE* f) { cube.print(f); });
    EXPECT_EQ(text, expectedReport(cube, kUnitCubeMass, kUnitCubeInterval));
    // The numbers stay in the entities for the entity printers.
    EXPECT_EQ(cube.faceList()->tag(), 1);
    EXPECT_EQ(cube.faceList()->edgeLoop()->tag(), 1);
    EXPECT_EQ(cube.vertexList()->tag(), 1);
}

TEST(BodyPrintTest, NegatedBodySaysSoAfterItsAddress) {
    Body cube = -Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    const std::string text = printed([&cube](FILE* f) { cube.print(f); });
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the header ending in Negative.
    EXPECT_EQ(text.rfind("\nBody " + hexAddress(&cube) + ":  Negative\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("Volume        =   -1.000\n"), std::string::npos);
}

TEST(BodyPrintTest, NullBodyGoesToStandardOutputForANullFile) {
    const Body b;
    testing::internal::CaptureStdout();
    // A null file sends the report to standard output, which gtest captures here.
    b.print(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nBody " + hexAddress(&b) + ":    <The body is null>\n\n");
}

TEST(BodyPrintTest, FacesWithoutVerticesHaveANullInterval) {
    Body b;
    // The face has no edges and so no vertices: the interval prints as null, every mass value as
    // zero, and the face as not planar with no edge rows.
    Face* face = new Face(&b);
    const std::string text = printed([&b](FILE* f) { b.print(f); });
    const std::string expected = "\nBody " + hexAddress(&b) +
                                 ":\n\n"
                                 "Face    count =   1\n"
                                 "Edge    count =   0\n"
                                 "Vertex  count =   0\n"
                                 "Surface count =   0\n\n"
                                 "Interval.lower  = null\n"
                                 "Interval.upper  = null\n\n"
                                 "Area          =    0.000\n"
                                 "Volume        =    0.000\n"
                                 "Centroid      =    0.000     0.000     0.000\n"
                                 "Moments       =    0.000     0.000     0.000\n"
                                 "Products      =    0.000     0.000     0.000\n\n"
                                 "\n"
                                 "Face[1]: " +
                                 hexAddress(face) + "  not planar!\n\n";
    EXPECT_EQ(text, expected);
}

TEST(BodyPrintTest, SurfacesArePrintedAndNamedByTheirFaces) {
    const Body cyl = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 1.0, 4);
    const std::string text = printed([&cyl](FILE* f) { cyl.print(f); });
    ASSERT_EQ(cyl.surfaceCount(), 1);
    EXPECT_EQ(cyl.surfaceList()->index(), 1);
    const std::string surface = printed([&cyl](FILE* f) { cyl.surfaceList()->print(f); });
    // The surface's own printout must sit between the header blocks and the first face.
    EXPECT_NE(text.find("\n\n" + surface + "\nFace[1]: "), std::string::npos) << text;
    EXPECT_NE(text.find("Surface count =   1\n"), std::string::npos);
    int named = 0;
    for (const Face* f = cyl.faceList(); f != nullptr; f = f->next()) {
        // The face numbers come from the tags that print set; exactly four faces must name surface
        // 1.
        const std::string line =
            format("Face[%d]: ", static_cast<int>(f->tag())) + hexAddress(f) + "  surface=1\n";
        named += text.find(line) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(named, 4);
}

TEST(BodyPrintTest, FacesOffTheirPlaneAreMarked) {
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    Vertex* v = cube.vertexList();
    v->setPoint(v->point() + Vector3d(0.2, 0.3, 0.1));
    // Deleting the cached planes makes print fit them again from the moved point, and modified()
    // drops the body's record of being sound.
    cube.deleteFaceIntervalsAndPlanes();
    cube.modified();
    const std::string text = printed([&cube](FILE* f) { cube.print(f); });
    int marked = 0;
    for (std::size_t at = text.find("  not planar!\n"); at != std::string::npos;
         at = text.find("  not planar!\n", at + 1)) {
        ++marked;
    }
    // The three faces around the moved corner.
    EXPECT_EQ(marked, 3);
}

// A report is wanted most for a broken body: it must end, and not throw.
TEST(BodyPrintTest, BrokenLoopsAreShownInPartAndTheReportEnds) {
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    Face* face = cube.faceList();
    Edge* a = face->edgeLoop();
    Edge* b = a->next();
    Edge* c = b->next();
    Edge* d = c->next();
    c->setNext(b);  // a -> b -> c -> b ...: a cycle that never returns to the head
    // Without a plane, print must fit one from the broken loop, and it reports that face as not
    // planar.
    face->deletePlane();
    std::string text;
    // The report is printed while the loop is broken, and the link is restored right after, so the
    // cube is whole again before the checks and its destruction.
    EXPECT_NO_THROW(text = printed([&cube](FILE* f) { cube.print(f); }));
    c->setNext(d);
    EXPECT_NE(text.find(format("Face[1]: ") + hexAddress(face) + "  not planar!\n"),
              std::string::npos);
    EXPECT_NE(text.find("Products"), std::string::npos);
    const std::string faceText = printed([face](FILE* f) {
        // cc is c and dd is d, so the same cycle a → b → c → b is set up just around the face's
        // own print and undone after it.
        Edge* cc = face->edgeLoop()->next()->next();
        Edge* dd = cc->next();
        cc->setNext(face->edgeLoop()->next());
        face->print(f);
        cc->setNext(dd);
    });
    int edgeLines = 0;
    for (std::size_t at = faceText.find("    Edge["); at != std::string::npos;
         at = faceText.find("    Edge[", at + 1)) {
        ++edgeLines;
    }
    // At least the three distinct edges must be shown, and the walk must stop by eight rows.
    EXPECT_GE(edgeLines, 3);
    EXPECT_LE(edgeLines, 8);
}

}  // namespace
}  // namespace Facetron
