#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/query/InterferencePair.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodyInterferenceType.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/BooleanTestSupport.h"
#include "tests/support/QueryTestSupport.h"

namespace Facetron {
namespace {

using booltest::box;

// What a query may change: the Boolean engine's first-operand mark.
constexpr unsigned kFirstOperandMark = 0x8000;

// The face order and face flags of a body, to see that a query leaves them as they were.
struct FaceState {
    std::vector<const Face*> order;
    std::vector<unsigned> flags;

    explicit FaceState(const Body& b) {
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            order.push_back(f);
            flags.push_back(f->flags() & ~kFirstOperandMark);
        }
    }
    bool operator==(const FaceState& o) const { return order == o.order && flags == o.flags; }
};

// Both ways round, checking that the bodies come out as they went in.
BodyInterferenceType interfereBothWays(const Body& a, const Body& b) {
    const FaceState sa(a), sb(b);
    const double va = a.volume(), vb = b.volume();
    const BodyInterferenceType ab = a.interfere(b);
    const BodyInterferenceType ba = b & a;
    EXPECT_EQ(ab, ba);
    EXPECT_TRUE(FaceState(a) == sa);
    EXPECT_TRUE(FaceState(b) == sb);
    EXPECT_DOUBLE_EQ(a.volume(), va);
    EXPECT_DOUBLE_EQ(b.volume(), vb);
    return ab;
}

struct BoxPair {
    const char* name;
    double a[6];
    double b[6];
    BodyInterferenceType expected;
};

void PrintTo(const BoxPair& c, std::ostream* os) {
    *os << c.name;
}

const BoxPair kBoxPairs[] = {
    {"overlapping", {0, 0, 0, 2, 2, 2}, {1, 1, 1, 3, 3, 3}, eInterfering},
    {"disjoint", {0, 0, 0, 1, 1, 1}, {2, 2, 2, 3, 3, 3}, eNoInterference},
    {"smallGap", {0, 0, 0, 1, 1, 1}, {1.001, 0, 0, 2, 1, 1}, eNoInterference},
    // Boxes whose boxes overlap but which lie apart: an L round a corner.
    {"aroundCorner", {0, 0, 0, 2, 1, 1}, {1.5, 1.2, 0, 2.5, 3, 1}, eNoInterference},
    {"faceToFace", {0, 0, 0, 1, 1, 1}, {1, 0, 0, 2, 1, 1}, eTouching},
    {"faceToFaceOffset", {0, 0, 0, 1, 1, 1}, {1, 0.5, 0.5, 2, 1.5, 1.5}, eTouching},
    {"faceOnBiggerFace", {0, 0, 0, 3, 3, 1}, {1, 1, 1, 2, 2, 2}, eTouching},
    {"edgeToEdge", {0, 0, 0, 1, 1, 1}, {1, 1, 0, 2, 2, 1}, eTouching},
    {"edgeToEdgeShifted", {0, 0, 0, 1, 1, 1}, {1, 1, 0.5, 2, 2, 1.5}, eTouching},
    {"vertexToVertex", {0, 0, 0, 1, 1, 1}, {1, 1, 1, 2, 2, 2}, eTouching},
    {"sameTop", {0, 0, 0, 2, 2, 2}, {1, 1, 1, 3, 3, 2}, eInterfering},
    {"oppositeFaces", {0, 0, 0, 2, 2, 1}, {1, 1, 1, 3, 3, 2}, eTouching},
    {"nested", {0, 0, 0, 3, 3, 3}, {1, 1, 1, 2, 2, 2}, eInterfering},
    {"nestedTouching", {0, 0, 0, 3, 3, 3}, {1, 1, 1, 2, 2, 3}, eInterfering},
    {"nestedInCorner", {0, 0, 0, 3, 3, 3}, {0, 0, 0, 1, 1, 1}, eInterfering},
    {"sameBox", {0, 0, 0, 1, 2, 3}, {0, 0, 0, 1, 2, 3}, eInterfering},
    {"post", {0, 0, 0, 3, 3, 1}, {1, 1, -1, 2, 2, 2}, eInterfering},
    {"cross", {0, 1, 1, 3, 2, 2}, {1, 0, 1, 2, 3, 2}, eInterfering},
};

class BoxInterferenceTest : public testing::TestWithParam<BoxPair> {};

TEST_P(BoxInterferenceTest, BothWaysRound) {
    const BoxPair& c = GetParam();
    const Body a = box(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5]);
    const Body b = box(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5]);
    EXPECT_EQ(interfereBothWays(a, b), c.expected);
    // Nothing is consumed and nothing is broken.
    EXPECT_EQ(checkBody(a), "");
    EXPECT_EQ(checkBody(b), "");
}

