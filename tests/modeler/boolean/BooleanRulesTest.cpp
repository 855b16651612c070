#include <gtest/gtest.h>

#include <string>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/BooleanTestSupport.h"

namespace Facetron {
namespace booltest {
namespace {

// Two boxes given by their corners; for union, difference and intersection the expected
// volume, face count after the clean-up and Euler characteristic (0: a non-manifold result,
// checked as an open body).
struct PairCase {
    const char* name;
    double a[6];
    double b[6];
    double volume[3];
    int faces[3];
    int euler[3];
};

const PairCase kPairs[] = {
    {"overlapping", {0, 0, 0, 2, 2, 2}, {1, 1, 1, 3, 3, 3}, {15, 7, 1}, {12, 9, 6}, {2, 2, 2}},
    {"disjoint", {0, 0, 0, 1, 1, 1}, {2, 2, 2, 3, 3, 3}, {2, 1, 0}, {12, 6, 0}, {4, 2, 2}},
    // The shared face disappears and the coplanar sides merge into one box.
    {"faceToFace", {0, 0, 0, 1, 1, 1}, {1, 0, 0, 2, 1, 1}, {2, 1, 0}, {6, 6, 0}, {2, 2, 2}},
    {"faceToFaceOffset",
     {0, 0, 0, 1, 1, 1},
     {1, 0.5, 0.5, 2, 1.5, 1.5},
     {2, 1, 0},
     {12, 6, 0},
     {2, 2, 2}},
    {"edgeToEdge", {0, 0, 0, 1, 1, 1}, {1, 1, 0, 2, 2, 1}, {2, 1, 0}, {12, 6, 0}, {0, 2, 2}},
    // One vertex shared by both shells.
    {"vertexToVertex", {0, 0, 0, 1, 1, 1}, {1, 1, 1, 2, 2, 2}, {2, 1, 0}, {12, 6, 0}, {3, 2, 2}},
    // Coincident top faces pointing the same way: one copy of the overlap survives.
    {"sameTop", {0, 0, 0, 2, 2, 2}, {1, 1, 1, 3, 3, 2}, {11, 7, 1}, {11, 9, 6}, {2, 2, 2}},
    // B's bottom lies on A's top, facing it: the overlap is dropped from both.
    {"oppositeFaces", {0, 0, 0, 2, 2, 1}, {1, 1, 1, 3, 3, 2}, {8, 4, 0}, {12, 6, 0}, {2, 2, 2}},
    {"nested", {0, 0, 0, 3, 3, 3}, {1, 1, 1, 2, 2, 2}, {27, 26, 1}, {6, 12, 6}, {2, 4, 2}},
    {"nestedTouching", {0, 0, 0, 3, 3, 3}, {1, 1, 1, 2, 2, 3}, {27, 25, 2}, {6, 11, 6}, {2, 2, 2}},
    {"sameBox", {0, 0, 0, 1, 2, 3}, {0, 0, 0, 1, 2, 3}, {6, 0, 6}, {6, 0, 6}, {2, 2, 2}},
    // A post through a slab: a hole through the difference.
    {"post", {0, 0, 0, 3, 3, 1}, {1, 1, -1, 2, 2, 2}, {11, 8, 1}, {16, 10, 6}, {2, 0, 2}},
};

class BooleanPairTest : public testing::TestWithParam<PairCase> {};

TEST_P(BooleanPairTest, VolumesFacesAndStructure) {
    const PairCase& c = GetParam();
    for (int op = 0; op < 3; ++op) {
        SCOPED_TRACE("operation " + std::to_string(op));
        Body a = box(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5]);
        Body b = box(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5]);
        Body r = a.boolOper(b, static_cast<BoolOperType>(op));
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));
        EXPECT_NEAR(loopVolume(r), c.volume[op], 1e-9);
        EXPECT_EQ(r.faceCount(), c.faces[op]);
        EXPECT_FALSE(r.isNegated());
        if (c.euler[op] == 0) {
            BodyCheckOptions open;
            open.closed = false;
            EXPECT_EQ(checkBody(r, open), "");
        } else {
            EXPECT_EQ(check(r, c.euler[op]), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BooleanPairTest, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<PairCase>& i) {
                             return std::string(i.param.name);
                         });

// Corners closer than gEpsAbs along the intersection line become one vertex of the result.
TEST(BooleanRules, PointsWithinTheToleranceAreOne) {
    const double d = 0.4 * gEpsAbs;
    Body a = box(0, 0, 0, 1, 1, 1);
    Body b = box(1 + d, 1 - d, 1 + d, 2, 2, 2);
    Body r = a + b;
    EXPECT_EQ(r.vertexCount(), 15);
    EXPECT_EQ(check(r, 3), "");
}

TEST(BooleanRules, OperatorsMatchBoolOper) {
    const double expected[3] = {15, 7, 1};
    for (int op = 0; op < 3; ++op) {
        Body a = box(0, 0, 0, 2, 2, 2);
        const Body b = box(1, 1, 1, 3, 3, 3);
        Body r = op == 0 ? a + b : (op == 1 ? a - b : a * b);
        EXPECT_NEAR(loopVolume(r), expected[op], 1e-9);
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));

