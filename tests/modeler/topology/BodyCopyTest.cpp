/*
 * Tests Body::copy, Body::combine and Body::copyGeomFrom on small bodies built by the editing test
 * helpers. The helpers vertexPoints, entities and samePoints turn a body into point lists and sets
 * of entity addresses. With those, a copy can be compared with its source in order, and shown to
 * share no entity with it. The tests cover flags, cached intervals, colours and attributes,
 * surfaces, curves and vertex normals. They also check that copying throws on references that lead
 * outside the body, and that combining moves all lists into the result and leaves both sources
 * empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/TriangleCache.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"
#include "tests/modeler/topology/EditingTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using editing::cube;
using editing::frustum;
using editing::loopPoints;

std::vector<Point3d> vertexPoints(const Body& b) {
    std::vector<Point3d> out;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        out.push_back(v->point());
    }
    return out;
}

// Every entity of a body, to show that two bodies share nothing.
std::set<const void*> entities(const Body& b) {
    // Collects the vertices with their surface data, and the surfaces, curves, faces and loop
    // edges. Each loop is walked edgeCount() steps, not until it comes back to its start.
    std::set<const void*> out;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        out.insert(v);
        for (const VertexSurfaceData* d = v->vertexSurfaceDataList(); d; d = d->next()) {
            out.insert(d);
        }
    }
    for (const Surface* s = b.surfaceList(); s != nullptr; s = s->next()) {
        out.insert(s);
    }
    for (const Curve* c = b.curveList(); c != nullptr; c = c->next()) {
        out.insert(c);
    }
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        out.insert(f);
        const Edge* e = f->edgeLoop();
        for (int i = 0, n = f->edgeCount(); i < n; ++i, e = e->next()) {
            out.insert(e);
        }
    }
    return out;
}

bool samePoints(const std::vector<Point3d>& a, const std::vector<Point3d>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The tolerance is tiny, so only points that agree almost exactly count as equal.
        if (!a[i].isEqual(b[i], 1e-24)) {
            return false;
        }
    }
    return true;
}

TEST(BodyCopy, CubeCopyIsIndependentWithTheSameStructure) {
    Body b = cube();
    b.setFlagOn(kBodyDisplayMode1Flag);
    const Interval3d box = b.interval();
    Face* f = b.faceList()->next();
    int marker = 7;
    // marker is a local int. Comparing attrib() later compares this pointer, so the copy must
    // carry the same address and not a fresh value.
    f->setAttrib(&marker);
    f->setColor(static_cast<Color>(5), false, false);
    f->edgeLoop()->setColor(static_cast<Color>(6), false);
    f->edgeLoop()->setFlagOn(kEdgeDrawnFlag);

    Body c = b.copy();
    EXPECT_EQ(checkBody(c), "");
    EXPECT_EQ(c.vertexCount(), 8);
    EXPECT_EQ(c.faceCount(), 6);
    EXPECT_EQ(c.edgeCount(), 24);
    EXPECT_EQ(c.flags(), b.flags());
    EXPECT_TRUE(c.isFlagOn(kBodyIntervalValidFlag));
    EXPECT_TRUE(c.interval().lower.isEqual(box.lower) && c.interval().upper.isEqual(box.upper));
    // The triangle cache is not carried over to the copy.
    EXPECT_EQ(c.triangleCache(), nullptr);

    const std::set<const void*> mine = entities(b), theirs = entities(c);
    // No address found in the copy may also appear in the source.
    for (const void* p : theirs) {
        EXPECT_EQ(mine.count(p), 0u);
    }
    // Lists and loops keep their order; faces keep colour and attribute, edges theirs.
    EXPECT_TRUE(samePoints(vertexPoints(b), vertexPoints(c)));
    for (const Face *g = b.faceList(), *h = c.faceList(); g != nullptr;
         g = g->next(), h = h->next()) {
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(samePoints(loopPoints(g), loopPoints(h)));
        EXPECT_EQ(h->color(), g->color());
        EXPECT_EQ(h->attrib(), g->attrib());
        EXPECT_EQ(h->edgeLoop()->color(), g->edgeLoop()->color());
        EXPECT_EQ(h->edgeLoop()->flags(), g->edgeLoop()->flags());
    }

    // Moving the copy leaves the source where it was.
    const std::vector<Point3d> before = vertexPoints(b);
    // If the two bodies shared any vertex, this move would show up in the source's points.
    c.translate(Vector3d(5, 0, 0));
    EXPECT_TRUE(samePoints(vertexPoints(b), before));
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(checkBody(c), "");
}

TEST(BodyCopy, SurfacesCurvesAndCachedNormalsAreCloned) {
    Body b = frustum(8, 1.0, 1.0, 2.0);
    // New surfaces go to the head of the surface list, so after this call the frustum's cylinder
    // is the second entry.
    new UnspecifiedSurface(&b);
    // The rim of the bottom face lies on a circle.
    Curve* rim =
        new CircleCurve(Circle3d(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, -1)), 1.0), 8, &b);
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        // Only the bottom face has normal (0, 0, -1). Its eight edges get the rim curve.
        if (f->plane().normal.isEqual(Vector3d(0, 0, -1))) {
            Edge* e = f->edgeLoop();
            for (int i = 0; i < 8; ++i, e = e->next()) {
                e->setCurve(rim, true);
            }
        }
    }
    b.evaluateVertexSurfaceData();

    Body c = b.copy();
    EXPECT_EQ(checkBody(c), "");
    ASSERT_EQ(c.surfaceCount(), 2);
    ASSERT_EQ(c.curveCount(), 1);
    for (const Surface *s = b.surfaceList(), *t = c.surfaceList(); s != nullptr;
         s = s->next(), t = t->next()) {
        EXPECT_NE(s, t);
        EXPECT_EQ(s->type(), t->type());
    }
    const Surface* cylinder = c.surfaceList()->next();
    EXPECT_EQ(cylinder->type(), Surface::kCylinder);
    int onRim = 0;
    for (const Face* f = c.faceList(); f != nullptr; f = f->next()) {
        EXPECT_TRUE(f->surface() == nullptr || f->surface() == cylinder);
        const Edge* e = f->edgeLoop();
        for (int i = 0, n = f->edgeCount(); i < n; ++i, e = e->next()) {
            if (e->curve() != nullptr) {
                EXPECT_EQ(e->curve(), c.curveList());
                ++onRim;
            }
        }
    }
    // Sixteen edges carry the curve, although only eight setCurve calls ran with true. The other
    // eight are their partners on the side faces.
    EXPECT_EQ(onRim, 16);
    // Walks both vertex lists in step. This relies on copy keeping the vertex order, which the
    // cube test checks too.
    for (const Vertex *v = b.vertexList(), *w = c.vertexList(); v != nullptr;
         v = v->next(), w = w->next()) {
        ASSERT_NE(w->vertexSurfaceDataList(), nullptr);
        // Each copied vertex keeps exactly one cached normal, and it must name the copy's
        // cylinder, not the source's.
        EXPECT_EQ(w->vertexSurfaceDataList()->surface(), cylinder);
        EXPECT_TRUE(
            w->vertexSurfaceDataList()->normal().isEqual(v->vertexSurfaceDataList()->normal()));
        EXPECT_EQ(w->vertexSurfaceDataList()->next(), nullptr);
    }
}

TEST(BodyCopy, EmptyBodyGivesAnEmptyBody) {
    Body b;
    Body c = b.copy();
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(c.vertexCount(), 0);
}

TEST(BodyCopy, ReferencesLeadingOutOfTheBodyAreRefused) {
    Body other = frustum(4, 1.0, 1.0, 1.0);
    Body b = cube();
    // The surface belongs to another body, so copying must throw rather than copy a reference that
    // leads outside b.
    b.faceList()->setSurface(other.surfaceList());
    EXPECT_THROW(b.copy(), ErrorCode);
    b.faceList()->setSurface(nullptr);

    Vertex stray(Point3d(0, 0, 0));
    Vertex* kept = b.faceList()->edgeLoop()->vertex();
    b.faceList()->edgeLoop()->setVertex(&stray);
    try {
        b.copy();
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        // A vertex outside the body's list gives eBadInput.
        EXPECT_EQ(code, eBadInput);
    }
    b.faceList()->edgeLoop()->setVertex(kept);
    // With the vertex restored, the same body copies cleanly, so the refusals left nothing behind.
    EXPECT_EQ(checkBody(b.copy()), "");
}

TEST(BodyCombine, UnitesTheListsAndEmptiesBothSources) {
    Body a = cube();
    Body b = cube(Point3d(3, 0, 0), 2.0);
    b.setTriangleCache(new TriangleCache());
    Body r = a.combine(b);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(b.triangleCache(), nullptr);
    // The counts add up: 8 + 8 vertices, 6 + 6 faces and 24 + 24 loop edges.
    EXPECT_EQ(r.vertexCount(), 16);
    EXPECT_EQ(r.faceCount(), 12);
    EXPECT_EQ(r.edgeCount(), 48);
    // Two closed shells of genus 0.
    EXPECT_EQ(checkBody(r, 4), "");
    // A volume of 9 is the unit cube's 1 plus 8 for the cube of side 2.
    EXPECT_NEAR(editing::volume(r), 9.0, 1e-12);
    // The second cube starts at x = 3 and has side 2, so the united box reaches x = 5.
    EXPECT_NEAR(r.interval().upper.x, 5.0, 1e-6);

    Body empty;
    // Combining with an empty body, on either side, keeps all 12 faces and empties the body passed
    // in.
    Body s = r.combine(empty);
    EXPECT_EQ(s.faceCount(), 12);
    Body t = empty.combine(s);
    EXPECT_EQ(t.faceCount(), 12);
    EXPECT_TRUE(s.isNull());
}

TEST(BodyCombine, WithItselfChangesNothing) {
    Body a = cube();
    // Combining a body with itself must not double its lists: the result holds 6 faces and a is
    // emptied.
    Body r = a.combine(a);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(r.faceCount(), 6);
    EXPECT_EQ(checkBody(r), "");
}

TEST(BodyCopyGeom, TakesTheTransformedPointsOfTheSource) {
    Body src = cube();
    Body c = src.copy();
    const Plane before = c.faceList()->plane();
    const Transf3d t = Transf3d::scaling(Point3d(0, 0, 0), 2.0);
    c.copyGeomFrom(src, t);
    std::vector<Point3d> expected;
    for (const Point3d& p : vertexPoints(src)) {
        expected.push_back(t * p);
    }
    EXPECT_TRUE(samePoints(vertexPoints(c), expected));
    // The plane is recomputed from the new points.
    EXPECT_TRUE(c.faceList()->plane().normal.isEqual(before.normal));
    // Scaling by 2 about the origin keeps the normal and doubles the plane offset d.
    EXPECT_NEAR(c.faceList()->plane().d, 2.0 * before.d, 1e-12);
    EXPECT_EQ(checkBody(c), "");

    // With the identity, the copy takes back the source's own points.
    c.copyGeomFrom(src, Transf3d::kIdentity);
    EXPECT_TRUE(samePoints(vertexPoints(c), vertexPoints(src)));
}

}  // namespace
}  // namespace Facetron
