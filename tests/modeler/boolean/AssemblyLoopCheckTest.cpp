#include <gtest/gtest.h>

#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/boolean/BooleanEngineProbe.h"

namespace Facetron {
namespace {

// A face of operand a, classified outside b (so it is kept), whose loop is the edges e[0..n-1]
// from the vertices v[0..n-1] of a, linked in order and closed unless a case relinks them. The
// assembly hands the face, its loop and the used vertices to the result; the engine frees
// them with its next operation.
struct KeptFace {
    explicit KeptFace(Body& a, int n) : face(new Face()) {
        for (int i = 0; i < n; ++i) {
            Vertex* const v = new Vertex(Point3d(i, i * i % 3, 0.5 * i));
            a.addVertex(v);
            Edge* const e = new Edge();
            e->setVertex(v);
            e->setFace(face);
            edges.push_back(e);
        }
        for (int i = 0; i < n; ++i) {
            edges[i]->setNext(edges[(i + 1) % n]);
            edges[(i + 1) % n]->setPrev(edges[i]);
        }
        edges[0]->setFlagOn(kEdgeOutside);
        face->setEdgeLoop(edges[0]);
        face->setNext(nullptr);
    }
    Face* face;
    std::vector<Edge*> edges;
};

int codeOfAssembly(Body& a, Body& b, Face* queue) {
    try {
        BooleanEngineProbe::assemble(a, b, queue);
    } catch (ErrorCode code) {
        return static_cast<int>(code);
    }
    return 0;
}

// A closed loop is kept with the vertices it names; a vertex nothing names is freed. (The
// refusals below are refusals of their loops, not of anything else in the set-up.)
TEST(AssemblyLoopCheck, AClosedLoopIsKeptWithItsVertices) {
    Body a;
    Body b;
    KeptFace kept(a, 3);
    a.addVertex(new Vertex(Point3d(9, 9, 9)));
    ASSERT_EQ(codeOfAssembly(a, b, kept.face), 0);
    const Body& result = *BooleanEngine::instance().result();
    EXPECT_EQ(result.faceCount(), 1);
    EXPECT_EQ(result.vertexCount(), 3);
    EXPECT_EQ(a.vertexList(), nullptr);
}

// Loops the result must not be handed out with: the assembly refuses it (code 1033) and neither
// hangs on a loop that runs into a cycle elsewhere nor follows a missing link; what it took
// over is freed without a leak or a double free (the sanitizers would tell).
TEST(AssemblyLoopCheck, LoopsThatDoNotCloseOrAreTooShortAreRefused) {
    struct Case {
        const char* name;
        int edges;
        int relinkFrom;  // the edge whose next is changed (-1: none)
        int relinkTo;    // its new next (-1: none)
    };
    const Case cases[] = {
        {"two edges", 2, -1, -1},
        {"last edge leads back into the middle", 5, 4, 2},
        {"an edge leads to itself", 4, 1, 1},
        {"a link is missing", 4, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body a;
        Body b;
        KeptFace kept(a, c.edges);
        if (c.relinkFrom >= 0) {
            kept.edges[c.relinkFrom]->setNext(c.relinkTo >= 0 ? kept.edges[c.relinkTo] : nullptr);
        }
        EXPECT_EQ(codeOfAssembly(a, b, kept.face), 1033);
        EXPECT_STREQ(lastInternalSite(), "assemble: faces without vertices or unsound");
        // Edges after a relinked one that the loop no longer reaches are no part of what the
        // assembly took over: they are the test's to free.
        if (c.relinkFrom >= 0 && c.relinkTo <= c.relinkFrom) {
            for (int i = c.relinkFrom + 1; i < c.edges; ++i) {
                delete kept.edges[i];
            }
        }
    }
}

}  // namespace
}  // namespace Facetron
