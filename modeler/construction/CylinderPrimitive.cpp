/*
 * Builds cylinders as cones with both radii equal, so cone does all the checking and building.
 */
#include "modeler/topology/Body.h"

namespace Facetron {

Body Body::cylinder(const Line3d& axis, double radius, int approx) {
    return cone(axis, Vector3d::kNull, radius, radius, approx);
}

Body Body::cylinder(const Line3d& axis, const Vector3d& baseNormal, double radius, int approx) {
    return cone(axis, baseNormal, radius, radius, approx);
}

}  // namespace Facetron
