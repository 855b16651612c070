/*
 * Checks TsDbBlockReference on nested blocks. A reference draws and explodes its block's entities
 * through the composed transforms. transformBy builds on the existing block transform and refuses
 * shear. Non-uniform scale turns circles into ellipses. A block that inserts itself is refused by
 * explode and drawn only once. Nested builds the database that the tests share, and RecordingDraw
 * records each draw call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbLine.h"
#include "tests/platform/host/support/RecordingDraw.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Compares points coordinate by coordinate within tol, so rounding from rotation by kPi / 2 does
// not fail a check.
void expectNear(const TsGePoint3d& a, const TsGePoint3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A database with block INNER (base point (1, 0, 0), a line from (1, 0, 0) to (2, 0, 0)),
// block OUTER (INNER at (10, 0, 0) scaled by 2, and a unit circle at the origin), and in model
// space OUTER at (100, 0, 0) turned by 90 degrees.
struct Nested {
    TsDbDatabase db;
    TsDbObjectId inner, outer, reference;

    // The database takes the block record; a failed addBlock fails the test but still returns the
    // empty id.
    static TsDbObjectId addBlock(TsDbDatabase& db, const char* name, const TsGePoint3d& origin) {
        auto* block = new TsDbBlockTableRecord(name);
        block->setOrigin(origin);
        TsDbObjectId id;
        EXPECT_EQ(db.addBlock(id, block), Tesk::eOk);
        return id;
    }
    // Opens the block for write only long enough to append, then closes it so later opens succeed.
    static TsDbObjectId append(TsDbObjectId block, TsDbEntity* entity) {
        TsDbBlockTableRecord* record = nullptr;
        EXPECT_EQ(tsdbOpenObject(record, block, TsDb::kForWrite), Tesk::eOk);
        TsDbObjectId id;
        EXPECT_EQ(record->appendTsDbEntity(id, entity), Tesk::eOk);
        record->close();
        return id;
    }

    // Both blocks are made before any reference points to them, and OUTER is filled only after
    // INNER holds its line.
    Nested() {
        inner = addBlock(db, "INNER", {1, 0, 0});
        outer = addBlock(db, "OUTER", {0, 0, 0});
        append(inner, new TsDbLine({1, 0, 0}, {2, 0, 0}));
        auto* innerRef = new TsDbBlockReference({10, 0, 0}, inner);
        innerRef->setScaleFactors(TsGeScale3d(2));
        append(outer, innerRef);
        append(outer, new TsDbCircle({0, 0, 0}, {0, 0, 1}, 1));
        auto* outerRef = new TsDbBlockReference({100, 0, 0}, outer);
        outerRef->setRotation(kPi / 2);
        reference = append(db.modelSpaceId(), outerRef);
    }
};

TEST(TsDbBlockReferenceTest, NestedReferencesDrawThroughTheProductOfTheirTransforms) {
    Nested n;
    TsDbBlockReference* ref = nullptr;
    ASSERT_EQ(tsdbOpenObject(ref, n.reference, TsDb::kForRead), Tesk::eOk);
    RecordingDraw draw;
    EXPECT_TRUE(ref->worldDraw(&draw));
    // Only the line and the circle reach the draw; INNER is drawn through its reference, not as a
    // separate call.
    EXPECT_EQ(draw.recorder().depth(), 1);
    ASSERT_EQ(draw.calls().size(), 2u);
    // The inner line: (1,0,0)-(2,0,0) less the base point, doubled, moved to (10, 0, 0):
    // (10,0,0)-(12,0,0); then turned by 90 degrees and moved to (100, 0, 0).
    EXPECT_EQ(draw.calls()[0].name, "polyline");
    expectNear(draw.calls()[0].points[0], {100, 10, 0});
    expectNear(draw.calls()[0].points[1], {100, 12, 0});
    EXPECT_EQ(draw.calls()[1].name, "circle");
    // The circle's centre (0,0,0) is unchanged by the turn, then moved to (100,0,0).
    expectNear(draw.calls()[1].points[0], {100, 0, 0});

    TsArray<TsDbEntity*> pieces;
    ASSERT_EQ(ref->explode(pieces), Tesk::eOk);
    ASSERT_EQ(pieces.length(), 2);
    // Exploding one level keeps the nested reference, with OUTER's transform folded in. Its
    // position (10,0,0) turned by 90 degrees and moved gives (100,10,0), and it takes rotation π/2
    // and keeps scale 2.
    const TsDbBlockReference* innerCopy = TsDbBlockReference::cast(pieces[0]);
    ASSERT_NE(innerCopy, nullptr) << "nested references stay references";
    EXPECT_EQ(innerCopy->blockTableRecord(), n.inner);
    expectNear(innerCopy->position(), {100, 10, 0});
    EXPECT_NEAR(innerCopy->rotation(), kPi / 2, 1e-12);
    EXPECT_NEAR(innerCopy->scaleFactors().sx, 2, 1e-12);
    // Exploding the exploded reference reaches the line where the drawing put it.
    TsArray<TsDbEntity*> lines;
    ASSERT_EQ(innerCopy->explode(lines), Tesk::eOk);
    ASSERT_EQ(lines.length(), 1);
    // The end point (2,0,0) less the base (1,0,0) is (1,0,0); doubled it is (2,0,0), turned to
    // (0,2,0) and added to (100,10,0), giving (100,12,0).
    expectNear(TsDbLine::cast(lines[0])->endPoint(), {100, 12, 0});
    expectNear(TsDbCircle::cast(pieces[1])->center(), {100, 0, 0});
    // Exploded pieces belong to the caller, so the test deletes them.
    for (TsDbEntity* e : lines) {
        delete e;
    }
    for (TsDbEntity* e : pieces) {
        delete e;
    }
    ref->close();
}

TEST(TsDbBlockReferenceTest, TransformsComposeWithTheBlockTransform) {
    Nested n;
    TsDbBlockReference* ref = nullptr;
    ASSERT_EQ(tsdbOpenObject(ref, n.reference, TsDb::kForWrite), Tesk::eOk);
    ref->setNormal({1, 1, 1});
    ref->setScaleFactors(TsGeScale3d(2, -3, 4));
    // Taken after the normal and scale change, so the check below covers a transform that is not
    // simple.
    const TsGeMatrix3d before = ref->blockTransform();
    const TsGeMatrix3d move = TsGeMatrix3d::translation({5, 6, 7}) *
                              TsGeMatrix3d::rotation(1.1, TsGeVector3d(0, 1, 2)) *
                              TsGeMatrix3d::scaling(0.5);
    ASSERT_EQ(ref->transformBy(move), Tesk::eOk);
    // transformBy multiplies the new matrix onto the left of the existing block transform.
    EXPECT_TRUE(ref->blockTransform().isEqualTo(move * before, TsGeTol(1e-9, 1e-9)));

    TsGeMatrix3d shear;
    // A single off-diagonal entry shears x by y, which no position, rotation and scale can
    // express.
    shear.entry[0][1] = 1;
    EXPECT_EQ(ref->transformBy(shear), Tesk::eCannotScaleNonUniformly);

    // A non-uniformly scaled reference explodes circles into ellipses.
    ref->setNormal({0, 0, 1});
    // Scale 3 in x only: the unit circle becomes an ellipse with major axis 3 and ratio 1/3.
    // pieces[1] is the circle, after the INNER reference.
    ref->setScaleFactors(TsGeScale3d(3, 1, 1));
    ref->setRotation(0);
    TsArray<TsDbEntity*> pieces;
    ASSERT_EQ(ref->explode(pieces), Tesk::eOk);
    ASSERT_EQ(pieces.length(), 2);
    const TsDbEllipse* e = TsDbEllipse::cast(pieces[1]);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->majorAxis().length(), 3, 1e-9);
    EXPECT_NEAR(e->radiusRatio(), 1.0 / 3, 1e-9);
    for (TsDbEntity* p : pieces) {
        delete p;
    }
    ref->close();
}

TEST(TsDbBlockReferenceTest, SelfInsertingBlocksAreRefusedAndDrawnOnce) {
    Nested n;
    // INNER now also holds a reference to OUTER: OUTER -> INNER -> OUTER.
    Nested::append(n.inner, new TsDbBlockReference({0, 0, 0}, n.outer));
    // OUTER reaches itself through INNER, so it is reported as self-referencing.
    EXPECT_TRUE(TsDbBlockReference::isSelfReferencing(n.outer));
    TsDbBlockReference* ref = nullptr;
    ASSERT_EQ(tsdbOpenObject(ref, n.reference, TsDb::kForRead), Tesk::eOk);
    TsArray<TsDbEntity*> pieces;
    // Explode refuses the loop and returns no pieces.
    EXPECT_EQ(ref->explode(pieces), Tesk::eSelfReference);
    EXPECT_TRUE(pieces.isEmpty());
    RecordingDraw draw;
    ref->worldDraw(&draw);
    // Again only the line and the circle are drawn, because the second pass into OUTER is not
    // drawn.
    EXPECT_EQ(draw.calls().size(), 2u) << "the loop is cut where OUTER comes round again";
    EXPECT_EQ(draw.recorder().depth(), 1);
    ref->close();

    // A reference never added to a database, to an empty block id, cannot be exploded.
    TsDbBlockReference loose({0, 0, 0}, TsDbObjectId());
    EXPECT_EQ(loose.explode(pieces), Tesk::eNotInDatabase);
}

}  // namespace
