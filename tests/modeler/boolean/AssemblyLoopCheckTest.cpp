#include <gtest/gtest.h>

#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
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

// A face of a that the intersection cut: loops of edges, each starting at its own vertex of a,
// some flagged new and listed on the face (the list in the order given), every edge of a loop
// with the loop's mark. The assembly takes the face, its edges and a's vertices over.
struct CutFace {
    struct Loop {
        int edges;
        std::vector<int> newAt;  // which of its edges are new
        unsigned mark;           // kEdgeOutside: kept; kEdgeInside: dropped
    };
    CutFace(Body& a, const std::vector<Loop>& loops, const std::vector<std::pair<int, int>>& listed)
        : face(new Face()) {
        int k = 0;
        for (const Loop& l : loops) {
            std::vector<Edge*> loop;
            for (int i = 0; i < l.edges; ++i, ++k) {
                Vertex* const v = new Vertex(Point3d(k, k * k % 7, 0.25 * k * (k % 3)));
                a.addVertex(v);
                Edge* const e = new Edge();
                e->setVertex(v);
                e->setFace(face);
                e->setFlagOn(l.mark);
                loop.push_back(e);
            }
            for (int i = 0; i < l.edges; ++i) {
                loop[i]->setNext(loop[(i + 1) % l.edges]);
                loop[(i + 1) % l.edges]->setPrev(loop[i]);
            }
            for (int i : l.newAt) {
                loop[i]->setFlagOn(kEdgeNew);
            }
            edges.push_back(loop);
        }
        // The list is built from its end.
        for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
            pushNewEdge(face, edges[it->first][it->second]);
        }
        face->setEdgeLoop(edges[0][0]);
        face->setNext(nullptr);
    }
    Face* face;
    std::vector<std::vector<Edge*>> edges;
};

