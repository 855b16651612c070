/*
 * Tests the Body calls that work on one kind of entity at a time. These are the flag setters, the
 * delete-marked calls for faces, vertices, curves and surfaces, and the calls that drop cached
 * face boxes and planes. listFlags and edgeFlags read the flag word of every entity of a kind in
 * list order, so results before and after a call can be compared position by position.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "modeler/geometry/IntInterval3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"
#include "tests/modeler/topology/EditingTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using editing::cube;
using editing::frustum;

// The flag words of every entity of one kind.
using FlagsOf = std::function<std::vector<unsigned>(const Body&)>;

template <class T>
std::vector<unsigned> listFlags(const T* head) {
    std::vector<unsigned> out;
    for (const T* x = head; x != nullptr; x = x->next()) {
        out.push_back(x->flags());
    }
    return out;
}

std::vector<unsigned> edgeFlags(const Body& b) {
    std::vector<unsigned> out;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        // Each face's loop is walked edgeCount() steps from its first edge, so each edge in a loop
        // is read once.
        for (int i = 0, n = f->edgeCount(); i < n; ++i, e = e->next()) {
            out.push_back(e->flags());
        }
    }
    return out;
}

TEST(BodyFlags, SettersSwitchTheMaskOnEveryEntityOfTheirKind) {
    struct Case {
        const char* name;
        // The setters are const members of Body, yet the test expects them to change the flags of
        // the entities the body lists.
        void (Body::*set)(OnOff, unsigned) const;
        FlagsOf flags;
    };
    const Case cases[] = {
        {"faces", &Body::setFaceFlags, [](const Body& b) { return listFlags(b.faceList()); }},
        {"edges", &Body::setEdgeFlags, edgeFlags},
        {"vertices", &Body::setVertexFlags,
         [](const Body& b) { return listFlags(b.vertexList()); }},
        {"surfaces", &Body::setSurfaceFlags,
         [](const Body& b) { return listFlags(b.surfaceList()); }},
        {"curves", &Body::setCurveFlags, [](const Body& b) { return listFlags(b.curveList()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b = frustum(6, 1.0, 1.0, 1.0);
        // One more surface and two curves make sure neither the surface list nor the curve list is
        // empty.
        new UnspecifiedSurface(&b);
        new UnspecifiedCurve(&b);
        new UnspecifiedCurve(&b);
        const std::vector<unsigned> before = c.flags(b);
        ASSERT_FALSE(before.empty());
        (b.*c.set)(kOn, 0x300);
        std::vector<unsigned> now = c.flags(b);
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i], before[i] | 0x300);
        }
        (b.*c.set)(kOff, 0x100);
        now = c.flags(b);
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i], before[i] | 0x200);
        }
        // Anything but kOn clears.
        (b.*c.set)(static_cast<OnOff>(7), 0x200);
        EXPECT_EQ(c.flags(b), before);
    }
}

TEST(BodyFlags, DeleteMarkedFacesKeepsTheOrderOfTheRest) {
    Body b = cube();
    std::vector<Face*> kept;
    std::vector<Edge*> orphans;
    int i = 0;
    for (Face* f = b.faceList(); f != nullptr; f = f->next(), ++i) {
        // Faces 0 and 3 are marked. Their edges are saved, because the test later removes them by
        // hand.
        if (i == 0 || i == 3) {
            f->setFlagOn(0x100);
            Edge* e = f->edgeLoop();
            for (int k = 0, n = f->edgeCount(); k < n; ++k, e = e->next()) {
                orphans.push_back(e);
            }
        } else {
            kept.push_back(f);
        }
    }
    b.deleteMarkedFaces(0x100);
    std::vector<Face*> now;
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        now.push_back(f);
    }
    // The surviving faces keep their original relative order.
    EXPECT_EQ(now, kept);
    // The edges stayed behind for the caller.
    for (Edge* e : orphans) {
        // The edges of the deleted faces were left behind. Each leaves its partner group before it
        // is deleted, so the kept faces hold no link to freed memory.
        e->removePartner();
        delete e;
    }
    EXPECT_EQ(checkBody(b, BodyCheckOptions{false, 2, 1e-6}), "");
}

TEST(BodyFlags, DeleteMarkedVerticesCurvesAndSurfaces) {
    Body b = frustum(6, 1.0, 1.0, 1.0);
    b.evaluateVertexSurfaceData();
    Surface* cylinder = b.surfaceList();
    Surface* extra = new UnspecifiedSurface(&b);
    Curve* c1 = new UnspecifiedCurve(&b);
    Curve* c2 = new UnspecifiedCurve(&b);
    // New vertices go to the head of the list, so loose2 comes first and loose1 second, and
    // loose1->next() is the frustum's first vertex.
    Vertex* loose1 = new Vertex(Point3d(5, 5, 5), &b);
    Vertex* loose2 = new Vertex(Point3d(6, 6, 6), &b);
    Vertex* firstRing = loose1->next();

    loose2->setFlagOn(0x40);
    b.deleteMarkedVertices(0x40);
    EXPECT_EQ(b.vertexList(), loose1);
    // 13 = the frustum's 12 vertices (two rings of 6) + loose1.
    EXPECT_EQ(b.vertexCount(), 13);
    loose1->setFlagOn(0x40);
    b.deleteMarkedVertices(0x40);
    EXPECT_EQ(b.vertexList(), firstRing);

    c2->setFlagOn(0x8);
    // c2 was added last, so it heads the curve list. Deleting it leaves c1 alone.
    b.deleteMarkedCurves(0x8);
    EXPECT_EQ(b.curveList(), c1);
    EXPECT_EQ(c1->next(), nullptr);

    // Deleting the cylinder takes its cached normals along; the faces are the caller's.
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        // The faces are unhooked from every surface first, so deleting the cylinder leaves no face
        // pointing at it.
        f->setSurface(nullptr);
    }
    cylinder->setFlagOn(0x8);
    b.deleteMarkedSurfaces(0x8);
    EXPECT_EQ(b.surfaceList(), extra);
    EXPECT_EQ(extra->next(), nullptr);
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        EXPECT_EQ(v->vertexSurfaceDataList(), nullptr);
    }
    // With no surface left marked, a second call deletes nothing.
    b.deleteMarkedSurfaces(0x8);
    EXPECT_EQ(b.surfaceCount(), 1);
    EXPECT_EQ(checkBody(b), "");
}

TEST(BodyFlags, DeleteFaceIntervalsDropsBoxesAndOptionallyPlanes) {
    for (bool planes : {false, true}) {
        Body b = cube();
        for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
            // Computes each face's plane and box first, so the caches exist before the vertices
            // move.
            f->plane();
            f->interval();
            f->setProjInterval(IntInterval3d());
            f->setFlagOn(kFaceFrontFacingFlag);
        }
        // Move the cube without telling the faces, so stale caches show.
        for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
            v->setPoint(v->point() + Vector3d(0, 0, 10));
        }
        if (planes) {
            b.deleteFaceIntervalsAndPlanes();
        } else {
            b.deleteFaceIntervals();
        }
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            EXPECT_EQ(f->projInterval(), nullptr);
            EXPECT_TRUE(f->isFlagOff(kFaceFrontFacingFlag));
            EXPECT_GT(f->interval().lower.z, 9.0);
            const double distance = f->plane().dist(f->edgeLoop()->vertex()->point());
            // A stale plane was computed before the 10-unit lift, so a vertex lies normal.z * 10
            // from it. That is 10 for the top face and 0 for the side faces. A recomputed plane
            // gives 0.
            EXPECT_NEAR(distance, planes ? 0.0 : (f->plane().normal.z * 10.0), 1e-12);
        }
    }
}

}  // namespace
}  // namespace Facetron
