#ifndef FACETRON_CONSTRUCTION_CONESURFACE_H
#define FACETRON_CONSTRUCTION_CONESURFACE_H

#include "modeler/construction/RevolutionSurface.h"
#include "modeler/geometry/Circle3d.h"

namespace Facetron {

// The cone behind the side facets of cones and conic pipes: radius at the axis point, growing
// by tanAngle per unit length along the axis direction.
class ConeSurface : public RevolutionSurface {
public:
    // Numbers left for restore to fill.
    ConeSurface() : radius_(0.0), tanAngle_(0.0), approx_(0) {}
    // radius1 at the axis point, radius2 at the far end of the axis line's direction vector.
    ConeSurface(const Line3d& axis, double radius1, double radius2, int approx, Body* body);

    double radius() const { return radius_; }
    double tanAngle() const { return tanAngle_; }
    int approx() const { return approx_; }
    // Where the radius would be 0; the axis point for a cone that does not narrow.
    Point3d apex() const;

    Type type() const override { return kCone; }
    Surface* copy() const override { return new ConeSurface(*this); }
    // Similarities, and stretches along the axis, keep a cone a cone.
    bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) override;
    // The section by a plane across the axis; the null circle for any other plane.
    Circle3d circle(const Plane& plane, const Line3d& line) const override;
    Vector3d normal(const Point3d& p) const override;
    void print(FILE* file) const override;
    void save(SaveRestoreCallback* cb) const override;
    void restore(SaveRestoreCallback* cb) override;

private:
    double radius_;
    double tanAngle_;
    int approx_;
};

}  // namespace Facetron

#endif