        Body c = box(0, 0, 0, 2, 2, 2);
        const Body d = box(1, 1, 1, 3, 3, 3);
        Body& same = op == 0 ? (c += d) : (op == 1 ? (c -= d) : (c *= d));
        EXPECT_EQ(&same, &c);
        EXPECT_NEAR(loopVolume(c), expected[op], 1e-9);
        EXPECT_EQ(check(c), "");
        EXPECT_TRUE(isEmpty(d));
    }
}

TEST(BooleanRules, UnaryMinusNegatesAndMoves) {
    Body a = box(0, 0, 0, 1, 1, 1);
    Body n = -a;
    EXPECT_TRUE(isEmpty(a));
    EXPECT_TRUE(n.isNegated());
    EXPECT_NEAR(loopVolume(n), -1.0, 1e-12);
}

TEST(BooleanRules, BodyWithItself) {
    for (int op = 0; op < 3; ++op) {
        Body a = box(0, 0, 0, 1, 2, 3);
        Body r = a.boolOper(a, static_cast<BoolOperType>(op));
        EXPECT_TRUE(isEmpty(a));
        EXPECT_NEAR(loopVolume(r), op == 1 ? 0.0 : 6.0, 1e-12);
        EXPECT_EQ(r.faceCount(), op == 1 ? 0 : 6);
    }
    Body a = box(0, 0, 0, 1, 1, 1);
    EXPECT_THROW(a.boolOper(a, static_cast<BoolOperType>(7)), ErrorCode);
    EXPECT_TRUE(isEmpty(a));
}

// An empty body stands for nothing, a negated empty body for the whole space.
TEST(BooleanRules, EmptyOperands) {
    struct Case {
        bool aEmpty, aNegated, bEmpty, bNegated;
        int op;
        double volume;
        bool negated;
    };
    const Case cases[] = {
        {true, false, false, false, 0, 1, false},  // 0 + B = B
        {false, false, true, false, 0, 1, false},  // A + 0 = A
        {false, false, true, false, 1, 1, false},  // A - 0 = A
        {true, false, false, false, 1, 0, false},  // 0 - B = 0
        {false, false, true, false, 2, 0, false},  // A * 0 = 0
        {true, false, false, false, 2, 0, false},  // 0 * B = 0
        {true, true, false, false, 0, 0, true},    // all + B = all
        {false, false, true, true, 0, 0, true},    // A + all = all
        {false, false, true, true, 1, 0, false},   // A - all = 0
        {false, false, true, true, 2, 1, false},   // A * all = A
        {true, true, false, false, 1, -1, true},   // all - B = -B
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.aEmpty << c.aNegated << c.bEmpty << c.bNegated << " op " << c.op);
        Body a = c.aEmpty ? Body() : box(0, 0, 0, 1, 1, 1);
        Body b = c.bEmpty ? Body() : box(0.5, 0.5, 0.5, 1.5, 1.5, 1.5);
        if (c.aNegated) {
            a.negate();
        }
        if (c.bNegated) {
            b.negate();
        }
        Body r = a.boolOper(b, static_cast<BoolOperType>(c.op));
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));
        EXPECT_NEAR(loopVolume(r), c.volume, 1e-12);
        EXPECT_EQ(r.isNegated(), c.negated);
    }
}

TEST(BooleanRules, NegatedOperandsGiveComplements) {
    // (-A) + B is the complement of A - B.
    Body a = box(0, 0, 0, 2, 2, 2);
    Body b = box(1, 1, 1, 3, 3, 3);
    a.negate();
    Body r = a + b;
    EXPECT_TRUE(r.isNegated());
    EXPECT_NEAR(loopVolume(r), -7.0, 1e-9);
    EXPECT_EQ(check(r), "");
}

// A thin box stabbing through the middle of a big face: the cross-section floats inside that
// face, which is bridged to keep one loop per face.
TEST(BooleanRules, HoleBridging) {
    const double expected[3] = {8 + 0.5 * 3 - 0.5 * 1, 8 - 0.5, 0.5};
    for (int op = 0; op < 3; ++op) {
        SCOPED_TRACE(op);
        Body a = box(0, 0, 0, 2, 2, 2);
        Body b = box(0.5, 0.75, 1, 1.5, 1.25, 4);
        Body r = a.boolOper(b, static_cast<BoolOperType>(op));
        EXPECT_NEAR(loopVolume(r), expected[op], 1e-9);
        EXPECT_EQ(check(r), "");
        int bridges = 0;
        for (const Face* f = r.faceList(); f != nullptr; f = f->next()) {
            const Edge* e = f->edgeLoop();
            do {
                bridges += e->isBridge() && e->partner()->face() == f;
                e = e->next();
            } while (e != f->edgeLoop());
        }
        // Union and difference keep A's top with a rectangular hole, on one bridge pair.
        EXPECT_EQ(bridges, op == 2 ? 0 : 2);
    }
}

