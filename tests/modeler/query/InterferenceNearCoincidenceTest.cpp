/*
 * Checks that the pair interference query calls a reference primitive and a copy of it, turned and
 * shifted by a tiny amount, interfering in either order. It also checks that the question leaves
 * both bodies with their face counts and validity intact.
 */
#include <gtest/gtest.h>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodyInterferenceType.h"
#include "tests/support/ReferencePrimitives.h"

namespace Facetron {
namespace {

// Builds the same primitive as the unmoved body, so the two differ only by the small rigid motion
// about an axis through the origin.
Body nudgedCopy(int kind, int n, const Vector3d& axis, double angle, const Vector3d& shift) {
    Body b = referencePrimitive(kind, n);
    b.transform(Transf3d::translation(shift) *
                Transf3d::rotation(Line3d(Point3d::kNull, axis), angle));
    return b;
}

// A body and its copy nudged by 1e-9 to 3e-8 (cases of the robustness tool's degenerate
// family that the pair test once refused with an internal code) interfere; neither body is
// changed by the question.
TEST(InterferenceNearCoincidence, NudgedCopiesInterfere) {
    struct Case {
        int kind, n;
        Vector3d axis;
        double angle;
        Vector3d shift;
    };
    const Case cases[] = {
        {kCone,
         6,
         {0.60571253010911852, 0.26489621149468201, -0.7502948273875909},
         8.3745480465620537e-10,
         {5.2620996196143715e-10, 6.3045581043610271e-10, -1.2593861840208993e-10}},
        {kPipe,
         15,
         {0.33666242882324865, 0.81428459877381554, 0.47286256060148962},
         -2.2871581990461629e-08,
         {-7.60466931910409e-09, 5.2942485683710767e-09, -1.2852996585774816e-08}},
        {kSphere,
         7,
         {-0.42302892490500765, 0.38111782907645936, -0.82206795890227957},
         2.4847339871120798e-09,
         {-4.603282766522189e-09, -1.6073827255026834e-09, -6.5075370954324749e-09}},
    };
    for (const Case& c : cases) {
        // The loop shares its assertions across cases, so the trace labels each failure with the
        // case's kind and n.
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " n " << c.n);
        const Body a = referencePrimitive(c.kind, c.n);
        const Body b = nudgedCopy(c.kind, c.n, c.axis, c.angle, c.shift);
        // Face counts are taken before the query so that any face added or removed by it shows up
        // below.
        const int facesA = a.faceCount();
        const int facesB = b.faceCount();
        EXPECT_EQ(a.interfere(b), eInterfering);
        // Asked the other way round too, since the two bodies play different roles in the pair
        // test.
        EXPECT_EQ(b.interfere(a), eInterfering);
        EXPECT_EQ(a.faceCount(), facesA);
        EXPECT_EQ(b.faceCount(), facesB);
        EXPECT_TRUE(a.isValid());
        EXPECT_TRUE(b.isValid());
    }
}

}  // namespace
}  // namespace Facetron