TEST_P(BoxInterferenceTest, RigidMotionsKeepTheAnswer) {
    const BoxPair& c = GetParam();
    std::mt19937 rng(31);
    for (int i = 0; i < 3; ++i) {
        const Transf3d t = querytest::randomRigidMotion(rng, 10.0);
        Body a = box(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5]);
        Body b = box(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5]);
        a.transform(t);
        b.transform(t);
        EXPECT_EQ(interfereBothWays(a, b), c.expected) << "motion " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxInterferenceTest, testing::ValuesIn(kBoxPairs),
                         [](const testing::TestParamInfo<BoxPair>& info) {
                             return std::string(info.param.name);
                         });

TEST(InterferenceTest, VerticesAndEdgesOnFaces) {
    const Body a = box(0, 0, 0, 2, 2, 2);
    // A tetrahedron standing on its apex in the middle of the top face, then pushed into it.
    const Body onApex = Body::tetrahedron(Point3d(1, 1, 2), Point3d(0.5, 0.5, 3),
                                          Point3d(1.5, 0.5, 3), Point3d(1, 1.5, 3));
    EXPECT_EQ(interfereBothWays(a, onApex), eTouching);
    const Body intoTop = Body::tetrahedron(Point3d(1, 1, 1.9), Point3d(0.5, 0.5, 3),
                                           Point3d(1.5, 0.5, 3), Point3d(1, 1.5, 3));
    EXPECT_EQ(interfereBothWays(a, intoTop), eInterfering);
    // A box turned 45 degrees about x, lying on one edge across the top face.
    Body onEdge = box(0.5, -0.5, -0.5, 1.5, 0.5, 0.5);
    onEdge.rotate(Line3d(Point3d(0, 0, 0), Vector3d(1, 0, 0)), kPi / 4);
    onEdge.translate(Vector3d(0, 1, 2 + std::sqrt(0.5)));
    EXPECT_EQ(interfereBothWays(a, onEdge), eTouching);
    onEdge.translate(Vector3d(0, 0, -0.01));
    EXPECT_EQ(interfereBothWays(a, onEdge), eInterfering);
    // Its edge across the top edge of the box, at right angles.
    Body acrossEdge = box(-0.5, -0.5, 0.5, 0.5, 0.5, 1.5);
    acrossEdge.rotate(Line3d(Point3d(0, 0, 1), Vector3d(1, 0, 0)), kPi / 4);
    acrossEdge.translate(Vector3d(2 + std::sqrt(0.5), 1, 1 + std::sqrt(0.5)));
    acrossEdge.rotate(Line3d(Point3d(2, 1, 2), Vector3d(0, 0, 1)), kPi / 2);
    EXPECT_EQ(interfereBothWays(a, acrossEdge), eTouching);
}