// A cut face's kept loops become faces of the result in the order the list of new edges
// reaches them, a loop of old edges only (which the list does not reach) first; each piece
// starts at the loop's first listed edge (the head for a loop of old edges only), and holds
// every edge of its loop. Dropped loops, and the vertices only they named, are freed.
TEST(AssemblyLoopCheck, PiecesOfACutFaceKeepTheirOrderAndHeads) {
    struct Piece {
        int loop;
        int edge;  // the piece's first edge
    };
    struct Case {
        const char* name;
        std::vector<CutFace::Loop> loops;  // loop 0 holds the face's head
        std::vector<std::pair<int, int>> listed;
        std::vector<Piece> pieces;  // in the order they join the result
        int vertices;
        // An edge of a kept loop marked inside all the same (-1: none): a loop the propagation
        // would have refused, assembled as the list reaches it.
        std::pair<int, int> markedInside = {-1, -1};
    };
    const Case cases[] = {
        // The disc a hole leaves comes first on the list and is dropped; the head's loop,
        // reached from its second listed edge, is kept.
        {"a dropped loop listed first",
         {{5, {2, 3}, kEdgeOutside}, {3, {0, 1, 2}, kEdgeInside}},
         {{1, 0}, {0, 3}, {1, 1}, {0, 2}, {1, 2}},
         {{0, 3}},
         5},
        // The head's loop holds old edges only: it joins the result before the listed loop.
        {"old edges only at the head",
         {{4, {}, kEdgeOutside}, {3, {0, 1, 2}, kEdgeOutside}},
         {{1, 2}, {1, 0}, {1, 1}},
         {{0, 0}, {1, 2}},
         7},
        // Two kept loops, the one without the head listed first, then a dropped one.
        {"the head's loop listed second",
         {{4, {1}, kEdgeOutside}, {3, {0, 1, 2}, kEdgeOutside}, {3, {0, 1, 2}, kEdgeInside}},
         {{2, 1}, {1, 1}, {0, 1}, {1, 0}, {1, 2}, {2, 0}, {2, 2}},
         {{1, 1}, {0, 1}},
         7},
        {"marks that disagree on a listed loop",
         {{3, {}, kEdgeOutside}, {3, {0, 1, 2}, kEdgeOutside}},
         {{1, 0}, {1, 1}, {1, 2}},
         {{0, 0}, {1, 0}},
         6,
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body a;
        Body b;
        CutFace cut(a, c.loops, c.listed);
        if (c.markedInside.first >= 0) {
            Edge* const e = cut.edges[c.markedInside.first][c.markedInside.second];
            e->setFlagOff(kEdgeClassMarks);
            e->setFlagOn(kEdgeInside);
        }
        ASSERT_EQ(codeOfAssembly(a, b, cut.face), 0);
        const Body& result = *BooleanEngine::instance().result();
        // The result's list holds the last piece to join first.
        std::vector<const Face*> faces;
        for (const Face* f = result.faceList(); f != nullptr; f = f->next()) {
            faces.insert(faces.begin(), f);
        }
        ASSERT_EQ(faces.size(), c.pieces.size());
        for (size_t i = 0; i < faces.size(); ++i) {
            const Piece& p = c.pieces[i];
            EXPECT_EQ(faces[i]->edgeLoop(), cut.edges[p.loop][p.edge]) << "piece " << i;
            for (const Edge* e : cut.edges[p.loop]) {
                EXPECT_EQ(e->face(), faces[i]) << "piece " << i;
            }
        }
        EXPECT_EQ(result.vertexCount(), c.vertices);
    }
}

// A listed loop to be kept that does not close (a missing link) is left to the check, which
// refuses the result; the face's other loop is assembled as ever, and nothing leaks.
TEST(AssemblyLoopCheck, AListedLoopThatDoesNotCloseIsRefused) {
    Body a;
    Body b;
    CutFace cut(a, {{3, {}, kEdgeOutside}, {3, {0}, kEdgeOutside}}, {{1, 0}});
    cut.edges[1][1]->setNext(nullptr);
    EXPECT_EQ(codeOfAssembly(a, b, cut.face), 1033);
    EXPECT_STREQ(lastInternalSite(), "assemble: faces without vertices or unsound");
    // The loop's last edge, which nothing reaches any more, is the test's to free.
    delete cut.edges[1][2];
}

// Pieces made from a loop that does not close can share edges: two listed edges of one broken
// loop each start a piece, or a broken loop runs on into the loop another piece keeps. The
// result is refused, and its release must free every edge exactly once, whichever piece goes
// first (the sanitizers would tell a use after free or a double free).
TEST(AssemblyLoopCheck, PiecesSharingTheEdgesOfABrokenLoopAreFreedOnce) {
    struct Case {
        const char* name;
        std::vector<CutFace::Loop> loops;
        std::vector<std::pair<int, int>> listed;
        std::pair<int, int> relinkFrom;  // the edge whose next is changed
        std::pair<int, int> relinkTo;    // its new next
        int pieces;
    };
    const Case cases[] = {
        // 0 -> 1 -> 2 -> 3 -> 1: the piece from edge 0 runs into the cycle the piece from
        // edge 2 holds.
        {"two listed edges of one loop",
         {{3, {}, kEdgeOutside}, {4, {0, 2}, kEdgeOutside}},
         {{1, 0}, {1, 2}},
         {1, 3},
         {1, 1},
         3},
        // The listed loop's last edge leads into the head's loop, which is kept on its own.
        {"a loop running into another kept loop",
         {{3, {}, kEdgeOutside}, {3, {0}, kEdgeOutside}},
         {{1, 0}},
         {1, 2},
         {0, 1},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body a;
        Body b;
        CutFace cut(a, c.loops, c.listed);
        cut.edges[c.relinkFrom.first][c.relinkFrom.second]->setNext(
            cut.edges[c.relinkTo.first][c.relinkTo.second]);
        EXPECT_EQ(codeOfAssembly(a, b, cut.face), 1033);
        EXPECT_STREQ(lastInternalSite(), "assemble: faces without vertices or unsound");
        EXPECT_EQ(BooleanEngine::instance().result()->faceCount(), c.pieces);
        // The engine's next operation frees the refused result.
        BooleanEngine::instance().reset();
    }
}

// The faces of A far from B are left standing as the complement would turn them, and the turn
// of the result then leaves them alone: afterwards none may still carry the mark that says so
// (it would go into saved files), and the result is the one the full complement gives.
TEST(AssemblyLoopCheck, FacesTheComplementLeftAloneKeepNoMarkOfIt) {
    auto drilled = [](bool forget) {
        Body plate = Body::box(Point3d(0, 0, 0), Vector3d(100, 60, 10));
        for (int i = 0; i < 3; ++i) {
            if (forget) {
                plate.modified();
            }
            plate -= Body::cylinder(Line3d(Point3d(20.0 + 30.0 * i, 30, -1), Vector3d(0, 0, 12)),
                                    4.0, 16);
        }
        return plate;
    };
    const Body fast = drilled(false);
    const Body full = drilled(true);
    int faces = 0;
    for (const Face* f = fast.faceList(); f != nullptr; f = f->next(), ++faces) {
        EXPECT_TRUE(f->isFlagOff(kFaceTurnDeferred)) << "face " << faces;
    }
    EXPECT_EQ(faces, full.faceCount());
    EXPECT_EQ(fast.volume(), full.volume());
}

}  // namespace
}  // namespace Facetron
