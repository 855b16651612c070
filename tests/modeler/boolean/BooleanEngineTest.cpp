#include <gtest/gtest.h>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/BooleanNote.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/BooleanTestSupport.h"

namespace Facetron {
namespace {

using booltest::box;
using booltest::isEmpty;
using booltest::loopVolume;

// The marks share the flag words with the public flags (which sit in the low bits).
TEST(BooleanEngineState, MarkBits) {
    EXPECT_EQ(kFaceOfFirstOperand, 0x8000u);
    EXPECT_EQ(kFaceTouched, 0x4000u);
    EXPECT_EQ(kFaceLoopsConnected, 0x2000u);
    EXPECT_EQ(kFaceClassified, 0x1000u);
    EXPECT_EQ(kFaceBoxTested, 0x800u);
    EXPECT_EQ(kEdgeInside | kEdgeOutside | kEdgeOnSame | kEdgeOnOpposite, 0xF000u);
    EXPECT_EQ(kEdgeNew | kEdgeOnIntersection | kEdgeDeleted | kEdgePropagated | kEdgeAssembled |
                  kEdgeVisited,
              0xFC0u);
    EXPECT_EQ(kVertexUsed | kVertexBelow | kVertexAbove, 0xE000u);
    EXPECT_EQ(kGeometryUsed, 0x80000000u);
}

TEST(BooleanEngineState, ResultAndSentinelLiveUntilTheNextOperation) {
    BooleanEngine& engine = BooleanEngine::instance();
    EXPECT_EQ(&engine, &BooleanEngine::instance());
    Body a = box(0, 0, 0, 2, 2, 2);
    Body b = box(1, 1, 1, 3, 3, 3);
    Body r = a + b;
    // The result was moved out; an empty body and an edgeless sentinel stay behind.
    ASSERT_NE(engine.result(), nullptr);
    EXPECT_TRUE(isEmpty(*engine.result()));
    ASSERT_NE(engine.sentinel(), nullptr);
    EXPECT_EQ(engine.sentinel()->edgeLoop(), nullptr);
    EXPECT_GE(engine.sentinel()->interval().lower.x, 1e29);
    engine.reset();
    EXPECT_NE(engine.result(), nullptr);
    EXPECT_TRUE(isEmpty(*engine.result()));
}

// An open operand makes the classification meet two marks on one loop; whatever the engine
// had built is left to it and freed by the next operation (the sanitizer build checks that
// nothing leaks).
TEST(BooleanEngineState, InternalFailureConsumesBothOperands) {
    for (int op = 1; op < 3; ++op) {
        Body a = box(0, 0, 0, 2, 2, 2);
        Body b = box(1, 1, 1, 3, 3, 3);
        Face* const gone = b.faceList();
        b.setFaceList(gone->next());
        Edge* e = gone->edgeLoop();
        for (int i = 0; i < 4; ++i) {
            Edge* const next = e->next();
            e->removePartner();
            delete e;
            e = next;
        }
        delete gone;
        int code = 0;
        try {
            a.boolOper(b, static_cast<BoolOperType>(op));
        } catch (ErrorCode c) {
            code = c;
        }
        EXPECT_GE(code, 1001);
        EXPECT_LE(code, 1033);
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));
    }
    Body c = box(0, 0, 0, 1, 1, 1);
    Body d = box(0, 0, 0.5, 1, 1, 1.5);
    EXPECT_NEAR(loopVolume(c * d), 0.5, 1e-12);
}

// Two shells built separately meet along one line with separate edge rings: the ring along
// the intersection would be joined twice, and the engine throws 1005. The operation then runs
// again from copies, last with B shifted by a hundred tolerances, where the rings no longer
// meet A's edge: the answer is the union (the inner box inside A, the other one beside it),
// and the note says what was shifted.
TEST(BooleanEngineState, SeparateCoincidentEdgesThrow1005) {
    Body x = box(1, 1, 1, 2, 2, 2);
    Body y = box(2, 2, 1, 3, 3, 2);
    Body b = x.combine(y);
    Body a = box(0, 0, 0, 2, 2, 2);
    const Body u = a.boolOper(b, eUnion);
    const BooleanNote& note = lastBooleanNote();
    EXPECT_EQ(note.firstCode, 1005);
    EXPECT_EQ(note.attempts, 3);
    EXPECT_NEAR(note.shift, 100 * gEpsAbs, 1e-15);
    // Two shells touching along the edge line, kept apart or sharing the edge.
    EXPECT_EQ(checkBodyOfAnyShape(u), "");
    EXPECT_TRUE(u.isValid());
    EXPECT_NEAR(loopVolume(u), 9.0, 1e-5);
    EXPECT_TRUE(isEmpty(a));
    EXPECT_TRUE(isEmpty(b));
}

TEST(BooleanEngineState, SectionModeLastsOnlyForTheSection) {
    BooleanEngine& engine = BooleanEngine::instance();
    Body a = box(0, 0, 0, 2, 2, 2);
    a.section(Plane(Vector3d(0, 0, 1), -1));
    EXPECT_FALSE(engine.isSectionMode());
    EXPECT_NEAR(loopVolume(a), 4.0, 1e-9);
}

}  // namespace
}  // namespace Facetron
