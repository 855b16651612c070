/*
 * Names and builds the fixed reference solids by kind index. Any kind that is not box through
 * torus, including an out-of-range index, builds the pipe, while primitiveName returns "?" for it.
 */
#include "tests/support/ReferencePrimitives.h"

#include <algorithm>

#include "modeler/geometry/Line3d.h"

namespace Facetron {

const char* primitiveName(int kind) {
    static const char* const kNames[kPrimitiveCount] = {"box",  "sphere", "cylinder",
                                                        "cone", "torus",  "pipe"};
    return kind >= 0 && kind < kPrimitiveCount ? kNames[kind] : "?";
}

Body referencePrimitive(int kind, int n) {
    // The axis runs from z = -1 to z = 1, so the cylinder, cone and pipe are centred on the
    // origin.
    const Line3d axis(Point3d(0, 0, -1), Vector3d(0, 0, 2));
    switch (kind) {
        case kBox:
            return Body::box(Point3d(-1, -0.8, -0.6), Vector3d(2, 1.6, 1.2));
        case kSphere:
            return Body::sphere(Point3d(0, 0, 0), 1.0, n);
        case kCylinder:
            return Body::cylinder(axis, 0.8, n);
        case kCone:
            return Body::cone(axis, 1.0, 0.3, n);
        case kTorus:
            // The torus gets half as many segments across as around, but at least 4: n = 6 gives
            // 4, n = 16 gives 8.
            return Body::torus(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 1.0, 0.35, n,
                               std::max(4, n / 2));
        default:
            return Body::pipe(axis, 1.0, 0.6, n);
    }
}

}  // namespace Facetron