TEST(InterferenceTest, CurvedBodiesAroundHoles) {
    const Line3d zAxis(Point3d(0, 0, -1), Vector3d(0, 0, 2));
    const Body pipe = Body::pipe(zAxis, 1.0, 0.5, 16);
    const Body torus = Body::torus(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 2.0, 0.5, 24, 12);
    const Line3d longAxis(Point3d(0, 0, -3), Vector3d(0, 0, 6));
    // Through the bore and through the hole of the torus without touching.
    const Body thin = Body::cylinder(longAxis, 0.3, 12);
    EXPECT_EQ(interfereBothWays(pipe, thin), eNoInterference);
    EXPECT_EQ(interfereBothWays(torus, thin), eNoInterference);
    // A rod on the same circle as the bore: its facets lie on the bore's, facing them.
    const Body rod = Body::cylinder(longAxis, 0.5, 16);
    EXPECT_EQ(interfereBothWays(pipe, rod), eTouching);
    const Body thick = Body::cylinder(longAxis, 0.6, 12);
    EXPECT_EQ(interfereBothWays(pipe, thick), eInterfering);
    // Inside the tube of the torus, and the torus inside a box: found by the points of edges.
    const Body ball = Body::sphere(Point3d(0, 2, 0), 0.3, 8);
    EXPECT_EQ(interfereBothWays(torus, ball), eInterfering);
    const Body around = box(-3, -3, -1, 3, 3, 1);
    EXPECT_EQ(interfereBothWays(torus, around), eInterfering);
    // Two spheres whose boxes overlap but which lie apart.
    const Body s1 = Body::sphere(Point3d(0, 0, 0), 1.0, 12);
    const Body s2 = Body::sphere(Point3d(1.6, 1.6, 0), 1.0, 12);
    EXPECT_EQ(interfereBothWays(s1, s2), eNoInterference);
    // Two linked rings.
    const Body ring1 = Body::torus(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 1.0, 0.2, 16, 8);
    const Body ring2 = Body::torus(Line3d(Point3d(1, 0, 0), Vector3d(0, 1, 0)), 1.0, 0.2, 16, 8);
    EXPECT_EQ(interfereBothWays(ring1, ring2), eNoInterference);
}