TEST(BooleanRules, SectionKeepsTheSideTheNormalPointsTo) {
    struct Case {
        Vector3d normal;
        double d;
        double volume;
        int faces;
    };
    const double s = 1.0 / std::sqrt(3.0);
    const Case cases[] = {
        {Vector3d(0, 0, 1), -0.5, 4.0 * 1.5, 6},              // keeps z > 0.5
        {Vector3d(0, 0, -1), 0.5, 4.0 * 0.5, 6},              // keeps z < 0.5
        {Vector3d(1, 0, 0), -1.0, 2.0 * 2.0, 6},              // through the middle
        {Vector3d(0, 0, 1), -5.0, 0.0, 0},                    // misses on the normal's side
        {Vector3d(0, 0, 1), 5.0, 8.0, 6},                     // misses on the other side
        {Vector3d(0, 0, 1), 0.0, 8.0, 6},                     // on the bottom face
        {Vector3d(s, s, s), -s * 3.0, 4.0, 7},                // oblique, through the centre
        {Vector3d(-s, -s, -s), s * 5.0, 8.0 - 1.0 / 6.0, 7},  // cuts off a corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.normal.x << " " << c.normal.y << " " << c.normal.z << " " << c.d);
        Body a = box(0, 0, 0, 2, 2, 2);
        a.section(Plane(c.normal, c.d));
        EXPECT_NEAR(loopVolume(a), c.volume, 1e-9);
        EXPECT_EQ(a.faceCount(), c.faces);
        EXPECT_EQ(check(a), "");
        EXPECT_FALSE(a.isNegated());
    }
}

TEST(BooleanRules, SectionOperators) {
    Body a = box(0, 0, 0, 2, 2, 2);
    Body r = a - Plane(Vector3d(0, 0, 1), -0.5);
    EXPECT_TRUE(isEmpty(a));
    EXPECT_NEAR(loopVolume(r), 6.0, 1e-9);
    Body& same = (r -= Plane(Vector3d(0, 1, 0), -1.0));
    EXPECT_EQ(&same, &r);
    EXPECT_NEAR(loopVolume(r), 3.0, 1e-9);
    EXPECT_EQ(check(r), "");

    Body empty;
    empty.section(Plane(Vector3d(0, 0, 1), 0.0));
    EXPECT_TRUE(isEmpty(empty));
}

TEST(BooleanRules, SectionRefusesANormalThatIsNotUnit) {
    Body a = box(0, 0, 0, 1, 1, 1);
    EXPECT_THROW(a.section(Plane(Vector3d(0, 0, 1.1), 0.0)), ErrorCode);
    try {
        a.section(Plane(Vector3d(0, 0, 1.1), 0.0));
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eBadPlane);
    }
    // Checked before anything changes.
    EXPECT_EQ(a.faceCount(), 6);
    EXPECT_THROW(a -= Plane(Vector3d(0, 1.0 + 2e-10, 0), 0.0), ErrorCode);
    EXPECT_NEAR(loopVolume(a), 1.0, 1e-12);
}

// A body whose loop links disagree is refused, and both operands are consumed all the same;
// what is left is freed by the next operation (or at exit: the sanitizer build checks leaks).
// Whoever edits entities directly says so (modified()): a primitive is otherwise known to be
// sound and not checked again.
TEST(BooleanRules, OperandsAreEmptyAfterAFailure) {
    for (int op = 0; op < 3; ++op) {
        Body a = box(0, 0, 0, 2, 2, 2);
        Body b = box(1, 1, 1, 3, 3, 3);
        Edge* const e = b.faceList()->edgeLoop();
        e->next()->setPrev(e->next());
        b.modified();
        try {
            a.boolOper(b, static_cast<BoolOperType>(op));
            ADD_FAILURE() << "no error";
        } catch (ErrorCode code) {
            EXPECT_EQ(code, eBadInput);
        }
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));
    }
    Body c = box(0, 0, 0, 1, 1, 1);
    Body d = box(0.5, 0, 0, 1.5, 1, 1);
    EXPECT_NEAR(loopVolume(c + d), 1.5, 1e-9);
}

// The engine's private marks of one union do not leak into the next.
TEST(BooleanRules, MarksOfAnEarlierOperationAreCleared) {
    Body a = box(0, 0, 0, 2, 2, 2);
    Body b = box(1, 1, 1, 3, 3, 3);
    Body r = a - b;
    Body c = box(1.5, -1, -1, 4, 4, 4);
    Body s = r - c;
    // At x in (1.5, 2] the L-shaped section of r has area 3.
    EXPECT_NEAR(loopVolume(s), 7.0 - 0.5 * 3.0, 1e-9);
    EXPECT_EQ(check(s), "");
}

}  // namespace
}  // namespace booltest
}  // namespace Facetron
