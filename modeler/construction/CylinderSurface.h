#ifndef FACETRON_CONSTRUCTION_CYLINDERSURFACE_H
#define FACETRON_CONSTRUCTION_CYLINDERSURFACE_H

#include "modeler/construction/RevolutionSurface.h"
#include "modeler/geometry/Circle3d.h"

namespace Facetron {

// The cylinder behind the side facets of cylinders, pipes and straight sweeps.
class CylinderSurface : public RevolutionSurface {
public:
    // Numbers left for restore to fill.
    CylinderSurface() : radius_(0.0), approx_(0) {}
    CylinderSurface(const Line3d& axis, double radius, int approx, Body* body);

    double radius() const { return radius_; }
    int approx() const { return approx_; }

    Type type() const override { return kCylinder; }
    Surface* copy() const override { return new CylinderSurface(*this); }
    // Similarities, and stretches along the axis, keep a cylinder a cylinder.
    bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) override;
    // The section by a plane across the axis; the null circle for any other plane.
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
