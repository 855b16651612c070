/*
 * Gives a curve of unknown geometry the Curve interface: copies stay unspecified, while
 * transforming and printing change nothing.
 */
#include "modeler/topology/UnspecifiedCurve.h"

namespace Facetron {

Curve* UnspecifiedCurve::copy() const {
    return new UnspecifiedCurve(*this);
}

bool UnspecifiedCurve::transform(const Transf3d&, Transf3d::Type, const Vector3d&) {
    return true;
}

void UnspecifiedCurve::print(FILE*) const {}

}  // namespace Facetron
