/*
 * Gives a surface of unknown geometry the Surface interface with neutral answers. Copies stay
 * unspecified, transforming succeeds without change, and the circle and normal queries return null
 * values.
 */
#include "modeler/topology/UnspecifiedSurface.h"

#include "modeler/geometry/Circle3d.h"

namespace Facetron {

Surface* UnspecifiedSurface::copy() const {
    return new UnspecifiedSurface(*this);
}

bool UnspecifiedSurface::transform(const Transf3d&, Transf3d::Type, const Vector3d&) {
    return true;
}

Circle3d UnspecifiedSurface::circle(const Plane&, const Line3d&) const {
    return Circle3d();
}

Vector3d UnspecifiedSurface::normal(const Point3d&) const {
    return Vector3d::kNull;
}

void UnspecifiedSurface::print(FILE*) const {}

}  // namespace Facetron
