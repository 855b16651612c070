#include "modeler/boolean/SectorContainment.h"

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/geometry/InternalCode.h"

namespace Facetron {

bool sectorTest(const Point3d& p1, const Point3d& v, const Point3d& p2, const Point3d& p3,
                const Vector3d& n) {
    const Vector3d u = p1 - v;
    const Vector3d w = p2 - v;
    const Vector3d t = p3 - v;
    if (u.lengthSqrd() <= 1e-20 || w.lengthSqrd() <= 1e-20 || t.lengthSqrd() <= 1e-20) {
        throwInternal(InternalCode::kSectorDirectionTooShort, "sector test");
    }
    // f1: the sweep from u to t exceeds half a turn; f2: w lies less than half a turn before t.
    // When they agree that settles it; otherwise the side of w relative to u decides.
    const bool f1 = n % (t * u) > 0.0;
    const bool f2 = n % (w * t) > 0.0;
    if (f1 == f2) {
        return f1;
    }
    return w % (u * n) < 0.0;
}

}  // namespace Facetron
