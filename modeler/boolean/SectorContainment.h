#ifndef FACETRON_BOOLEAN_SECTORCONTAINMENT_H
#define FACETRON_BOOLEAN_SECTORCONTAINMENT_H

#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

// True when the direction from v to p2 lies strictly inside the counter-clockwise sweep about
// the normal n from the direction to p1 to the direction to p3. Throws internal code 1001 when
// one of the three directions is shorter than 1e-10.
bool sectorTest(const Point3d& p1, const Point3d& v, const Point3d& p2, const Point3d& p3,
                const Vector3d& n);

}  // namespace Facetron

#endif
