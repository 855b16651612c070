/*
 * Checks Vertex construction and list linking, the vertex's ownership of its chain of
 * VertexSurfaceData records, and how a surface-data normal reacts to transforms. A vertex made
 * with a body goes to the front of the body's vertex list. Calling modified() drops the vertex's
 * surface-data chain.
 */
#include <gtest/gtest.h>

#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {
namespace {

TEST(VertexTest, Construction) {
    Body b;
    Vertex v;
    EXPECT_EQ(v.flags(), 0u);
    EXPECT_EQ(v.next(), nullptr);
    EXPECT_EQ(v.vertexSurfaceDataList(), nullptr);
    EXPECT_EQ(v.link(), nullptr);
    EXPECT_EQ(v.tag(), 0);

    // The later vertex c heads the list, with a after it.
    Vertex* a = new Vertex(Point3d(1, 2, 3), &b);
    Vertex* c = new Vertex(Point3d(4, 5, 6), &b);
    EXPECT_EQ(b.vertexList(), c);
    EXPECT_EQ(c->next(), a);
    EXPECT_EQ(a->point().y, 2.0);
    a->setPoint(Point3d(7, 8, 9));
    EXPECT_EQ(a->point().z, 9.0);
    Vertex loose(Point3d(1, 1, 1));
    EXPECT_EQ(loose.next(), nullptr);
}

TEST(VertexTest, OwnsItsSurfaceNormals) {
    UnspecifiedSurface s;
    Vertex v;
    for (int i = 0; i < 3; ++i) {
        auto* d = new VertexSurfaceData;
        d->setSurface(&s);
        // Each record is pushed onto the front of the vertex's chain, giving a chain of three.
        d->setNext(v.vertexSurfaceDataList());
        v.setVertexSurfaceDataList(d);
    }
    // modified empties the chain, and the vertex frees the three records, so none of them leaks.
    v.modified();
    EXPECT_EQ(v.vertexSurfaceDataList(), nullptr);
    v.setVertexSurfaceDataList(new VertexSurfaceData);
    // The destructor frees the rest (the leak checker watches).
}

TEST(VertexSurfaceDataTest, StartsEmptyAndTurnsWithoutMoving) {
    VertexSurfaceData d;
    EXPECT_EQ(d.flags(), 0u);
    EXPECT_EQ(d.surface(), nullptr);
    EXPECT_EQ(d.next(), nullptr);
    EXPECT_EQ(d.normal().lengthSqrd(), 0.0);

    d.setNormal(Vector3d(1, 0, 0));
    // A normal is a direction: translation leaves it at (1,0,0).
    d.transform(Transf3d::translation(Vector3d(5, 5, 5)));
    EXPECT_EQ(d.normal().x, 1.0);
    // A quarter turn about a z-parallel axis turns (1,0,0) into (0,1,0). The axis point (3,3,3)
    // has no effect on a direction.
    d.transform(Transf3d::rotation(Line3d(Point3d(3, 3, 3), Vector3d(0, 0, 1)), kHalfPi));
    EXPECT_NEAR(d.normal().x, 0.0, 1e-15);
    EXPECT_NEAR(d.normal().y, 1.0, 1e-15);
    EXPECT_NEAR(d.normal().z, 0.0, 1e-15);
}

}  // namespace
}  // namespace Facetron
