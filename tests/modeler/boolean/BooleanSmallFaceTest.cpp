#include <gtest/gtest.h>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "tests/support/BooleanTestSupport.h"

namespace Facetron {
namespace booltest {
namespace {

// A corner poking through a face by far more than the tolerance leaves faces whose edges are
// long enough but whose area is tiny; they must keep a plane, and the result stays valid.
TEST(BooleanSmallFaces, CornerPokingThroughAFaceKeepsEveryPlane) {
    for (double height : {1e-5, 1e-6, 3e-7}) {
        for (BoolOperType type : {eUnion, eDifference, eIntersection}) {
            SCOPED_TRACE(testing::Message() << "height " << height << " type " << type);
            Body a = box(0, 0, 0, 1, 1, 1);
            Body b = Body::tetrahedron(Point3d(0.2, 0.2, 0.3), Point3d(0.8, 0.25, 0.3),
                                       Point3d(0.4, 0.8, 0.3), Point3d(0.47, 0.43, 1 + height));
            Body r = a.boolOper(b, type);
            EXPECT_EQ(check(r), "");
            for (const Face* f = r.faceList(); f != nullptr; f = f->next()) {
                EXPECT_TRUE(f->plane().isValid());
            }
            EXPECT_TRUE(r.isValid());
        }
    }
}

}  // namespace
}  // namespace booltest
}  // namespace Facetron
