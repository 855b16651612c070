/*
 * Checks both unspecified record kinds (surface and curve) with one typed suite, plus a few checks
 * for each kind alone. The record kinds link themselves to the front of a body's list, copy their
 * base fields, accept any transform, print nothing and save only a zero type word. listOf picks
 * the body list that matches the kind under test, so the shared tests can compare list heads.
 * printedLength measures print output by writing into a temporary file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"

namespace Facetron {
namespace {

// What print writes, captured through a temporary file.
template <class T>
long printedLength(const T& x) {
    // The temporary file starts empty, so the position after print is the number of bytes written.
    std::FILE* f = std::tmpfile();
    x.print(f);
    const long n = std::ftell(f);
    std::fclose(f);
    return n;
}

// The same checks for both kinds of unspecified records.
template <class T>
class UnspecifiedTest : public ::testing::Test {};
using Kinds = ::testing::Types<UnspecifiedSurface, UnspecifiedCurve>;
TYPED_TEST_SUITE(UnspecifiedTest, Kinds);

// Declared without a body; only the two specialisations below exist, so listOf works only for the
// two kinds in Kinds.
template <class T>
auto* listOf(const Body& b);
template <>
auto* listOf<UnspecifiedSurface>(const Body& b) {
    return b.surfaceList();
}
template <>
auto* listOf<UnspecifiedCurve>(const Body& b) {
    return b.curveList();
}

TYPED_TEST(UnspecifiedTest, ConstructionAddsToTheFrontOfTheList) {
    Body b;
    // Each new record goes to the front of the body's list, so the second one made becomes the
    // head and points to the first.
    auto* first = new TypeParam(&b);
    auto* second = new TypeParam(&b);
    EXPECT_EQ(listOf<TypeParam>(b), second);
    EXPECT_EQ(second->next(), first);
    EXPECT_EQ(first->next(), nullptr);
    EXPECT_EQ(first->flags(), 0u);
    EXPECT_EQ(first->tag(), 0);
    EXPECT_EQ(first->index(), 0);
    // A record made with a null body joins no list.
    TypeParam loose(nullptr);
    EXPECT_EQ(loose.next(), nullptr);
}

TYPED_TEST(UnspecifiedTest, CopyKeepsTheBaseFields) {
    Body b;
    auto* below = new TypeParam(&b);
    auto* x = new TypeParam(&b);
    x->setFlags(0x30);
    x->setTag(77);
    x->setIndex(5);
    // The copy keeps type, flags, tag, index and even next, but the body's list head stays x, so
    // the copy is not in the list.
    auto* c = x->copy();
    EXPECT_NE(c, x);
    EXPECT_EQ(c->type(), 0);
    EXPECT_EQ(c->flags(), 0x30u);
    EXPECT_EQ(c->tag(), 77);
    EXPECT_EQ(c->index(), 5);
    EXPECT_EQ(c->next(), below);  // a plain copy: the caller links it
    EXPECT_EQ(listOf<TypeParam>(b), x);
    delete c;  // through the base, as a body frees it
}

TYPED_TEST(UnspecifiedTest, TransformAlwaysSucceeds) {
    TypeParam x;
    const Transf3d t = Transf3d::translation(Vector3d(1, 2, 3));
    for (Transf3d::Type type :
         {Transf3d::kRigid, Transf3d::kEqualScaling, Transf3d::kStretch, Transf3d::kGeneral}) {
        // Every transform type, from rigid to general, answers true for the same translation.
        EXPECT_TRUE(x.transform(t, type, Vector3d(1, 0, 0)));
    }
}

TYPED_TEST(UnspecifiedTest, PrintsNothingAndSavesOnlyItsType) {
    TypeParam x;
    EXPECT_EQ(printedLength(x), 0);
    ByteStream s;
    x.save(&s);
    // The saved form is only the four-byte type word, all zero for the unspecified type.
    EXPECT_EQ(s.bytes, (std::vector<unsigned char>{0, 0, 0, 0}));
    // restore reads nothing, so the read position stays at 0.
    x.restore(&s);
    EXPECT_EQ(s.position, 0u);  // nothing follows the type
    // A null stream is reported by throwing the ErrorCode, not by returning.
    try {
        x.save(nullptr);
        FAIL() << "no error";
    } catch (ErrorCode c) {
        EXPECT_EQ(c, eCallbackObjectPointerIsNull);
    }
}

TEST(UnspecifiedSurfaceTest, HasNoCircleAndNoNormal) {
    const UnspecifiedSurface s;
    EXPECT_EQ(s.type(), Surface::kUnspecified);
    // With no geometry, the circle comes back zeroed and invalid, and the normal is the zero
    // vector.
    const Circle3d c = s.circle(Plane(Point3d(0, 0, 0), Vector3d(0, 0, 1)), Line3d::kXAxis);
    EXPECT_EQ(c.radius, 0.0);
    EXPECT_FALSE(c.isValid());
    EXPECT_EQ(c.axis.point.x, 0.0);
    EXPECT_EQ(c.axis.direction.lengthSqrd(), 0.0);
    EXPECT_EQ(s.normal(Point3d(1, 2, 3)).lengthSqrd(), 0.0);
}

// These type numbers are pinned because they are written into saved streams.
TEST(UnspecifiedCurveTest, TypeNumbersOfTheSavedForm) {
    EXPECT_EQ(UnspecifiedCurve().type(), Curve::kUnspecified);
    EXPECT_EQ(Curve::kCircle, 1);
    EXPECT_EQ(Surface::kCylinder, 1);
    EXPECT_EQ(Surface::kCone, 2);
    EXPECT_EQ(Surface::kSphere, 3);
    EXPECT_EQ(Surface::kTorus, 4);
}

}  // namespace
}  // namespace Facetron
