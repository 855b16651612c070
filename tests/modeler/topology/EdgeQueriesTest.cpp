/*
 * Tests Edge's geometric queries. They cover the edge vector, line and plane, the angle between
 * faces and its convex, concave and straight tests, the turn between successive edges, and the
 * in-face normal. They also cover recognising edges as lying on a circle, which depends on the
 * kind of surface on the neighbouring facets, and vertex normals cached as VertexSurfaceData
 * entries on vertices. Bodies come from cube, frustum and polyhedron, edges are found by their end
 * points with edgeBetween, and forEachEdge, centroid and dataCount are the shared walking helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/SphereSurface.h"
#include "modeler/construction/TorusSurface.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"
#include "tests/modeler/topology/EditingTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using editing::cube;
using editing::edgeBetween;
using editing::frustum;

// Visits exactly edgeCount() edges per face by counting instead of waiting to come back to the
// head.
template <class F>
void forEachEdge(const Body& b, F fn) {
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        Edge* e = f->edgeLoop();
        for (int i = 0, n = f->edgeCount(); i < n; ++i, e = e->next()) {
            fn(e);
        }
    }
}

// The mean of the loop points, used as a point inside the face to check which way an edge normal
// points.
Point3d centroid(const Face* f) {
    Vector3d sum = Vector3d::kNull;
    const auto pts = editing::loopPoints(f);
    for (const Point3d& p : pts) {
        sum += Vector3d(p.x, p.y, p.z);
    }
    sum /= static_cast<double>(pts.size());
    return Point3d(sum.x, sum.y, sum.z);
}

// Length of the vertex's list of cached surface data.
int dataCount(const Vertex* v) {
    int n = 0;
    for (const VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr; d = d->next()) {
        ++n;
    }
    return n;
}

TEST(EdgeQueries, LineQueriesFollowStartAndEndPoints) {
    // The cube has its corner at (1, 2, 3) and side 2, so the chosen edge runs 2 along x.
    Body b = cube(Point3d(1, 2, 3), 2.0);
    Edge* e = edgeBetween(b, Point3d(1, 2, 3), Point3d(3, 2, 3));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->vector().isEqual(Vector3d(2, 0, 0)));
    EXPECT_TRUE(e->unitVector().isEqual(Vector3d(1, 0, 0)));
    EXPECT_TRUE(e->point().isEqual(Point3d(1, 2, 3)));
    EXPECT_TRUE(e->line().point.isEqual(Point3d(1, 2, 3)));
    // The line keeps the unnormalised edge vector as its direction.
    EXPECT_TRUE(e->line().direction.isEqual(Vector3d(2, 0, 0)));
    // The face y = 2 points to -y.
    EXPECT_TRUE(e->plane().isEqual(Plane(Vector3d(0, -1, 0), 2.0)));
    EXPECT_EQ(e->surface(), nullptr);
    EXPECT_EQ(checkBody(b), "");
}

TEST(EdgeQueries, EveryCubeEdgeIsRightAngledConvexWithInwardNormal) {
    Body b = cube();
    int edges = 0;
    forEachEdge(b, [&](Edge* e) {
        ++edges;
        // Two faces of a cube meet at π/2.
        EXPECT_NEAR(e->angleBetweenFaces(), kHalfPi, 1e-12);
        EXPECT_TRUE(e->angleBetweenFacesIsConvex());
        EXPECT_FALSE(e->angleBetweenFacesIsConcave());
        EXPECT_FALSE(e->angleBetweenFacesIsStraight());
        const Vector3d n = e->normal();
        EXPECT_NEAR(n.length(), 1.0, 1e-12);
        EXPECT_NEAR(n % e->vector(), 0.0, 1e-12);
        EXPECT_NEAR(n % e->face()->plane().normal, 0.0, 1e-12);
        const Point3d mid = e->point() + e->vector() * 0.5;
        // The centroid of a cube face lies half a side inward from each edge midpoint, so a normal
        // pointing into the face gives a clearly positive dot product.
        EXPECT_GT(n % (centroid(e->face()) - mid), 0.4);
    });
    EXPECT_EQ(edges, 24);
}

TEST(EdgeQueries, ReentrantEdgeOfAnLShapeIsConcave) {
    // An L-shaped prism; the vertical edge at (1, 1) is re-entrant.
    const std::vector<Point3d> pts = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0},
                                      {1, 2, 0}, {0, 2, 0}, {0, 0, 1}, {2, 0, 1},
                                      {2, 1, 1}, {1, 1, 1}, {1, 2, 1}, {0, 2, 1}};
    // The bottom loop runs backwards so that it faces down, and side quad i joins bottom points i,
    // i+1 to the top points 6 above. The L has area 3 and height 1, hence volume 3.
    std::vector<std::vector<int>> loops = {{5, 4, 3, 2, 1, 0}, {6, 7, 8, 9, 10, 11}};
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        loops.push_back({i, j, j + 6, i + 6});
    }
    Body b = polyhedron(pts, loops);
    ASSERT_EQ(checkBody(b), "");
    EXPECT_NEAR(editing::volume(b), 3.0, 1e-12);
    for (const auto& [from, to] : {std::make_pair(Point3d(1, 1, 0), Point3d(1, 1, 1)),
                                   std::make_pair(Point3d(1, 1, 1), Point3d(1, 1, 0))}) {
        const Edge* e = edgeBetween(b, from, to);
        ASSERT_NE(e, nullptr);
        // The re-entrant edge gives 3π/2 and counts as concave from either side.
        EXPECT_NEAR(e->angleBetweenFaces(), 1.5 * kPi, 1e-12);
        EXPECT_TRUE(e->angleBetweenFacesIsConcave());
        EXPECT_FALSE(e->angleBetweenFacesIsConvex());
    }
    // The corner of the top face at (1, 1) turns the other way than its convex corners.
    const Edge* reentrant = edgeBetween(b, Point3d(1, 1, 1), Point3d(1, 2, 1));
    const Edge* convex = edgeBetween(b, Point3d(2, 0, 1), Point3d(2, 1, 1));
    ASSERT_NE(reentrant, nullptr);
    ASSERT_NE(convex, nullptr);
    // At the reflex corner the turn is π/2, at a right-angled convex corner 3π/2.
    EXPECT_NEAR(reentrant->angleBetweenEdges(), kHalfPi, 1e-12);
    EXPECT_NEAR(convex->angleBetweenEdges(), 1.5 * kPi, 1e-12);
}

TEST(EdgeQueries, CoplanarTrianglesAreStraightAndFreeEdgesHaveNoAngle) {
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    const Edge* shared = edgeBetween(b, Point3d(0, 0, 0), Point3d(1, 1, 0));
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(shared->isManifold());
    // The shared diagonal gives π, which counts as straight and as neither convex nor concave.
    EXPECT_NEAR(shared->angleBetweenFaces(), kPi, 1e-12);
    EXPECT_TRUE(shared->angleBetweenFacesIsStraight());
    EXPECT_FALSE(shared->angleBetweenFacesIsConvex());
    EXPECT_FALSE(shared->angleBetweenFacesIsConcave());

    const Edge* free = edgeBetween(b, Point3d(0, 0, 0), Point3d(1, 0, 0));
    ASSERT_NE(free, nullptr);
    // An edge with no face on its other side reports 0 and none of the three kinds.
    EXPECT_EQ(free->angleBetweenFaces(), 0.0);
    EXPECT_FALSE(free->angleBetweenFacesIsStraight());
    EXPECT_FALSE(free->angleBetweenFacesIsConvex());
    EXPECT_FALSE(free->angleBetweenFacesIsConcave());
}

TEST(EdgeQueries, FacesFoldedBackOntoEachOtherMeetAtZero) {
    // A lamina: the same triangle twice, once each way round.
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 1}});
    ASSERT_EQ(checkBody(b), "");
    forEachEdge(b, [](Edge* e) { EXPECT_EQ(e->angleBetweenFaces(), 0.0); });
}

TEST(EdgeQueries, CornersOfACounterClockwiseSquare) {
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    // Each corner of a counter-clockwise square gives 3π/2.
    forEachEdge(b, [](Edge* e) { EXPECT_NEAR(e->angleBetweenEdges(), 1.5 * kPi, 1e-12); });
    // A corner where the boundary runs straight on.
    Body c = polyhedron({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {{0, 1, 2, 3}});
    // Where the boundary runs straight on, the value is 2π.
    EXPECT_NEAR(edgeBetween(c, Point3d(1, 0, 0), Point3d(2, 0, 0))->angleBetweenEdges(), kTwoPi,
                1e-12);
}

TEST(EdgeQueries, DegenerateAndUnlinkedEdgesGiveNullVectors) {
    // The repeated vertex 0 makes a zero-length edge.
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1, 2}});
    const Edge* e = edgeBetween(b, Point3d(0, 0, 0), Point3d(0, 0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->vector().isExactNull());
    EXPECT_TRUE(e->unitVector().isExactNull());
    EXPECT_TRUE(e->normal().isExactNull());

    Vertex v(Point3d(1, 2, 3));
    // An edge with a vertex but no face or links gives null results, an invalid plane and no
    // circle.
    Edge loose(&v, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(loose.vector().isExactNull());
    EXPECT_TRUE(loose.normal().isExactNull());
    EXPECT_EQ(loose.surface(), nullptr);
    EXPECT_FALSE(loose.plane().isValid());
    EXPECT_EQ(loose.angleBetweenFaces(), 0.0);
    EXPECT_FALSE(loose.isOnCircle());
    EXPECT_EQ(loose.circle().radius, 0.0);
    Edge noVertex;
    // Without a vertex there is no point, and the call throws.
    EXPECT_THROW(noVertex.point(), ErrorCode);
}

class CircleRecognition : public ::testing::Test {
protected:
    static constexpr int kN = 8;
    // faces is declared before body, so it exists when frustum fills it during body's
    // initialisation.
    CircleRecognition() : body(frustum(kN, 1.0, 1.0, 2.0, &faces)) {}

    // An edge of the bottom face (first point on the x axis) and its partner in a facet.
    Edge* bottomEdge() const {
        const double a = kTwoPi / kN;
        // The edge runs from angle 2π/8 back to angle 0 in the bottom face.
        return edgeBetween(body, Point3d(std::cos(a), std::sin(a), 0), Point3d(1, 0, 0));
    }
    // A vertical side edge at angle 0, which lies on no circle.
    Edge* sideEdge() const { return edgeBetween(body, Point3d(1, 0, 0), Point3d(1, 0, 2)); }
    void setSideSurface(Surface* s) {
        for (int i = 2; i < kN + 2; ++i) {
            faces[i]->setSurface(s);
        }
    }

    std::vector<Face*> faces;
    Body body;
};

// Radius 1 and height 2, with faces[0] the bottom, faces[1] the top and faces[2] onward the
// facets.
TEST_F(CircleRecognition, EndEdgesOfACylinderLieOnFullCircles) {
    ASSERT_EQ(checkBody(body), "");
    int onCircle = 0;
    forEachEdge(body, [&](Edge* e) {
        const bool end = e->face() == faces[0] || e->face() == faces[1] ||
                         e->partner()->face() == faces[0] || e->partner()->face() == faces[1];
        EXPECT_EQ(e->isOnCircle(), end);
        EXPECT_EQ(e->isOnFullCircle(), end);
        onCircle += end ? 1 : 0;
        if (end) {
            const Circle3d c = e->circle();
            const double z = e->point().z;
            EXPECT_TRUE(c.center().isEqual(Point3d(0, 0, z)));
            EXPECT_NEAR(c.radius, 1.0, 1e-12);
            EXPECT_TRUE(c.normal().isParallel(Vector3d::kZDir));
        } else {
            EXPECT_EQ(e->circle().radius, 0.0);
            EXPECT_TRUE(e->circle().normal().isExactNull());
        }
    });
    // Each end has 8 edges, each with a partner in a facet: 2 × 2 × 8 = 32.
    EXPECT_EQ(onCircle, 4 * kN);
    EXPECT_FALSE(sideEdge()->isOnCircle());
}

TEST_F(CircleRecognition, AFacetOfAnotherSurfaceBreaksTheFullCircle) {
    // Replacing the surface of the facet next to bottomEdge breaks the circle there.
    faces[2]->setSurface(new UnspecifiedSurface(&body));
    // faces[2] lies between the points at angle 0 and 2 pi / n.
    EXPECT_FALSE(bottomEdge()->isOnCircle());
    EXPECT_FALSE(bottomEdge()->partner()->isOnCircle());
    const Edge* other = edgeBetween(body, Point3d(1, 0, 0),
                                    Point3d(std::cos(-kTwoPi / kN), std::sin(-kTwoPi / kN), 0));
    ASSERT_NE(other, nullptr);
    // The next edge round still lies on a circle, but no longer on a full one.
    EXPECT_TRUE(other->isOnCircle());
    EXPECT_FALSE(other->isOnFullCircle());
}

TEST_F(CircleRecognition, SurfaceKindsDecide) {
    struct Case {
        const char* name;
        Surface* (*make)(Body*);
        bool bottomOnCircle;
    };
    const Case cases[] = {
        {"cylinder across",
         [](Body* b) -> Surface* {
             return new CylinderSurface(Line3d(Point3d(0, 0, 0), Vector3d::kXDir), 1, 8, b);
         },
         false},
        {"sphere",
         [](Body* b) -> Surface* { return new SphereSurface(Point3d(0, 0, 1), 1.5, 8, b); }, true},
        {"torus about z",
         [](Body* b) -> Surface* { return new TorusSurface(Line3d::kZAxis, 3, 1, 8, 8, b); }, true},
        {"torus cut along a meridian",
         [](Body* b) -> Surface* { return new TorusSurface(Line3d::kXAxis, 3, 1, 8, 8, b); }, true},
        {"torus cut off its axis point",
         [](Body* b) -> Surface* {
             return new TorusSurface(Line3d(Point3d(0, 0, 5), Vector3d::kXDir), 3, 1, 8, 8, b);
         },
         false},
        {"torus at a slant",
         [](Body* b) -> Surface* {
             return new TorusSurface(Line3d(Point3d(0, 0, 0), Vector3d(1, 0, 1)), 3, 1, 8, 8, b);
         },
         false},
        {"unspecified", [](Body* b) -> Surface* { return new UnspecifiedSurface(b); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSideSurface(c.make(&body));
        // Side surfaces that allow the end circle: the sphere and the three tori whose axis is z
        // or x. The cylinder across the axis, the off-centre and slanted tori, and the unspecified
        // surface do not.
        EXPECT_EQ(bottomEdge()->isOnCircle(), c.bottomOnCircle);
        EXPECT_EQ(bottomEdge()->partner()->isOnCircle(), c.bottomOnCircle);
        EXPECT_EQ(bottomEdge()->isOnFullCircle(), c.bottomOnCircle);
        EXPECT_FALSE(sideEdge()->isOnCircle());
    }
}

// Surfaces of kinds the circle test does not know.
class OddSurface : public UnspecifiedSurface {
public:
    // Behaves as an unspecified surface but reports whatever type it is given.
    explicit OddSurface(Type t, Body* b) : UnspecifiedSurface(b), t_(t) {}
    Type type() const override { return t_; }
    Surface* copy() const override { return new OddSurface(*this); }

private:
    Type t_;
};

TEST_F(CircleRecognition, UnknownSurfaceTypesAreRefused) {
    // Both an unnamed value and kCylinder reported by an object that is not a cylinder surface
    // must throw eBadSurfaceType.
    for (Surface::Type t : {static_cast<Surface::Type>(7), Surface::kCylinder}) {
        setSideSurface(new OddSurface(t, &body));
        EXPECT_THROW(
            {
                try {
                    bottomEdge()->isOnCircle();
                } catch (ErrorCode code) {
                    EXPECT_EQ(code, eBadSurfaceType);
                    // Rethrown so that EXPECT_THROW also sees it after the code has been checked.
                    throw;
                }
            },
            ErrorCode);
    }
}

TEST(EdgeQueries, ConeEndCirclesHaveTheirOwnRadii) {
    // A cone frustum with bottom radius 2, top radius 1 and height 1, so each end circle has its
    // own radius.
    Body b = frustum(6, 2.0, 1.0, 1.0);
    const Edge* top =
        edgeBetween(b, Point3d(1, 0, 1), Point3d(std::cos(kPi / 3), std::sin(kPi / 3), 1));
    const Edge* bottom =
        edgeBetween(b, Point3d(2 * std::cos(kPi / 3), 2 * std::sin(kPi / 3), 0), Point3d(2, 0, 0));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(top->isOnFullCircle());
    EXPECT_TRUE(bottom->isOnFullCircle());
    EXPECT_NEAR(top->circle().radius, 1.0, 1e-12);
    EXPECT_NEAR(bottom->circle().radius, 2.0, 1e-12);
    EXPECT_TRUE(top->circle().center().isEqual(Point3d(0, 0, 1)));
}

TEST(VertexNormals, PlanarFacesUseTheirPlaneNormal) {
    Body b = cube();
    forEachEdge(b, [](Edge* e) {
        // Without a surface the normal is the face plane's, and no entry is cached on the vertex.
        EXPECT_TRUE(e->vertexNormal().isEqual(e->face()->plane().normal, 1e-24));
        EXPECT_EQ(e->vertex()->vertexSurfaceData(e), nullptr);
    });
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        EXPECT_EQ(v->vertexSurfaceDataList(), nullptr);
    }
}

TEST(VertexNormals, CylinderFacetsUseTheRadialNormalOnce) {
    std::vector<Face*> faces;
    Body b = frustum(8, 1.0, 1.0, 2.0, &faces);
    const double a = kTwoPi / 8;
    Edge* e = edgeBetween(b, Point3d(std::cos(a), std::sin(a), 0),
                          Point3d(std::cos(2 * a), std::sin(2 * a), 0));
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->surface(), nullptr);
    const Vector3d radial(std::cos(a), std::sin(a), 0);
    // On a cylinder facet the vertex normal is the radial direction at that vertex.
    EXPECT_TRUE(e->vertexNormal().isEqual(radial, 1e-24));
    // Asked again, also from the neighbouring facet, the vertex keeps one entry.
    VertexSurfaceData* d = e->vertex()->vertexSurfaceData(e);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->surface(), e->surface());
    // Turning around the vertex to the neighbouring facet gives an edge that starts at the same
    // vertex.
    const Edge* before = e->prev()->partner();
    ASSERT_EQ(before->vertex(), e->vertex());
    EXPECT_EQ(before->face()->surface(), e->surface());
    EXPECT_TRUE(before->vertexNormal().isEqual(radial, 1e-24));
    // The second facet reuses the entry, so the vertex still has one.
    EXPECT_EQ(dataCount(e->vertex()), 1);
    EXPECT_EQ(e->vertex()->vertexSurfaceData(before), d);
    // The bottom face at the same corner keeps its own normal.
    const Edge* inBottom = before->prev()->partner();
    ASSERT_EQ(inBottom->face(), faces[0]);
    ASSERT_EQ(inBottom->vertex(), e->vertex());
    // The bottom face has no surface and adds no entry.
    EXPECT_TRUE(inBottom->vertexNormal().isEqual(Vector3d(0, 0, -1), 1e-24));
    EXPECT_EQ(dataCount(e->vertex()), 1);
}

TEST(VertexNormals, UnspecifiedSurfacesAverageTheirFacetsAroundTheVertex) {
    std::vector<Face*> faces;
    Body b = frustum(8, 1.0, 1.0, 2.0, &faces);
    Surface* s = new UnspecifiedSurface(&b);
    for (int i = 2; i < 10; ++i) {
        faces[i]->setSurface(s);
    }
    // Both facets at the vertex have right-angled corners: equal weights, so the mean of their
    // normals, which by symmetry is radial.
    const double a = kTwoPi / 8;
    Edge* e = edgeBetween(b, Point3d(std::cos(a), std::sin(a), 0),
                          Point3d(std::cos(2 * a), std::sin(2 * a), 0));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->vertexNormal().isEqual(Vector3d(std::cos(a), std::sin(a), 0), 1e-24));
    // Turned round, a facet gets the smooth normal turned to its own side: from the entry
    // cached above, and from one computed afresh for the corner that e now starts at.
    b.negate();
    ASSERT_TRUE(e->next()->point().isEqual(Point3d(std::cos(a), std::sin(a), 0)));
    // The entry cached before negate() is still there and is now read for the reversed facet.
    EXPECT_NE(e->next()->vertex()->vertexSurfaceDataList(), nullptr);
    EXPECT_TRUE(e->next()->vertexNormal().isEqual(-Vector3d(std::cos(a), std::sin(a), 0), 1e-24));
    EXPECT_TRUE(e->vertexNormal().isEqual(-Vector3d(std::cos(2 * a), std::sin(2 * a), 0), 1e-24));
}

TEST(VertexNormals, BodyEvaluatesAndDeletesAllEntries) {
    Body b = frustum(8, 1.0, 0.5, 2.0);
    // Creates one entry per vertex, as the counts below confirm.
    b.evaluateVertexSurfaceData();
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        ASSERT_EQ(dataCount(v), 1);
        const Vector3d n = v->vertexSurfaceDataList()->normal();
        EXPECT_NEAR(n.length(), 1.0, 1e-12);
        // A cone narrowing upwards leans its normals up.
        EXPECT_GT(n.z, 0.1);
    }
    // Removes the entries from every vertex.
    b.deleteVertexSurfaceData();
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        EXPECT_EQ(dataCount(v), 0);
    }
}

}  // namespace
}  // namespace Facetron
