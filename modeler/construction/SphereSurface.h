#ifndef FACETRON_CONSTRUCTION_SPHERESURFACE_H
#define FACETRON_CONSTRUCTION_SPHERESURFACE_H

#include "modeler/construction/RevolutionSurface.h"
#include "modeler/geometry/Circle3d.h"

namespace Facetron {

// The sphere behind the facets of a sphere primitive. Its axis runs along +Z through the
// centre, the start direction along +X.
class SphereSurface : public RevolutionSurface {
public:
    // Numbers left for restore to fill.
    SphereSurface() : radius_(0.0), approx_(0) {}
    SphereSurface(const Point3d& center, double radius, int approx, Body* body);

    const Point3d& center() const { return axis_.point; }
    double radius() const { return radius_; }
    int approx() const { return approx_; }

    Type type() const override { return kSphere; }
    Surface* copy() const override { return new SphereSurface(*this); }
    // Only similarities keep a sphere a sphere.
    bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) override;
    // The section by the plane; the edge line is not needed. A plane beyond the sphere on the
    // side its normal points away from gives the null circle.
    Circle3d circle(const Plane& plane, const Line3d& line) const override;
    Vector3d normal(const Point3d& p) const override;
    void print(FILE* file) const override;
    void save(SaveRestoreCallback* cb) const override;
    void restore(SaveRestoreCallback* cb) override;

private:
    double radius_;
    int approx_;
};

}  // namespace Facetron

#endif
