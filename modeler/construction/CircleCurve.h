#ifndef FACETRON_CONSTRUCTION_CIRCLECURVE_H
#define FACETRON_CONSTRUCTION_CIRCLECURVE_H

#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Curve.h"

namespace Facetron {

class Body;

// The exact circle that a ring of facet edges approximates, kept as a local frame (origin at
// the centre, local z along the normal) and a non-negative radius.
class CircleCurve : public Curve {
public:
    // Identity frame, radius and approx 0, in no body; restore fills it.
    CircleCurve() : radius_(0.0), approx_(0) {}
    // approx is the number of edges of the full circle; registers with body when given.
    CircleCurve(const Circle3d& c, int approx, Body* body);

    const Transf3d& transf() const { return transf_; }
    Point3d origin() const { return transf_.origin(); }
    // From the centre along the frame's local z axis, of unit length also after a scaling.
    Line3d axis() const;
    double radius() const { return radius_; }
    int approx() const { return approx_; }
    Circle3d circle() const { return Circle3d(axis(), radius()); }

    Type type() const override { return kCircle; }
    Curve* copy() const override { return new CircleCurve(*this); }
    // Similarities, and stretches along the normal, keep a circle a circle.
    bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) override;
    void print(FILE* file) const override;
    // The type word, the frame's 16 entries, the radius, approx and 4 reserved bytes.
    void save(SaveRestoreCallback* cb) const override;
    // Reads what save wrote after the type word, as read.
    void restore(SaveRestoreCallback* cb) override;

private:
    Transf3d transf_;
    double radius_;
    int approx_;
};

}  // namespace Facetron

#endif
