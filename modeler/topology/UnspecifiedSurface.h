#ifndef FACETRON_TOPOLOGY_UNSPECIFIEDSURFACE_H
#define FACETRON_TOPOLOGY_UNSPECIFIEDSURFACE_H

#include "modeler/topology/Surface.h"

namespace Facetron {

// Groups facets that belong to one smooth shape whose exact geometry is not known (the sides of
// skinned or swept bodies, or a surface that could not follow a transformation).
class UnspecifiedSurface : public Surface {
public:
    explicit UnspecifiedSurface(Body* body = nullptr) : Surface(body) {}
    UnspecifiedSurface(const UnspecifiedSurface&) = default;
    UnspecifiedSurface& operator=(const UnspecifiedSurface&) = default;

    Type type() const override { return kUnspecified; }
    Surface* copy() const override;
    // Nothing to move: always succeeds.
    bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) override;
    // The null circle.
    Circle3d circle(const Plane& plane, const Line3d& line) const override;
    // The null vector.
    Vector3d normal(const Point3d& p) const override;
    // Writes nothing.
    void print(FILE* file) const override;
};

}  // namespace Facetron

#endif