TEST(InterferenceTest, SameBodyEmptyBodiesAndNegatedBodies) {
    const Body a = box(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(a.interfere(a), eInterfering);
    EXPECT_EQ(a & a, eInterfering);
    const Body empty;
    EXPECT_EQ(a & empty, eNoInterference);
    EXPECT_EQ(empty & a, eNoInterference);
    EXPECT_EQ(empty & empty, eNoInterference);

    Body negated = box(0, 0, 0, 1, 1, 1);
    negated.negate();
    Body negatedEmpty;
    negatedEmpty.negate();
    for (const Body* n : {&negated, &negatedEmpty}) {
        for (int side = 0; side < 2; ++side) {
            try {
                side == 0 ? a.interfere(*n) : n->interfere(a);
                ADD_FAILURE() << "no error";
            } catch (ErrorCode code) {
                EXPECT_EQ(code, eInputBodiesMustNotBeNegated);
            }
        }
    }
}

TEST(InterferenceTest, BooleansStillWorkAfterwards) {
    Body a = box(0, 0, 0, 2, 2, 2);
    Body b = box(1, 1, 1, 3, 3, 3);
    EXPECT_EQ(a & b, eInterfering);
    const Body u = a + b;
    EXPECT_NEAR(booltest::loopVolume(u), 15.0, 1e-9);
    EXPECT_EQ(checkBody(u), "");
}

TEST(InterferenceTest, OpenBodiesAnswerWithoutHarm) {
    const Body open = querytest::openCube();
    const Body inside = box(0.25, 0.25, 0.25, 0.75, 0.75, 0.75);
    const Body through = box(0.25, 0.25, 0.5, 0.75, 0.75, 1.5);
    const Body crossing = box(0.5, 0.25, 0.25, 1.5, 0.75, 0.75);
    const Body apart = box(3, 3, 3, 4, 4, 4);
    // Through the open top nothing crosses; the answer may come from the points of edges, or
    // from containment, whose rays (directions drawn from rand()) may leave through the open
    // top or not: either answer, each way round, and the bodies unharmed.
    for (const Body* other : {&through, &inside}) {
        for (const bool swapped : {false, true}) {
            const Body& x = swapped ? *other : open;
            const Body& y = swapped ? open : *other;
            const FaceState sx(x), sy(y);
            const BodyInterferenceType found = x.interfere(y);
            EXPECT_TRUE(found == eNoInterference || found == eInterfering);
            EXPECT_TRUE(FaceState(x) == sx);
            EXPECT_TRUE(FaceState(y) == sy);
        }
    }
    EXPECT_EQ(interfereBothWays(open, crossing), eInterfering);
    EXPECT_EQ(interfereBothWays(open, apart), eNoInterference);
    EXPECT_EQ(interfereBothWays(open, open.copy()), eInterfering);
}

TEST(InterferenceTest, DegenerateBodies) {
    // A box with a face of no area through its middle and a face without edges.
    Body cluttered = box(0, 0, 0, 2, 2, 2);
    const Point3d sliver[3] = {{-1, 1, 1}, {1, 1, 1}, {3, 1, 1}};
    new Face(sliver, 3, 0, false, &cluttered, nullptr);
    new Face(&cluttered);
    cluttered.modified();
    EXPECT_EQ(interfereBothWays(cluttered, box(1, 1, 1, 3, 3, 3)), eInterfering);
    EXPECT_EQ(interfereBothWays(cluttered, box(0.5, 0.5, 0.5, 1, 1, 1)), eInterfering);
    EXPECT_EQ(interfereBothWays(cluttered, box(2, 0, 0, 3, 2, 2)), eTouching);
    EXPECT_EQ(interfereBothWays(cluttered, box(2.5, 0, 0, 3, 2, 2)), eNoInterference);
    // Two boxes joined along one edge: four faces meet there.
    Body pinched = box(0, 0, 0, 1, 1, 1) + box(1, 1, 0, 2, 2, 1);
    EXPECT_EQ(interfereBothWays(pinched, box(0.5, 0.5, 0.5, 1.5, 1.5, 1.5)), eInterfering);
    EXPECT_EQ(interfereBothWays(pinched, box(1.2, 0, 0, 2, 0.8, 1)), eNoInterference);
    EXPECT_EQ(interfereBothWays(pinched, box(1, 0, 0, 2, 1, 1)), eTouching);
    EXPECT_EQ(interfereBothWays(pinched, box(0.2, 0.2, 0.2, 0.8, 0.8, 0.8)), eInterfering);
}

// One face of the given corners, in a body of its own.
Body faceBody(const std::vector<Point3d>& corners) {
    Body b;
    new Face(corners.data(), static_cast<int>(corners.size()), 0, false, &b, nullptr);
    return b;
}

// A rectangle across the plane z = 0 along the x axis. It begins right of the origin, so that
// a walk along the axis meets the loops below before a stretch inside both faces could end it.
Body crossingRectangle() {
    return faceBody({{0.4, 0, -1}, {5, 0, -1}, {5, 0, 1}, {0.4, 0, 1}});
}

struct BadFace {
    const char* name;
    std::vector<Point3d> corners;
    int code;
};

void PrintTo(const BadFace& c, std::ostream* os) {
    *os << c.name;
}

// Loops in the plane z = 0 that meet the x axis in ways no sound face does.
const BadFace kBadFaces[] = {
    // Passes through the origin twice, crossing the axis the same way both times.
    {"twoCrossingsAtOnePoint",
     {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {0, 0, 0}, {-2, 2, 0}, {-4, -2, 0}},
     1037},
    // A five-pointed star: the middle is wound twice.
    {"starWoundTwice",
     {{0, 1, 0},
      {-0.587785, -0.809017, 0},
      {0.951057, 0.309017, 0},
      {-0.951057, 0.309017, 0},
      {0.587785, -0.809017, 0}},
     1039},
    // Spikes along the axis from the origin: a third edge leaves it along the axis ...
    {"thirdEdgeLeaving",
     {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1.5, 0, 0}, {1.5, 1, 0}, {-1, 1, 0}},
     1036},
    // ... or arrives there along the axis.
    {"thirdEdgeArriving",
     {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0.5, 1, 0}, {1.5, 0, 0}, {0, 0, 0}, {-1, 1, 0}},
     1035},
};

