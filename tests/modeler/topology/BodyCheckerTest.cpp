/*
 * Checks that checkBody accepts sound bodies and names each kind of damage it finds. The bodies
 * checked are a cube, a torus, an empty body and a tetrahedron built by hand. In the table-driven
 * test, each case damages a fresh cube, reads the report and then restores the cube with the
 * closure it returned, so the restore is checked as well. Further tests cover open bodies, faces
 * with too few edges, and reports that get cut short. The optional int argument sets the expected
 * value of V - E/2 + F, where E counts edges in face loops, so each pair of partners counts once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/MakeEdge.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/TopologyTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

// A torus of n x n quadrilaterals (Euler characteristic 0).
Body torus(int n) {
    // Vertex (i, j) sits at angle u around the main axis and angle v around the tube, with tube
    // radius 1 about a circle of radius 3.
    std::vector<Point3d> pts;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double u = kTwoPi * i / n, v = kTwoPi * j / n;
            const double r = 3 + std::cos(v);
            pts.emplace_back(r * std::cos(u), r * std::sin(u), std::sin(v));
        }
    }
    std::vector<std::vector<int>> faces;
    // Indices wrap with % n, so the last row and column join back to the first. With n = 4, at(4,
    // 0) is 0 and at(3, 3) is 15.
    auto at = [n](int i, int j) { return (i % n) * n + j % n; };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Each face runs (i,j), (i+1,j), (i+1,j+1), (i,j+1), so two neighbouring quads cross
            // their shared side in opposite directions.
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return polyhedron(pts, faces);
}

TEST(BodyCheckerTest, SoundBodiesPass) {
    EXPECT_EQ(checkBody(unitCube()), "");
    Body t = torus(4);
    // For n = 4, V - E/2 + F = 16 - 64/2 + 16 = 0, so the torus passes only when 0 is given.
    EXPECT_EQ(checkBody(t, 0), "");
    // Without an expected value the check falls back to the one a cube meets, so the torus fails
    // on its Euler characteristic.
    EXPECT_NE(checkBody(t).find("Euler characteristic"), std::string::npos);
    const Body empty;
    EXPECT_EQ(checkBody(empty, 0), "");

    // The tetrahedron made by the Euler operator.
    Body b;
    Vertex* v[4];
    const Point3d p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i] = new Vertex(p[i], &b);
    }
    Face* f[4];
    for (Face*& x : f) {
        x = new Face(&b);
    }
    // The six calls use every pair of the four faces once and every pair of the four vertices
    // once.
    me(f[0], f[1], v[1], v[0]);
    me(f[0], f[2], v[2], v[1]);
    me(f[0], f[3], v[0], v[2]);
    me(f[1], f[2], v[1], v[3]);
    me(f[2], f[3], v[2], v[3]);
    me(f[3], f[1], v[0], v[3]);
    EXPECT_EQ(checkBody(b), "");
}

// A cube, a way to break it, a way to mend it, and what the checker must say.
struct BrokenCase {
    const char* expected;
    // Damages the given cube and returns a closure that undoes exactly that damage, captured by
    // value so it outlives the lambda.
    std::function<std::function<void()>(Body&, std::vector<Vertex*>&)> breakIt;
};

Edge* edge01(Body& b, std::vector<Vertex*>& v) {
    return findEdge(b, v[0], v[1]);
}

TEST(BodyCheckerTest, BrokenCubesAreReported) {
    // These stray entities belong to no body. They are static because the case lambdas capture
    // nothing and can only name objects with static storage.
    static Vertex strayVertex(Point3d(9, 9, 9));
    static UnspecifiedSurface straySurface;
    static UnspecifiedCurve strayCurve;
    static Edge strayEdge;
    const BrokenCase cases[] = {
        {"prev does not lead back",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Edge* saved = e->prev();
             // Pointing prev at next breaks the rule that e->prev()->next() leads back to e.
             e->setPrev(e->next());
             return [=] { e->setPrev(saved); };
         }},
        {"face pointer",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Face* saved = e->face();
             // Gives e its partner's face, so e no longer lies in the loop of the face it names.
             e->setFace(e->partner()->face());
             return [=] { e->setFace(saved); };
         }},
        {"vertex not in the body's vertex list",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             e->setVertex(&strayVertex);
             return [=] { e->setVertex(v[0]); };
         }},
        {"no vertex",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             e->setVertex(nullptr);
             return [=] { e->setVertex(v[0]); };
         }},
        {"surface not in the body's surface list",
         [](Body& b, std::vector<Vertex*>&) {
             // Only the first face gets the stray surface. The mend sets it back to null, which
             // the sound cube has.
             b.faceList()->setSurface(&straySurface);
             return [&b] { b.faceList()->setSurface(nullptr); };
         }},
        {"curve not in the body's curve list",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             e->setCurve(&strayCurve, false);
             return [=] { e->setCurve(nullptr, false); };
         }},
        {"lies on another segment",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Edge* x = findEdge(b, v[1], v[2]);
             Edge* p = e->partner();
             Edge* q = x->partner();
             // Swaps partners crosswise: e gets x's partner and x gets e's. Every edge still has
             // exactly one partner, but e and q join different vertex pairs.
             e->setPartner(q);
             q->setPartner(e);
             x->setPartner(p);
             p->setPartner(x);
             return [=] {
                 e->setPartner(p);
                 p->setPartner(e);
                 x->setPartner(q);
                 q->setPartner(x);
             };
         }},
        {"3 members instead of 2",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Edge* x = findEdge(b, v[1], v[2]);
             Edge* xp = x->partner();
             // x leaves its own group and joins e's, so e's group holds three members. The third
             // argument of the checker's message comes from that group.
             x->removePartner();
             e->addPartner(x);
             return [=] {
                 x->removePartner();
                 x->addPartner(xp);
             };
         }},
        {"1 members instead of 2",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Edge* p = e->partner();
             // e is left as the only member of its group. The mend adds back the partner saved
             // earlier.
             e->removePartner();
             return [=] { e->addPartner(p); };
         }},
        {"approximating flag differs",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             // Sets the flag on one side of the pair only, so the two partners disagree.
             e->setFlagOn(kEdgeApproxFlag);
             return [=] { e->setFlagOff(kEdgeApproxFlag); };
         }},
        {"bridge flag differs",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v)->partner();
             e->setFlagOn(kEdgeBridgeFlag);
             return [=] { e->setFlagOff(kEdgeBridgeFlag); };
         }},
        {"outside the body's loops",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Edge* p = e->partner();
             // Only e is repointed; p still names e. The checker must catch an edge that lies in
             // no face loop before it looks at symmetry.
             e->setPartner(&strayEdge);
             return [=] { e->setPartner(p); };
         }},
        {"null partner",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Edge* p = e->partner();
             // One-sided damage: e still names p, but p names nothing.
             p->setPartner(nullptr);
             return [=] { p->setPartner(e); };
         }},
        {"loop ends in a null next",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Edge* n = e->next();
             e->setNext(nullptr);
             return [=] { e->setNext(n); };
         }},
        {"runs into itself",
         [](Body& b, std::vector<Vertex*>&) {
             Edge* head = b.faceList()->edgeLoop();
             Edge* last = head->prev();
             // last now skips head, so a walk from head circles through head->next() without ever
             // coming back to head.
             last->setNext(head->next());
             return [=] { last->setNext(head); };
         }},
        {"runs into the loop of face",
         [](Body& b, std::vector<Vertex*>& v) {
             Edge* e = edge01(b, v);
             Edge* n = e->next();
             // e's successor becomes its partner, which sits in the neighbouring face's loop.
             e->setNext(e->partner());
             return [=] { e->setNext(n); };
         }},
        {"face list runs into itself",
         [](Body& b, std::vector<Vertex*>&) {
             Face* f = b.faceList()->next();
             Face* n = f->next();
             // The second face points back to the head, so walking the face list never reaches
             // null.
             f->setNext(b.faceList());
             return [=] { f->setNext(n); };
         }},
        {"vertex list runs into itself",
         [](Body& b, std::vector<Vertex*>&) {
             Vertex* last = b.vertexList();
             while (last->next() != nullptr) {
                 last = last->next();
             }
             // Closes the vertex list into a ring. The mend sets the old tail's next back to null.
             last->setNext(b.vertexList());
             return [=] { last->setNext(nullptr); };
         }},
        {"Euler characteristic V - E/2 + F = 9 - 12 + 6 = 3",
         [](Body& b, std::vector<Vertex*>&) {
             // The new vertex is put at the head of the vertex list, which is why the mend unlinks
             // it by setting the head to extra->next(). With one vertex more, the cube gives 9 -
             // 12 + 6 = 3 instead of 2.
             Vertex* extra = new Vertex(Point3d(5, 5, 5), &b);
             return [&b, extra] {
                 b.setVertexList(extra->next());
                 delete extra;
             };
         }},
    };
    for (const BrokenCase& c : cases) {
        std::vector<Vertex*> v;
        // A fresh cube for each case keeps one case's damage from hiding or causing another case's
        // report.
        Body b = unitCube(&v);
        auto mend = c.breakIt(b, v);
        const std::string report = checkBody(b);
        EXPECT_NE(report.find(c.expected), std::string::npos)
            << "expected \"" << c.expected << "\" in:\n"
            << report;
        mend();
        // A clean report after mend() shows the damage was fully undone, and so that the case
        // changed only what it meant to change.
        EXPECT_EQ(checkBody(b), "") << "not mended: " << c.expected;
    }
}

TEST(BodyCheckerTest, OpenBodiesSkipTheClosedChecks) {
    // Two triangles sharing an edge: free edges, and an edge pair running the same way.
    std::vector<Vertex*> v;
    // The first triangle crosses the shared side from 0 to 1 and the second from 1 to 0. The other
    // four sides have no partner.
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 3, 1}},
                        nullptr, &v);
    BodyCheckOptions open;
    open.closed = false;
    EXPECT_EQ(checkBody(b, open), "");
    const std::string closedReport = checkBody(b);
    // In closed mode each free side is a partner group of one, so the report says "1 members
    // instead of 2".
    EXPECT_NE(closedReport.find("instead of 2"), std::string::npos);

    Edge* e = findEdge(b, v[0], v[1]);
    Face* g = new Face(&b);
    // same starts at v[0], as e does. Pairing them makes two partners run in the same direction,
    // which only the closed check rejects.
    Edge* same = new Edge(v[0], g, nullptr, nullptr, nullptr);
    new Edge(v[1], g, nullptr, nullptr, nullptr);
    new Edge(v[3], g, nullptr, nullptr, nullptr);
    // Unlinks e's old partner from the pair and leaves it as a free edge, which open mode accepts.
    e->partner()->removePartner();
    e->addPartner(same);
    EXPECT_EQ(checkBody(b, open), "");
    EXPECT_NE(checkBody(b).find("same direction as its partner"), std::string::npos);
}

TEST(BodyCheckerTest, ClosedBodiesNeedThreeEdgesPerFace) {
    Body b;
    Vertex* a = new Vertex(Point3d(0, 0, 0), &b);
    Vertex* c = new Vertex(Point3d(1, 0, 0), &b);
    Face* f = new Face(&b);
    Face* g = new Face(&b);
    me(f, g, a, c);
    // Two faces of two edges each: a degenerate closed shell (V - E/2 + F = 2 - 2 + 2).
    EXPECT_NE(checkBody(b).find("only 2 edges"), std::string::npos);
    // An empty face added to the body must be reported on its own.
    new Face(&b);
    EXPECT_NE(checkBody(b).find("no edges"), std::string::npos);
}

TEST(BodyCheckerTest, ReportsAreCapped) {
    Body b = unitCube();
    UnspecifiedCurve stray;
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        // Gives two edges of each of the six faces the stray curve, twelve faults in all, enough
        // for the report to be cut off with "...".
        f->edgeLoop()->setCurve(&stray, false);
        f->edgeLoop()->next()->setCurve(&stray, false);
    }
    const std::string report = checkBody(b);
    EXPECT_NE(report.find("..."), std::string::npos);
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        // Clears the references before the function returns. stray is declared after b, so it is
        // destroyed first.
        f->edgeLoop()->setCurve(nullptr, false);
        f->edgeLoop()->next()->setCurve(nullptr, false);
    }
}

}  // namespace
}  // namespace Facetron
