// Primitives come out known to be sound, with their volume, so that Boolean operations on them
// and on their copies skip checking them; the check that vouches for that must refuse each kind
// of fault the operations rely on it to exclude.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/KnownSoundCheck.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/PolygonTestSupport.h"

namespace Facetron {
namespace {

using polygon_test::planeVolume;

struct Primitive {
    std::string name;
    std::function<Body()> make;
    // The exact volume where it is simple; otherwise NaN and the face-plane volume is used.
    double volume;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<Primitive> primitives() {
    const Line3d tilted(Point3d(1, -2, 0.5), Vector3d(0.3, -0.4, 2.0));
    return {
        {"box", [] { return Body::box(Point3d(-1, 2, 3), Vector3d(2, 3, 4)); }, 24.0},
        {"box given by a negative size",
         [] { return Body::box(Point3d(1, 1, 1), Vector3d(-2, -0.5, -1)); }, 1.0},
        {"tetrahedron",
         [] {
             return Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0),
                                      Point3d(0, 0, 1));
         },
         1.0 / 6.0},
        {"tetrahedron given inside out",
         [] {
             return Body::tetrahedron(Point3d(0, 0, 0), Point3d(0, 1, 0), Point3d(1, 0, 0),
                                      Point3d(0, 0, 3));
         },
         0.5},
        {"sphere of 4", [] { return Body::sphere(Point3d(0, 0, 0), 1.0, 4); }, kNaN},
        {"sphere of 7 (odd)", [] { return Body::sphere(Point3d(3, 1, 2), 0.5, 7); }, kNaN},
        {"sphere of 64", [] { return Body::sphere(Point3d(0.5, 0.3, 0.2), 1.0, 64); }, kNaN},
        {"cylinder", [tilted] { return Body::cylinder(tilted, 0.7, 24); }, kNaN},
        {"cone to a point", [tilted] { return Body::cone(tilted, 0.7, 0.0, 16); }, kNaN},
        {"cone widening", [tilted] { return Body::cone(tilted, 0.2, 1.1, 5); }, kNaN},
    };
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(KnownSoundCheck, PrimitivesAndTheirCopiesAreKnownWithTheirVolume) {
    for (const Primitive& p : primitives()) {
        SCOPED_TRACE(p.name);
        const Body body = p.make();
        ASSERT_TRUE(body.isKnownSound());
        const double expected = std::isnan(p.volume) ? planeVolume(body) : p.volume;
        EXPECT_NEAR(body.knownVolume(), expected, 1e-12 * std::fabs(expected));
        EXPECT_GT(body.knownVolume(), 0.0);
        const Body copy = body.copy();
        EXPECT_TRUE(copy.isKnownSound());
        EXPECT_EQ(copy.knownVolume(), body.knownVolume());
        // The copy holds the boxes and planes the check evaluated, exactly as it would
        // evaluate them itself, also after the original moved (then without planes: those of
        // a moved body are not known to be fits).
        Body moved = body.copy();
        moved.translate(Vector3d(0.25, -0.5, 1.0));
        const Body movedCopy = moved.copy();
        EXPECT_TRUE(sameBits(copy.interval().lower, body.interval().lower));
        for (const Body* b : {&copy, &movedCopy}) {
            for (const Face* g = b->faceList(); g != nullptr; g = g->next()) {
                EXPECT_EQ(g->hasPlane(), b == &copy);
                const Plane plane = g->plane();
                const Interval3d box = g->interval();
                g->evaluatePlane();
                g->evaluateInterval();
                EXPECT_TRUE(sameBits(plane.normal, g->plane().normal));
                EXPECT_EQ(plane.d, g->plane().d);
                EXPECT_TRUE(sameBits(box.lower, g->interval().lower));
                EXPECT_TRUE(sameBits(box.upper, g->interval().upper));
            }
        }
    }
}

TEST(KnownSoundCheck, CopiesTakeOverPlanesOnlyWhileTheyAreFits) {
    // A negated primitive is still known sound, but its planes are the fits' negations; a
    // Boolean's result may hold planes of faces it merged. Their copies fit planes afresh.
    Body negated = Body::sphere(Point3d(0, 0, 0), 1.0, 12);
    negated.negate();
    ASSERT_TRUE(negated.isKnownSound());
    Body a = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    Body b = Body::box(Point3d(1, 1, 1), Vector3d(2, 2, 2));
    const Body result = a + b;
    ASSERT_TRUE(result.isKnownSound());
    for (const Body* original : {static_cast<const Body*>(&negated), &result}) {
        const Body copy = original->copy();
        for (const Face* g = copy.faceList(); g != nullptr; g = g->next()) {
            EXPECT_FALSE(g->hasPlane());
        }
    }
    // Made again by the check, a negated body's planes are fitted afresh, and copied.
    negated.modified();
    negated.deleteFaceIntervalsAndPlanes();
    ASSERT_TRUE(markKnownSoundWhenChecked(negated));
    EXPECT_LT(negated.knownVolume(), 0.0);
    EXPECT_TRUE(negated.copy().faceList()->hasPlane());
}

// A face of the body, counted along its list.
Face* faceAt(const Body& b, int i) {
    Face* f = b.faceList();
    while (i-- > 0) {
        f = f->next();
    }
    return f;
}

// A box with one fault put in (and taken out again before it is freed, where the fault would
// trouble the destruction): the check must refuse it and leave it unmarked.
struct Fault {
    std::string name;
    std::function<std::function<void()>(Body&)> inject;  // returns how to undo it
};

TEST(KnownSoundCheck, RefusesEveryFaultItVouchesFor) {
    const std::vector<Fault> faults = {
        {"a vertex with a coordinate that is not a number",
         [](Body& b) {
             Vertex* v = b.vertexList();
             const Point3d p = v->point();
             v->setPoint(Point3d(p.x, kNaN, p.z));
             return std::function<void()>([] {});
         }},
        {"a face bent out of its plane",
         [](Body& b) {
             Vertex* v = b.vertexList();
             v->setPoint(v->point() + Vector3d(1e-3, -2e-3, 1.5e-3));
             return std::function<void()>([] {});
         }},
        {"a loop whose previous link skips back",
         [](Body& b) {
             Edge* e = faceAt(b, 2)->edgeLoop()->next();
             Edge* const was = e->prev();
             e->setPrev(e->next());
             return std::function<void()>([e, was] { e->setPrev(was); });
         }},
        {"an edge that names another face",
         [](Body& b) {
             Edge* e = faceAt(b, 1)->edgeLoop();
             Face* const was = e->face();
             e->setFace(faceAt(b, 3));
             return std::function<void()>([e, was] { e->setFace(was); });
         }},
        {"a face turned round: its rings run one way only",
         [](Body& b) {
             faceAt(b, 4)->negate();
             return std::function<void()>([] {});
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 2, 3));
        ASSERT_TRUE(b.isKnownSound());
        const std::function<void()> undo = fault.inject(b);
        b.modified();
        b.deleteFaceIntervalsAndPlanes();
        EXPECT_FALSE(b.isKnownSound());
        EXPECT_FALSE(markKnownSoundWhenChecked(b));
        EXPECT_FALSE(b.isKnownSound());
        undo();
    }
    // Without a fault the same body passes again, with the same volume.
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 2, 3));
    b.modified();
    b.deleteFaceIntervalsAndPlanes();
    EXPECT_TRUE(markKnownSoundWhenChecked(b));
    EXPECT_NEAR(b.knownVolume(), 6.0, 1e-12);
}

TEST(KnownSoundCheck, RefusesNeighboursFoldedFlat) {
    // A tetrahedron whose apex is pulled down into its base: every face stays a valid plane,
    // loops and rings stay sound, but the three sides lie folded flat onto the base.
    Body t = Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0),
                               Point3d(0.2, 0.2, 1));
    ASSERT_TRUE(t.isKnownSound());
    for (Vertex* v = t.vertexList(); v != nullptr; v = v->next()) {
        if (v->point().z > 0.5) {
            v->setPoint(Point3d(0.2, 0.2, 0.0));
        }
    }
    t.modified();
    t.deleteFaceIntervalsAndPlanes();
    EXPECT_FALSE(markKnownSoundWhenChecked(t));
    EXPECT_FALSE(t.isKnownSound());
}

}  // namespace
}  // namespace Facetron