class BadFaceInterferenceTest : public testing::TestWithParam<BadFace> {};

TEST_P(BadFaceInterferenceTest, ThrowsItsCodeAndLeavesTheBodies) {
    const BadFace& c = GetParam();
    const Body bad = faceBody(c.corners);
    const Body rectangle = crossingRectangle();
    for (int side = 0; side < 2; ++side) {
        const FaceState sb(bad), sr(rectangle);
        try {
            side == 0 ? bad.interfere(rectangle) : rectangle.interfere(bad);
            ADD_FAILURE() << "no error";
        } catch (ErrorCode code) {
            EXPECT_EQ(static_cast<int>(code), c.code);
        }
        EXPECT_TRUE(FaceState(bad) == sb);
        EXPECT_TRUE(FaceState(rectangle) == sr);
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, BadFaceInterferenceTest, testing::ValuesIn(kBadFaces),
                         [](const testing::TestParamInfo<BadFace>& info) {
                             return std::string(info.param.name);
                         });

TEST(InterferenceTest, TooManyVerticesInOnePair) {
    // A rectangle across a regular polygon of n corners: the pair fills n + 8 buffer entries,
    // and index 19,999 is one too far.
    const Body rectangle = faceBody({{0, -1, 0.5}, {0, 1, 0.5}, {0, 1, 1.5}, {0, -1, 1.5}});
    for (const int n : {19991, 19992}) {
        std::vector<Point3d> corners;
        for (int i = 0; i < n; ++i) {
            const double angle = kTwoPi * i / n;
            corners.emplace_back(10 * std::cos(angle), 10 * std::sin(angle), 1.0);
        }
        const Body polygon = faceBody(corners);
        for (int side = 0; side < 2; ++side) {
            try {
                const BodyInterferenceType t =
                    side == 0 ? rectangle.interfere(polygon) : polygon.interfere(rectangle);
                EXPECT_EQ(n, 19991);
                EXPECT_EQ(t, eInterfering);
            } catch (ErrorCode code) {
                EXPECT_EQ(n, 19992);
                EXPECT_EQ(static_cast<int>(code), 1038);
            }
        }
    }
}

TEST(InterferenceTest, BrokenLoopsAreRefused) {
    Body a = box(0, 0, 0, 1, 1, 1);
    const Body b = box(0.5, 0.5, 0.5, 2, 2, 2);
    Edge* const e = a.faceList()->edgeLoop();
    Edge* const next = e->next();
    e->setNext(nullptr);
    try {
        a.interfere(b);
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(code, eBadInput);
    }
    e->setNext(next);
    EXPECT_EQ(a & b, eInterfering);
}

// The walk and the penetration test on their own, for states no closed loop can give.
TEST(InterferencePairTest, StatesThatDoNotReturnToZero) {
    InterferencePoint end;
    end.clear();
    InterferencePoint p;
    p.clear();
    p.delta[0] = 2;
    p.next = &end;
    try {
        InterferencePairTest::walk(nullptr, nullptr, &p, &end);
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(static_cast<int>(code), 1040);
    }
    p.delta[0] = -2;
    try {
        InterferencePairTest::walk(nullptr, nullptr, &p, &end);
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(static_cast<int>(code), 1039);
    }
}

TEST(InterferencePairTest, NoFaceAtTheCommonEdge) {
    const Body a = box(0, 0, 0, 1, 1, 1);
    // An edge whose only face has no area gives no direction to compare with.
    const Body sliver = faceBody({{0, 1, 1}, {0.5, 1, 1}, {1, 1, 1}});
    const Face* f = a.faceList();
    const Edge* ea = f->edgeLoop();
    try {
        InterferencePairTest::penetrate(f, sliver.faceList(), ea, sliver.faceList()->edgeLoop());
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(static_cast<int>(code), 1034);
    }
}

}  // namespace
}  // namespace Facetron
