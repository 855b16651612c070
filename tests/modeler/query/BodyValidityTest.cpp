/*
 * Tests Body::isValid against two parameterised lists and a few direct cases. Sound bodies, built
 * by primitives, transforms, a copy, cached data, non-convex faces and a Boolean difference, must
 * pass without printing, pass again and survive checkBody. Broken bodies, each damaged in one way,
 * must fail and print exactly the body's own print, except where a list runs into itself, in which
 * case nothing is printed. Cases that cut links hand the Broken holder a repair closure, run after
 * the checks so that the body can be destroyed, and keep any foreign body alive in Broken::other.
 * The last tests cover the refreshing of a stale cached box, the report for a body without faces,
 * and isValid being called again while a check runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BoolOperType.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

// isValid with what it printed.
struct Verdict {
    bool valid;
    std::string printed;
};

// Whatever isValid writes to stdout is its report; the capture wraps only that call.
Verdict checkValidity(const Body& b) {
    testing::internal::CaptureStdout();
    const bool valid = b.isValid();
    return Verdict{valid, testing::internal::GetCapturedStdout()};
}

// Captures what print(nullptr) writes to stdout, the reference the broken cases compare the report
// against.
std::string printed(const Body& b) {
    testing::internal::CaptureStdout();
    b.print(nullptr);
    return testing::internal::GetCapturedStdout();
}

// Spans 0 to 1 in z, which is why the stale-box test expects bounds near 1 and 2 after moving
// every vertex up by one.
Body unitBox() {
    return Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
}

// (0, 0, 2) is its only vertex with z above 1, which the folded-tetrahedron case relies on.
Body tetrahedron() {
    return Body::tetrahedron(Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 2, 0),
                             Point3d(0, 0, 2));
}

// A prism over the dart A(0, 0), B(2, 1), C(0, 2), D(0.5, 1), reflex at D, between z = 0 and
// z = 1, stitched from separate faces. Returns the top face with its loop head at A, so that
// the diagonal from the head's start runs outside the dart.
Face* dartPrism(Body& b) {
    // A, B, C, D wind counter-clockwise seen from above (shoelace sum 3, area 1.5), so the top
    // faces up, while the bottom lists the same points reversed to face down.
    const Point3d base[4] = {Point3d(0, 0, 0), Point3d(2, 1, 0), Point3d(0, 2, 0),
                             Point3d(0.5, 1, 0)};
    const Vector3d up(0, 0, 1);
    const Point3d top[4] = {base[0] + up, base[1] + up, base[2] + up, base[3] + up};
    const Point3d bottom[4] = {base[3], base[2], base[1], base[0]};
    Face* topFace = new Face(top, 4, 0, false, &b, nullptr);
    new Face(bottom, 4, 0, false, &b, nullptr);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const Point3d side[4] = {base[i], base[j], base[j] + up, base[i] + up};
        // Each side runs along the base from i to j and back along the top, which puts the side's
        // inside edge opposite the neighbouring face's copy of it, ready for stitchFaces to pair
        // them.
        new Face(side, 4, 0, false, &b, nullptr);
    }
    b.stitchFaces();
    Edge* e = topFace->edgeLoop();
    // Relies on the top loop containing A's raised copy; the comparison uses the default
    // tolerance.
    while (!e->point().isEqual(top[0])) {
        e = e->next();
    }
    topFace->setEdgeLoop(e);
    return topFace;
}

// An oblique, non-unit axis, so that the revolved primitives are not aligned with the coordinate
// axes.
const Line3d kAxis(Point3d(1, -2, 0.5), Vector3d(0.3, 0.4, 2));

// ---------------------------------------------------------------------------------------
// Sound bodies

struct ValidCase {
    std::string name;
    std::function<Body()> make;
};

// Lets GoogleTest show the case's name instead of a byte dump when a parameter appears in a
// failure message.
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ValidCase> validCases() {
    return {
        {"Empty", [] { return Body(); }},
        {"Box", unitBox},
        {"Tetrahedron", tetrahedron},
        {"Sphere", [] { return Body::sphere(Point3d(1, 2, 3), 2.5, 12); }},
        {"Cylinder", [] { return Body::cylinder(kAxis, 1.5, 10); }},
        {"ObliqueCylinder", [] { return Body::cylinder(kAxis, Vector3d(0.2, 0.1, 1), 1.5, 10); }},
        {"Cone", [] { return Body::cone(kAxis, 2.0, 0.0, 9); }},
        {"Frustum", [] { return Body::cone(kAxis, 2.0, 1.0, 16); }},
        {"Torus", [] { return Body::torus(kAxis, 5, 1, 12, 8); }},
        {"Pipe", [] { return Body::pipe(kAxis, 2.0, 1.2, 12); }},
        {"ConicPipe", [] { return Body::pipeConic(kAxis, 2.0, 1.0, 1.5, 0.5, 8); }},
        {"ReducingElbow",
         [] {
             return Body::reducingElbow(Point3d(0, 0, 0), Point3d(5, 0, 0), Point3d(0, 5, 0), 1.0,
                                        0.6, 8, 8);
         }},
        {"ConvexHull",
         [] {
             const Point3d p[] = {Point3d(0, 0, 0), Point3d(3, 0, 0), Point3d(0, 3, 0),
                                  Point3d(0, 0, 3), Point3d(2, 2, 2), Point3d(1, 1, 1),
                                  Point3d(3, 3, 0)};
             return Body::convexHull(p, 7);
         }},
        {"Transformed",
         [] {
             Body b = Body::torus(Line3d::kZAxis, 4, 1.5, 10, 6);
             b.rotate(Line3d(Point3d(1, 0, 0), Vector3d(1, 1, 0)), 0.7);
             b.translate(Vector3d(100, -50, 20));
             // The non-uniform scale (1, 2, 0.5) is affine, so planar faces stay planar.
             b.scale(Point3d(0, 0, 0), Vector3d(1, 2, 0.5));
             return b;
         }},
        {"Mirrored",
         [] {
             Body b = Body::pipe(kAxis, 2.0, 1.0, 8);
             // A mirror reverses handedness; since NegatedBody fails, this case requires mirror to
             // leave the faces facing outward.
             b.mirror(Plane(Point3d(0, 0, 1), Vector3d(0.6, 0, 0.8)));
             return b;
         }},
        {"Copied",
         [] {
             const Body original = Body::sphere(Point3d(0, 0, 0), 1, 8);
             return original.copy();
         }},
        {"WithVertexNormals",
         [] {
             Body b = Body::cylinder(kAxis, 1.5, 10);
             b.evaluateVertexSurfaceData();
             return b;
         }},
        {"CachedBox",
         [] {
             Body b = unitBox();
             // The box is cached while the body is current, the sound counterpart to
             // StaleCachedBox.
             b.interval();
             return b;
         }},
        {"NonConvexFaces",
         [] {
             Body b;
             dartPrism(b);
             return b;
         }},
        {"Difference",
         [] {
             Body a = Body::box(Point3d(0, 0, 0), Vector3d(4, 4, 4));
             Body c = Body::cylinder(Line3d(Point3d(2, 2, -1), Vector3d(0, 0, 6)), 1, 12);
             // The cylinder runs from z = -1 to 5, right through the 4-high box, so the result has
             // a through-hole, one reason the check below uses each body's own Euler value rather
             // than a fixed 2.
             return a.boolOper(c, eDifference);
         }},
    };
}

class ValidBodyTest : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidBodyTest, IsValidWithoutReport) {
    const Body b = GetParam().make();
    const Verdict v = checkValidity(b);
    EXPECT_TRUE(v.valid);
    EXPECT_EQ(v.printed, "");
    // The check leaves the body as sound as it found it (whatever its genus), and answers the
    // same again.
    if (!b.isNull()) {
        // Each edge has a partner on the neighbouring face, hence the halving: for a box, 8 - 24 /
        // 2 + 6 = 2.
        EXPECT_EQ(checkBody(b, b.vertexCount() - b.edgeCount() / 2 + b.faceCount()), "");
    }
    EXPECT_TRUE(checkValidity(b).valid);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ValidBodyTest, testing::ValuesIn(validCases()),
                         [](const testing::TestParamInfo<ValidCase>& i) { return i.param.name; });

// ---------------------------------------------------------------------------------------
// Broken bodies

// A body to break, another body whose entities the broken one may point into, and what puts
// the body back together enough for its destructor.
struct Broken {
    // The body that is damaged.
    Body body;
    // Holds the entities that body now points into, so they stay allocated while the body refers
    // to them.
    Body other;
    // Puts back links the destructor would follow; empty when nothing needs restoring.
    std::function<void()> repair;
};

// The n-th face of the body's list.
Face* faceAt(const Body& b, int n) {
    Face* f = b.faceList();
    for (int i = 0; i < n; ++i) {
        f = f->next();
    }
    return f;
}

Face* lastFace(const Body& b) {
    Face* f = b.faceList();
    while (f->next() != nullptr) {
        f = f->next();
    }
    return f;
}

Vertex* lastVertex(const Body& b) {
    Vertex* v = b.vertexList();
    while (v->next() != nullptr) {
        v = v->next();
    }
    return v;
}

// Unlinks the first face and frees it with its edges, leaving their partners free.
void removeFirstFace(Body& b) {
    Face* f = b.faceList();
    b.setFaceList(f->next());
    // removeEdge takes the edge out of the loop before it is deleted, so edgeLoop moves on and
    // returns null once the face is bare.
    while (Edge* e = f->edgeLoop()) {
        f->removeEdge(e);
        delete e;
    }
    delete f;
    b.modified();
}

struct BrokenCase {
    std::string name;
    std::function<void(Broken&)> make;
    // Whether the report can be printed (not when a list runs into itself).
    bool printed = true;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BrokenCase> brokenCases() {
    return {
        {"FaceRemovedLeavesFreeEdges",
         [](Broken& k) {
             k.body = unitBox();
             // The box keeps five faces, and the edges that bordered the removed face have no
             // partner face left.
             removeFirstFace(k.body);
         }},
        {"TooFewFaces",
         [](Broken& k) {
             k.body = tetrahedron();
             // Only three of the tetrahedron's four faces remain.
             removeFirstFace(k.body);
         }},
        {"VertexOffItsFacePlanes",
         [](Broken& k) {
             k.body = unitBox();
             Vertex* v = k.body.vertexList();
             // Moving one corner by (0.1, 0.05, 0.02) bends the three faces that meet there out of
             // their planes.
             v->setPoint(v->point() + Vector3d(0.1, 0.05, 0.02));
             k.body.modified();
             k.body.deleteFaceIntervalsAndPlanes();
         }},
        {"FaceWithTwoEdges",
         [](Broken& k) {
             k.body = unitBox();
             Face* f = k.body.faceList();
             // Taking two edges out of a four-edge loop leaves a face bounded by just two.
             for (int i = 0; i < 2; ++i) {
                 Edge* e = f->edgeLoop()->next();
                 f->removeEdge(e);
                 delete e;
             }
             k.body.modified();
         }},
        {"ConcaveFaceTakenForConvex",
         [](Broken& k) {
             // Its triangles then overlap outside the face and exceed its area.
             dartPrism(k.body)->setFlagOn(kFaceConvexFlag);
         }},
        {"FaceWithoutEdges",
         [](Broken& k) {
             k.body = unitBox();
             new Face(&k.body);
         }},
        {"ApproximatingFlagOnOneSide",
         [](Broken& k) {
             k.body = unitBox();
             // The flag is set on one edge only, not on its partner.
             k.body.faceList()->edgeLoop()->setFlagOn(kEdgeApproxFlag);
         }},
        {"BridgePairBetweenFacesAtAnAngle",
         [](Broken& k) {
             k.body = unitBox();
             Edge* e = k.body.faceList()->edgeLoop();
             // Both halves carry the flag, but the faces on either side meet at a right angle.
             e->setFlagOn(kEdgeBridgeFlag);
             e->partner()->setFlagOn(kEdgeBridgeFlag);
         }},
        {"UnusedVertex",
         [](Broken& k) {
             k.body = unitBox();
             new Vertex(Point3d(0.5, 0.5, 0.5), &k.body);
         }},
        {"UnusedSurface",
         [](Broken& k) {
             k.body = unitBox();
             new UnspecifiedSurface(&k.body);
         }},
        {"StaleCachedBox",
         [](Broken& k) {
             k.body = unitBox();
             k.body.interval();
             // Every vertex moves alike, so the faces stay planes; only the box is stale.
             for (Vertex* v = k.body.vertexList(); v != nullptr; v = v->next()) {
                 v->setPoint(v->point() + Vector3d(0, 0, 1));
             }
             k.body.deleteFaceIntervalsAndPlanes();
         }},
        {"ZeroLengthEdge",
         [](Broken& k) {
             k.body = unitBox();
             Edge* e = k.body.faceList()->edgeLoop();
             // The inserted vertex coincides with e's vertex, so one of the two resulting edges
             // has zero length.
             e->split(new Vertex(e->vertex()->point(), &k.body));
             k.body.modified();
         }},
        {"RingRunningOneWay",
         [](Broken& k) {
             k.body = unitBox();
             // The negated face's loop now runs the same way as its neighbours' loops along each
             // shared edge.
             k.body.faceList()->negate();
             k.body.modified();
         }},
        {"ManifoldPairWithOppositeNormals",
         [](Broken& k) {
             // The apex pressed into the base: the sides fold back onto the base.
             k.body = tetrahedron();
             for (Vertex* v = k.body.vertexList(); v != nullptr; v = v->next()) {
                 if (v->point().z > 1.0) {
                     v->setPoint(Point3d(0.5, 0.5, 0));
                 }
             }
             k.body.modified();
             k.body.deleteFaceIntervalsAndPlanes();
         }},
        {"NegatedBody",
         [](Broken& k) {
             k.body = unitBox();
             // The whole body is flipped, consistent in itself but with every face pointing
             // inward.
             k.body.negate();
         }},
        {"VertexAtNaN",
         [](Broken& k) {
             k.body = unitBox();
             k.body.vertexList()->setPoint(Point3d(std::numeric_limits<double>::quiet_NaN(), 0, 0));
             k.body.modified();
             k.body.deleteFaceIntervalsAndPlanes();
         }},
        {"VertexNormalOfForeignSurface",
         [](Broken& k) {
             k.body = Body::cylinder(Line3d::kZAxis, 1, 8);
             k.other = Body::cylinder(Line3d::kZAxis, 1, 8);
             VertexSurfaceData* d = new VertexSurfaceData();
             // The data names a surface of k.other, which stays alive because Broken holds it.
             d->setSurface(k.other.surfaceList());
             d->setNormal(Vector3d(1, 0, 0));
             k.body.vertexList()->setVertexSurfaceDataList(d);
         }},
        {"VertexNormalOfZeroLength",
         [](Broken& k) {
             k.body = Body::cylinder(Line3d::kZAxis, 1, 8);
             k.body.evaluateVertexSurfaceData();
             k.body.vertexList()->vertexSurfaceDataList()->setNormal(Vector3d::kNull);
         }},
        {"FacesButNoSurfaceUse",
         [](Broken& k) {
             k.body = Body::cylinder(Line3d::kZAxis, 1, 8);
             for (Face* f = k.body.faceList(); f != nullptr; f = f->next()) {
                 // The body still lists its surfaces, but no face uses them any more.
                 f->setSurface(nullptr);
             }
         }},
        {"FaceSurfaceOfAnotherBody",
         [](Broken& k) {
             k.body = Body::cylinder(Line3d::kZAxis, 1, 8);
             k.other = Body::cylinder(Line3d::kZAxis, 1, 8);
             Face* f = lastFace(k.body);
             f->setSurface(k.other.surfaceList());
         }},
        {"NoFacesButAVertex", [](Broken& k) { new Vertex(Point3d(1, 2, 3), &k.body); }},
        {"NoFacesButASurface", [](Broken& k) { new UnspecifiedSurface(&k.body); }},
        // Links that a careless walk would follow out of the body or round for ever.
        {"EdgeWithoutVertex",
         [](Broken& k) {
             k.body = unitBox();
             Edge* e = faceAt(k.body, 2)->edgeLoop();
             Vertex* v = e->vertex();
             e->setVertex(nullptr);
             // The repair restores the vertex before destruction.
             k.repair = [e, v] { e->setVertex(v); };
         }},
        {"EdgeStartingAtAnotherBodysVertex",
         [](Broken& k) {
             k.body = unitBox();
             k.other = unitBox();
             // No repair is needed here: the foreign vertex stays valid while k.other lives.
             faceAt(k.body, 3)->edgeLoop()->setVertex(k.other.vertexList());
         }},
        {"PartnerInAnotherBody",
         [](Broken& k) {
             k.body = unitBox();
             k.other = unitBox();
             Edge* e = faceAt(k.body, 1)->edgeLoop();
             Edge* p = e->partner();
             e->setPartner(k.other.faceList()->edgeLoop());
             k.repair = [e, p] { e->setPartner(p); };
         }},
        {"PartnerRingNotClosing",
         [](Broken& k) {
             k.body = unitBox();
             Edge* e = faceAt(k.body, 1)->edgeLoop();
             Edge* p = e->partner();
             Edge* q = e->next()->partner();
             p->setPartner(q);  // e -> p -> q -> (q's partner) ... never back to e
             k.repair = [e, p] { p->setPartner(e); };
         }},
        {"NullPartner",
         [](Broken& k) {
             k.body = unitBox();
             Edge* e = faceAt(k.body, 4)->edgeLoop();
             Edge* p = e->partner();
             e->setPartner(nullptr);
             k.repair = [e, p] { e->setPartner(p); };
         }},
        {"LoopRunningIntoAnotherFace",
         [](Broken& k) {
             k.body = unitBox();
             Edge* e = faceAt(k.body, 0)->edgeLoop();
             Edge* n = e->next();
             // The loop of face 0 now jumps into the loop of face 1 and never closes on itself.
             e->setNext(faceAt(k.body, 1)->edgeLoop());
             k.repair = [e, n] { e->setNext(n); };
         }},
        {"LoopWithWrongPrev",
         [](Broken& k) {
             k.body = unitBox();
             Edge* e = faceAt(k.body, 5)->edgeLoop();
             Edge* p = e->prev();
             // prev now points forward, so walking prev and walking next disagree.
             e->setPrev(e->next());
             k.repair = [e, p] { e->setPrev(p); };
         }},
        {"EdgeNamingAnotherFace",
         [](Broken& k) {
             k.body = unitBox();
             Edge* e = faceAt(k.body, 2)->edgeLoop();
             e->setFace(faceAt(k.body, 3));
             // The repair captures k by reference and looks up face 2 again when it runs.
             k.repair = [e, &k] { e->setFace(faceAt(k.body, 2)); };
         }},
        {"TwoFacesSharingALoop",
         [](Broken& k) {
             k.body = unitBox();
             Face* f = new Face(&k.body);
             f->setEdgeLoop(faceAt(k.body, 1)->edgeLoop());
             // The repair detaches the shared loop from the extra face before the body is
             // destroyed.
             k.repair = [f] { f->setEdgeLoop(nullptr); };
         }},
        {"FaceListRunningIntoItself",
         [](Broken& k) {
             k.body = unitBox();
             Face* last = lastFace(k.body);
             // The face list now cycles through faces 2 to 5 for ever, so no report can be
             // printed.
             last->setNext(faceAt(k.body, 2));
             k.repair = [last] { last->setNext(nullptr); };
         },
         false},
        {"VertexListRunningIntoItself",
         [](Broken& k) {
             k.body = unitBox();
             Vertex* last = lastVertex(k.body);
             // The last vertex links back to the second one, closing a cycle.
             last->setNext(k.body.vertexList()->next());
             k.repair = [last] { last->setNext(nullptr); };
         },
         false},
        {"VertexNormalListRunningIntoItself",
         [](Broken& k) {
             k.body = Body::cylinder(Line3d::kZAxis, 1, 8);
             k.body.evaluateVertexSurfaceData();
             VertexSurfaceData* d = k.body.vertexList()->vertexSurfaceDataList();
             VertexSurfaceData* n = d->next();
             // The first vertex's surface-data list now points to itself.
             d->setNext(d);
             k.repair = [d, n] { d->setNext(n); };
         }},
    };
}

class BrokenBodyTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBodyTest, IsInvalidAndPrinted) {
    Broken k;
    GetParam().make(k);
    const Verdict v = checkValidity(k.body);
    EXPECT_FALSE(v.valid);
    if (GetParam().printed) {
        // The report is the body's own print, made after the check.
        EXPECT_EQ(v.printed.rfind("\nBody ", 0), 0u) << v.printed;
        EXPECT_EQ(v.printed, printed(k.body));
    } else {
        EXPECT_EQ(v.printed, "");
    }
    // The check stays false when asked again: nothing it did repaired the body.
    if (GetParam().name != "StaleCachedBox") {
        EXPECT_FALSE(checkValidity(k.body).valid);
    }
    // Runs after every check, so the checks see the damage and the destructor does not.
    if (k.repair) {
        k.repair();
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, BrokenBodyTest, testing::ValuesIn(brokenCases()),
                         [](const testing::TestParamInfo<BrokenCase>& i) { return i.param.name; });

TEST(BodyValidity, StaleBoxIsReplacedByTheCurrentOne) {
    Body b = unitBox();
    b.interval();
    for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        v->setPoint(v->point() + Vector3d(0, 0, 1));
    }
    b.deleteFaceIntervalsAndPlanes();
    EXPECT_FALSE(checkValidity(b).valid);
    // The refreshed box is that of the moved vertices, enlarged as always.
    const Interval3d& box = b.interval();
    // The refreshed box is enlarged by 10 * gEpsAbs on each side: z runs from 1 - 1e-7 to 2 +
    // 1e-7.
    EXPECT_NEAR(box.lower.z, 1.0 - 10 * gEpsAbs, 1e-12);
    EXPECT_NEAR(box.upper.z, 2.0 + 10 * gEpsAbs, 1e-12);
    EXPECT_TRUE(checkValidity(b).valid);
}

TEST(BodyValidity, NullBodyWithLeftoversPrintsTheNullReport) {
    Body b;
    new Vertex(Point3d(1, 2, 3), &b);
    const Verdict v = checkValidity(b);
    EXPECT_FALSE(v.valid);
    // With no faces the body is null, and the report carries the null line even though a vertex is
    // left over.
    EXPECT_NE(v.printed.find("    <The body is null>\n"), std::string::npos) << v.printed;
}

// ---------------------------------------------------------------------------------------
// Calls made while a check runs

// An unused surface makes its body invalid; printing the report then prints the surface,
// which asks for validity again.
class AskingSurface : public UnspecifiedSurface {
public:
    // print queries each body in ask and records the answers, so a check that prints this surface
    // triggers nested checks.
    AskingSurface(Body* owner, std::vector<const Body*> ask, std::vector<bool>* answers)
        : UnspecifiedSurface(owner), ask_(std::move(ask)), answers_(answers) {}

    void print(FILE*) const override {
        for (const Body* b : ask_) {
            answers_->push_back(b->isValid());
        }
    }

private:
    std::vector<const Body*> ask_;
    std::vector<bool>* answers_;
};

TEST(BodyValidity, NestedCallsAnswerTrueAtOnce) {
    Body other = unitBox();
    removeFirstFace(other);
    Body b = unitBox();
    std::vector<bool> answers;
    // b gains an unused surface, which makes it invalid, so its report prints this surface.
    new AskingSurface(&b, {&b, &other}, &answers);

    const Verdict v = checkValidity(b);
    EXPECT_FALSE(v.valid);
    // One report only: the nested calls neither recurse nor print the broken other body.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    // Searching from position 1 finds no second "\nBody ", so the one report starts at position 0.
    EXPECT_EQ(v.printed.find("\nBody ", 1), std::string::npos) << v.printed;

    // Once the check has returned, the flag is down again.
    EXPECT_FALSE(checkValidity(other).valid);
    answers.clear();
    EXPECT_FALSE(checkValidity(b).valid);
    // A second check gives the same nested answers, so the guard is cleared each time a check
    // returns.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace Facetron
