#ifndef FACETRON_TOPOLOGY_UNSPECIFIEDCURVE_H
#define FACETRON_TOPOLOGY_UNSPECIFIEDCURVE_H

#include "modeler/topology/Curve.h"

namespace Facetron {

// Groups segments that belong to one smooth curve whose exact geometry is not known.
class UnspecifiedCurve : public Curve {
public:
    explicit UnspecifiedCurve(Body* body = nullptr) : Curve(body) {}
    UnspecifiedCurve(const UnspecifiedCurve&) = default;
    UnspecifiedCurve& operator=(const UnspecifiedCurve&) = default;

    Type type() const override { return kUnspecified; }
    Curve* copy() const override;
    // Nothing to move: always succeeds.
    bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) override;
    // Writes nothing.
    void print(FILE* file) const override;
};

}  // namespace Facetron

#endif
