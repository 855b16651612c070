/*
 * Tests Face on its own: its constructors, copying and assignment, and the way addEdge and
 * removeEdge keep the circular edge loop and its head. It also tests the plane, area and box
 * computed from the loop and cached until dropped, and the loop walk that throws on a broken loop.
 * Faces are built from point lists with polygonFace, and reference areas come from the signed
 * shoelace sum.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/TopologyTestBodies.h"

namespace Facetron {
namespace {

// A face of the body with one loop through the given points, in order.
Face* polygonFace(Body& b, const std::vector<Point3d>& pts) {
    Face* f = new Face(&b);
    for (const Point3d& p : pts) {
        // Passing f makes each new edge join f's loop. Every point gets its own new vertex, so no
        // two edges share a vertex.
        new Edge(new Vertex(p, &b), f, nullptr, nullptr, nullptr);
    }
    return f;
}

// Shoelace area of a polygon in a plane z = const.
double shoelace(const std::vector<Point3d>& pts) {
    double a = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point3d& p = pts[i];
        // The modulo wraps the last point back to the first, which closes the polygon.
        const Point3d& q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    // The result is signed and positive for a counter-clockwise loop seen from +z. For example,
    // the triangle (0,0), (4,0), (0,3) gives terms 0 + 12 + 0, so the area is 6.
    return 0.5 * a;
}

TEST(FaceTest, ConstructorsStartClean) {
    const Color saved = gDefaultColor;
    // Colour 7 marks the faces made while it is set, so the checks below can tell that the
    // constructors take the global default.
    gDefaultColor = static_cast<Color>(7);
    Body b;
    UnspecifiedSurface s;
    Edge loose;
    Face* f1 = new Face(&b);
    Face* f2 = new Face(&s, &b);
    Face* f3 = new Face(&loose, &s, &b);
    Face f4;
    gDefaultColor = saved;

    // Each constructor given a body pushes the face onto the front of its list, so the list runs
    // from newest to oldest.
    EXPECT_EQ(b.faceList(), f3);
    EXPECT_EQ(f3->next(), f2);
    EXPECT_EQ(f2->next(), f1);
    EXPECT_EQ(f2->surface(), &s);
    EXPECT_EQ(f3->edgeLoop(), &loose);
    EXPECT_EQ(loose.face(), nullptr);  // the loop's edges are left alone
    for (const Face* f : {static_cast<const Face*>(f1), static_cast<const Face*>(&f4)}) {
        EXPECT_EQ(f->flags(), 0u);
        EXPECT_EQ(f->color(), 7);
        EXPECT_EQ(f->attrib(), nullptr);
        EXPECT_EQ(f->prev(), nullptr);
        EXPECT_EQ(f->projInterval(), nullptr);
        EXPECT_EQ(f->tag(), 0);
        EXPECT_EQ(f->edgeLoop(), nullptr);
    }
    f3->setEdgeLoop(nullptr);  // the body must not free a stack edge
    f2->setSurface(nullptr);
    f3->setSurface(nullptr);
}

TEST(FaceTest, AddEdgeInsertsAfterTheHeadAndBecomesHead) {
    Body b;
    Face* f = new Face(&b);
    Vertex* v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = new Vertex(Point3d(i, 0, 0), &b);
    }
    Edge* e0 = new Edge;
    e0->setVertex(v[0]);
    f->addEdge(e0);
    EXPECT_EQ(f->edgeLoop(), e0);
    EXPECT_EQ(e0->next(), e0);
    EXPECT_EQ(e0->prev(), e0);
    EXPECT_EQ(e0->face(), f);

    Edge* e1 = new Edge;
    e1->setVertex(v[1]);
    f->addEdge(e1);
    Edge* e2 = new Edge;
    e2->setVertex(v[2]);
    f->addEdge(e2);
    // Each addEdge inserts after the current head and then makes the new edge the head. e1 after
    // e0 gives e1, e0, and e2 after e1 gives e2, e0, e1.
    EXPECT_EQ(loopVertices(f), (std::vector<Vertex*>{v[2], v[0], v[1]}));

    Edge* e3 = new Edge;
    e3->setVertex(v[3]);
    f->addEdge(e3, e0);  // explicitly after e0
    EXPECT_EQ(f->edgeLoop(), e3);
    // Inserting e3 after e0 gives e2, e0, e3, e1, and e3 becomes the head, so the walk runs e3,
    // e1, e2, e0.
    EXPECT_EQ(loopVertices(f), (std::vector<Vertex*>{v[3], v[1], v[2], v[0]}));
    EXPECT_EQ(f->edgeCount(), 4);

    // A null edge is ignored.
    f->addEdge(nullptr);
    EXPECT_EQ(f->edgeCount(), 4);
}

TEST(FaceTest, RemoveEdge) {
    Body b;
    Face* f = polygonFace(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Face* g = polygonFace(b, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
    Edge* head = f->edgeLoop();
    Edge* other = g->edgeLoop();
    // The heads of the two faces are paired, so the removal below can be seen to unpair them.
    head->addPartner(other);

    f->removeEdge(nullptr);
    f->removeEdge(other);  // belongs to g: ignored
    EXPECT_EQ(f->edgeCount(), 3);
    EXPECT_EQ(other->face(), g);

    Edge* after = head->next();
    // Removing the head moves the head to the next edge.
    f->removeEdge(head);
    EXPECT_EQ(f->edgeLoop(), after);
    EXPECT_EQ(f->edgeCount(), 2);
    EXPECT_EQ(head->next(), nullptr);
    EXPECT_EQ(head->prev(), nullptr);
    EXPECT_EQ(head->face(), nullptr);
    // Removal also breaks the pairing: each edge is left as its own partner.
    EXPECT_EQ(head->partner(), head);
    EXPECT_EQ(other->partner(), other);
    // A removed edge is owned by the caller, so the test deletes it.
    delete head;

    Edge* second = f->edgeLoop()->next();
    f->removeEdge(second);
    delete second;
    Edge* last = f->edgeLoop();
    // With one edge left, it links to itself both ways.
    EXPECT_EQ(last->next(), last);
    EXPECT_EQ(last->prev(), last);
    f->removeEdge(last);
    EXPECT_EQ(f->edgeLoop(), nullptr);
    EXPECT_EQ(f->edgeCount(), 0);
    delete last;
}

TEST(FaceTest, PlaneAndAreaOfPolygons) {
    struct Case {
        const char* name;
        std::vector<Point3d> pts;
    };
    const Case cases[] = {
        {"triangle", {{0, 0, 2}, {4, 0, 2}, {0, 3, 2}}},
        {"square", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}},
        {"non-convex quad", {{0, 0, 2}, {4, 0, 2}, {1, 1, 2}, {0, 4, 2}}},
        {"pentagon", {{0, 0, 2}, {2, 0, 2}, {3, 1, 2}, {1, 3, 2}, {-1, 1, 2}}},
        {"L hexagon", {{0, 0, 2}, {2, 0, 2}, {2, 1, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            std::vector<Point3d> pts = c.pts;
            if (reversed) {
                // Reversing the points flips the sign of the shoelace sum and so the side the
                // normal points to, but not the area.
                pts.assign(c.pts.rbegin(), c.pts.rend());
            }
            Body b;
            Face* f = polygonFace(b, pts);
            const double expected = std::fabs(shoelace(pts));
            // evaluatePlane returns the unsigned area. The non-convex quad and the L shape check
            // that concave corners are counted correctly.
            EXPECT_NEAR(f->evaluatePlane(), expected, 1e-12) << c.name;
            const Plane& pl = f->plane();
            // The normal follows the loop's direction: counter-clockwise seen from +z gives +z.
            const double nz = shoelace(pts) > 0 ? 1.0 : -1.0;
            EXPECT_NEAR(pl.normal.z, nz, 1e-12) << c.name << (reversed ? " reversed" : "");
            EXPECT_NEAR(pl.normal.x, 0.0, 1e-12);
            for (const Point3d& p : pts) {
                EXPECT_NEAR(pl.dist(p), 0.0, 1e-12) << c.name;
            }
        }
    }
}

TEST(FaceTest, DegenerateLoopsGiveTheNullPlane) {
    Body b;
    Face* empty = new Face(&b);
    Face* line = polygonFace(b, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    for (Face* f : {empty, line}) {
        // An empty loop or points all on one line has no plane. The result is zero area, a null
        // normal and d = 0.
        EXPECT_EQ(f->evaluatePlane(), 0.0);
        EXPECT_TRUE(same(f->plane().normal, Vector3d::kNull));
        EXPECT_EQ(f->plane().d, 0.0);
    }
    EXPECT_TRUE(empty->interval().isNull());
}

TEST(FaceTest, CachesAreComputedOnceAndDropped) {
    Body b;
    Face* f = polygonFace(b, {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
    const Plane* p = &f->plane();
    EXPECT_EQ(&f->plane(), p);
    // The cached box is padded by 10 gEpsAbs on every side: the triangle from (0,0,0) to (1,2,0)
    // gives lower (-e,-e,-e) and upper (1+e,2+e,e).
    const double e = 10.0 * gEpsAbs;
    const Interval3d* box = &f->interval();
    EXPECT_TRUE(same(box->lower, Point3d(-e, -e, -e)));
    EXPECT_TRUE(same(box->upper, Point3d(1 + e, 2 + e, e)));
    EXPECT_EQ(&f->interval(), box);

    // A stale cache stays until dropped.
    f->edgeLoop()->vertex()->setPoint(Point3d(0, 0, 5));
    // Moving a vertex does not refresh the box; it still ends at z = e.
    EXPECT_EQ(f->interval().upper.z, e);
    f->deleteInterval();
    // After deleteInterval the box is rebuilt from the moved vertex at z = 5.
    EXPECT_EQ(f->interval().upper.z, 5 + e);

    f->setProjInterval(IntInterval3d(IntPoint3d(1, 2, 3), IntPoint3d(4, 5, 6)));
    f->setFlagOn(kFaceFrontFacingFlag | kFaceConvexFlag);
    // Setting a second projected box replaces the first.
    f->setProjInterval(IntInterval3d(IntPoint3d(0, 0, 0), IntPoint3d(9, 9, 9)));
    EXPECT_EQ(f->projInterval()->upper, IntPoint3d(9, 9, 9));
    // Dropping the projected box also clears the front-facing flag but leaves the convex flag set.
    f->deleteProjInterval();
    EXPECT_EQ(f->projInterval(), nullptr);
    EXPECT_TRUE(f->isFlagOff(kFaceFrontFacingFlag));
    EXPECT_TRUE(f->isFlagOn(kFaceConvexFlag));

    f->setProjInterval(IntInterval3d(IntPoint3d(0, 0, 0), IntPoint3d(1, 1, 1)));
    // modified drops the projected box and the plane.
    f->modified();
    EXPECT_EQ(f->projInterval(), nullptr);
    // The moved head vertex is the last point given, so the loop is now (0,0,0), (1,0,0), (0,0,5).
    // That loop lies in the plane y = 0 and runs so that its normal is -y.
    EXPECT_NEAR(f->plane().normal.y, -1.0, 1e-12);  // recomputed from the moved vertex
}

TEST(FaceTest, CopyConstructionSharesTheLoopWithoutCaches) {
    Body b;
    new UnspecifiedSurface(&b);
    Face* f = polygonFace(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    f->setSurface(b.surfaceList());
    f->setFlagOn(kFaceConvexFlag);
    int attrib = 0;
    f->setAttrib(&attrib);
    f->plane();
    f->setProjInterval(IntInterval3d(IntPoint3d(0, 0, 0), IntPoint3d(1, 1, 1)));

    Face copy(*f);
    // A copy shares the loop, surface, attribute and colour. It starts with no flags, no list link
    // and no projected box.
    EXPECT_EQ(copy.edgeLoop(), f->edgeLoop());
    EXPECT_EQ(copy.surface(), f->surface());
    EXPECT_EQ(copy.attrib(), &attrib);
    EXPECT_EQ(copy.color(), f->color());
    EXPECT_EQ(copy.flags(), 0u);
    EXPECT_EQ(copy.next(), nullptr);
    EXPECT_EQ(copy.projInterval(), nullptr);
}

TEST(FaceTest, AssignmentCopiesFieldsAndOwnsItsCaches) {
    Body b;
    Face* f = polygonFace(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    f->plane();
    f->interval();
    f->setProjInterval(IntInterval3d(IntPoint3d(0, 0, 0), IntPoint3d(1, 1, 1)));
    f->setFlagOn(kFaceFrontFacingFlag);
    f->setTag(42);
    {
        Face g;
        g.setProjInterval(IntInterval3d(IntPoint3d(5, 5, 5), IntPoint3d(6, 6, 6)));
        // Assigning replaces g's own projected box with a separate copy of f's box.
        g = *f;
        EXPECT_EQ(g.edgeLoop(), f->edgeLoop());
        EXPECT_EQ(g.next(), f->next());
        EXPECT_EQ(g.tag(), 42);
        EXPECT_EQ(g.flags(), f->flags());
        ASSERT_NE(g.projInterval(), nullptr);
        EXPECT_NE(g.projInterval(), f->projInterval());
        EXPECT_EQ(g.projInterval()->upper, IntPoint3d(1, 1, 1));
        EXPECT_TRUE(same(g.plane().normal, f->plane().normal));
        // Each face keeps its own plane object, so both can be freed independently.
        EXPECT_NE(&g.plane(), &f->plane());
        Face& alias = g;
        // Self-assignment leaves the tag and the projected box in place.
        g = alias;
        EXPECT_EQ(g.tag(), 42);
        EXPECT_NE(g.projInterval(), nullptr);
    }  // g frees its own caches; f's stay valid
    EXPECT_EQ(f->projInterval()->upper, IntPoint3d(1, 1, 1));
}

TEST(FaceTest, AssignmentTakesTheSourcesCachesAndDropsTheTargets) {
    // The target's own plane and box describe its old loop: after taking another loop they
    // must go, whether or not the source holds caches of its own.
    Body b;
    Face* f = polygonFace(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Face* k = polygonFace(b, {{0, 0, 5}, {0, 1, 5}, {1, 1, 5}});
    // k's points run clockwise seen from +z, so its plane normal is -z.
    Face g(*k);
    EXPECT_NEAR(g.plane().normal.z, -1.0, 1e-12);
    EXPECT_EQ(g.interval().lower.z, 5.0 - 10.0 * gEpsAbs);
    // Dropping f's caches tests the case of a source without caches.
    f->modified();
    g = *f;
    EXPECT_NEAR(g.plane().normal.z, 1.0, 1e-12);
    EXPECT_NEAR(g.plane().d, 0.0, 1e-12);
    EXPECT_EQ(g.interval().upper.z, 10.0 * gEpsAbs);

    // With caches in the source, the target answers with the same values, also after the
    // source drops its own and its loop moves.
    Face* h = polygonFace(b, {{0, 0, 2}, {2, 0, 2}, {2, 3, 2}});
    const Interval3d box = h->interval();
    const double d = h->plane().d;
    // g takes h's cached box and plane values. The changes to h after this do not reach them.
    g = *h;
    h->modified();
    h->edgeLoop()->vertex()->setPoint(Point3d(0, 0, 7));
    EXPECT_EQ(g.interval().upper.y, box.upper.y);
    EXPECT_EQ(g.interval().upper.z, box.upper.z);
    EXPECT_EQ(g.plane().d, d);
    EXPECT_EQ(h->interval().upper.z, 7.0 + 10.0 * gEpsAbs);
}

TEST(FaceTest, EdgeCountThrowsOnABrokenLoop) {
    Body b;
    Face* f = polygonFace(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Edge* e = f->edgeLoop()->next();
    Edge* saved = e->next();
    // A null next link ends the walk before it returns to the head.
    e->setNext(nullptr);
    EXPECT_THROW(f->edgeCount(), ErrorCode);
    // evaluatePlane walks the same loop and throws the same way.
    EXPECT_THROW(f->evaluatePlane(), ErrorCode);
    e->setNext(e);  // runs into itself without returning to the head
    EXPECT_THROW(f->edgeCount(), ErrorCode);
    // With the link restored the loop is whole again, so the body can be freed.
    e->setNext(saved);
    EXPECT_EQ(f->edgeCount(), 3);
}

}  // namespace
}  // namespace Facetron
