#ifndef FACETRON_CONSTRUCTION_TORUSSURFACE_H
#define FACETRON_CONSTRUCTION_TORUSSURFACE_H

#include "modeler/construction/RevolutionSurface.h"
#include "modeler/geometry/Circle3d.h"

namespace Facetron {

// The torus behind the facets of torus primitives and elbows: a tube of minorRadius about the
// core circle of majorRadius around the axis, centred at the axis point.
class TorusSurface : public RevolutionSurface {
public:
    // Numbers left for restore to fill.
    TorusSurface() : majorRadius_(0.0), minorRadius_(0.0), majorApprox_(0), minorApprox_(0) {}
    TorusSurface(const Line3d& axis, double majorRadius, double minorRadius, int majorApprox,
                 int minorApprox, Body* body);

    const Point3d& center() const { return axis_.point; }
    double majorRadius() const { return majorRadius_; }
    double minorRadius() const { return minorRadius_; }
    int majorApprox() const { return majorApprox_; }
    int minorApprox() const { return minorApprox_; }

    Type type() const override { return kTorus; }
    Surface* copy() const override { return new TorusSurface(*this); }
    // Only similarities keep a torus a torus.
    bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) override;
    // The section by a plane across the axis (the inner or outer circle, whichever the edge
    // line lies along) or by a plane containing the axis (the tube's cross-section nearer the
    // edge line); the null circle for any other plane.
    Circle3d circle(const Plane& plane, const Line3d& line) const override;
    Vector3d normal(const Point3d& p) const override;
    void print(FILE* file) const override;
    void save(SaveRestoreCallback* cb) const override;
    void restore(SaveRestoreCallback* cb) override;

private:
    double majorRadius_;
    double minorRadius_;
    int majorApprox_;
    int minorApprox_;
};

}  // namespace Facetron

#endif
