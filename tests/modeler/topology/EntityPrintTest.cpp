/*
 * Checks the text the topology entities print. This covers the formatted print(FILE*) lines of
 * vertices, vertex normals, edges and faces, captured through printed, and the debugging printers
 * printEdge, printFace and printVertex, captured from standard output by stdoutOf. An edge line
 * shows the tags of its vertex, partner and face, so each test sets those tags before printing.
 * The expected strings fix the column widths and decimal counts, so any change to a format string
 * shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"
#include "tests/modeler/topology/PrintCapture.h"

namespace Facetron {
namespace {

// Only what fn writes to standard output between the two gtest calls is returned. If fn throws,
// GetCapturedStdout is never reached and capture stays on.
std::string stdoutOf(const std::function<void()>& fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// The debugging printers show addresses as unsigned decimal numbers.
std::string decimal(const void* p) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(p));
}

// Each test gets a fresh unit box from the fixture, so tags set on its entities never carry over
// to the next test.
class EntityPrintTest : public testing::Test {
protected:
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
};

TEST_F(EntityPrintTest, VertexAndNormalLines) {
    // The tag is right-aligned in a field of width 2: 7 gets a leading space, and 123 widens the
    // field. The coordinates are printed with three decimals.
    Vertex v(Point3d(1.5, -2.25, 1000.125));
    v.setTag(7);
    EXPECT_EQ(printed([&v](FILE* f) { v.print(f); }),
              "Vertex[ 7]    =    1.500    -2.250  1000.125\n");
    v.setTag(123);
    EXPECT_EQ(printed([&v](FILE* f) { v.print(f); }),
              "Vertex[123]    =    1.500    -2.250  1000.125\n");
    VertexSurfaceData d;
    d.setNormal(Vector3d(0.6, -0.8, 0));
    EXPECT_EQ(printed([&d](FILE* f) { d.print(f); }),
              "VertexSurfaceData =    0.600    -0.800     0.000\n");
    // With a null FILE the same line goes to standard output.
    EXPECT_EQ(stdoutOf([&d] { d.print(nullptr); }),
              "VertexSurfaceData =    0.600    -0.800     0.000\n");
}

TEST_F(EntityPrintTest, EdgeLineShowsTheNumbersInTheTags) {
    Edge* e = cube.faceList()->edgeLoop();
    e->setTag(3);
    e->vertex()->setTag(5);
    e->partner()->setTag(12);
    e->face()->setTag(2);
    EXPECT_EQ(printed([e](FILE* f) { e->print(f); }),
              "    Edge[ 3]: Vertex= 5  Partner=12  Face= 2\n");
    // A loose edge has no vertex or face, so those print as 0. Its partner is itself, so the
    // partner field shows its own tag, 4.
    Edge loose;
    loose.setTag(4);
    EXPECT_EQ(stdoutOf([&loose] { loose.print(nullptr); }),
              "    Edge[ 4]: Vertex= 0  Partner= 4  Face= 0\n");
}

TEST_F(EntityPrintTest, FaceLineThenItsEdges) {
    Face* face = cube.faceList();
    // The face line shows the surface's index, not a tag, after "surface=". Each edge is tagged
    // and printed first, because the face's print ends with its edges' lines in loop order.
    auto* s = new UnspecifiedSurface(&cube);
    s->setIndex(3);
    face->setSurface(s);
    face->setTag(6);
    int n = 0;
    Edge* e = face->edgeLoop();
    std::string edges;
    do {
        e->setTag(++n);
        edges += printed([e](FILE* f) { e->print(f); });
        e = e->next();
    } while (e != face->edgeLoop());
    EXPECT_EQ(printed([face](FILE* f) { face->print(f); }),
              "Face[6]: " + hexAddress(face) + "  surface=3\n" + edges);
    // A face with no edges and no surface prints the "not planar!" note instead of a surface
    // field, and prints no edge lines after it.
    Face empty;
    empty.setTag(9);
    EXPECT_EQ(printed([&empty](FILE* f) { empty.print(f); }),
              "Face[9]: " + hexAddress(&empty) + "  not planar!\n");
}

TEST_F(EntityPrintTest, DebuggingPrintersUseStandardOutput) {
    Edge* e = cube.faceList()->edgeLoop();
    const Point3d s = e->vertex()->point();
    const Point3d t = e->next()->vertex()->point();
    char line[256];
    // printEdge shows the edge's address in decimal, then its start point and its end point, which
    // is the next edge's start, each to six decimals.
    std::snprintf(line, sizeof(line), "): %.6f %.6f %.6f    %.6f %.6f %.6f\n", s.x, s.y, s.z, t.x,
                  t.y, t.z);
    EXPECT_EQ(stdoutOf([e] { printEdge(e); }), " Edge(e=" + decimal(e) + line);

    Face* face = cube.faceList();
    std::string expected = " Face(f=" + decimal(face) + "):\n";
    const Edge* g = face->edgeLoop();
    // The expected text walks the loop from its head until it returns there, one indented line per
    // start point.
    do {
        const Point3d& p = g->vertex()->point();
        std::snprintf(line, sizeof(line), "  %.6f %.6f %.6f\n", p.x, p.y, p.z);
        expected += line;
        g = g->next();
    } while (g != face->edgeLoop());
    EXPECT_EQ(stdoutOf([face] { printFace(face); }), expected);

    Face empty;
    EXPECT_EQ(stdoutOf([&empty] { printFace(&empty); }),
              " Face(f=" + decimal(&empty) + "):\n  No edges\n");

    // The normals print in list order, following next from d1 to d2.
    Vertex v(Point3d(1, 2, 3));
    auto* d1 = new VertexSurfaceData();
    d1->setNormal(Vector3d(0, 0, 1));
    auto* d2 = new VertexSurfaceData();
    d2->setNormal(Vector3d(1, 0, 0));
    d1->setNext(d2);
    v.setVertexSurfaceDataList(d1);
    EXPECT_EQ(stdoutOf([&v] { printVertex(&v); }),
              "  Vertex(v=" + decimal(&v) +
                  "): 1.000000 2.000000 3.000000\n"
                  "                Normal = 0.000000 0.000000 1.000000\n"
                  "                Normal = 1.000000 0.000000 0.000000\n");

    // A null entity makes each debugging printer print nothing at all.
    EXPECT_EQ(stdoutOf([] {
                  printEdge(nullptr);
                  printFace(nullptr);
                  printVertex(nullptr);
              }),
              "");
}

}  // namespace
}  // namespace Facetron
