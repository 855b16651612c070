#ifndef FACETRON_KERNEL_KERNELCURVES_H
#define FACETRON_KERNEL_KERNELCURVES_H

// Curve and surface geometry as the kernel reports it: the curve under an edge (straight,
// ellipse or B-spline intcurve) and the surface under a face (a plane in full, the others by
// their type id). They are values copied out of the modeler; changing one changes no body.

#include <memory>
#include <vector>

#include "platform/kernel/KernelGeometry.h"
#include "platform/kernel/KernelOutcome.h"

// Curve type codes, as curve::type() answers them.
enum { STRAIGHT_TYPE = 1, ELLIPSE_TYPE = 2, INTCURVE_TYPE = 11 };

// Surface type ids, as surface::type() answers them. Cylinders are cones (of zero half-angle).
enum { PLANE_TYPE = 1, CONE_TYPE = 2, SPHERE_TYPE = 3, TORUS_TYPE = 4, SPLINE_TYPE = 5 };

class curve {
public:
    virtual ~curve() = default;
    virtual int type() const = 0;
    virtual position eval_position(double t) const = 0;
    virtual std::unique_ptr<curve> make_copy() const = 0;
};

// root_point + (t / param_scale) * direction.
class straight : public curve {
public:
    straight() = default;
    straight(const position& root, const unit_vector& dir, double scale = 1)
        : root_point(root), direction(dir), param_scale(scale) {}
    int type() const override { return STRAIGHT_TYPE; }
    position eval_position(double t) const override {
        return root_point + direction * (t / param_scale);
    }
    std::unique_ptr<curve> make_copy() const override { return std::make_unique<straight>(*this); }

    position root_point;
    unit_vector direction;
    double param_scale = 1;
};

// centre + cos(t) * major_axis + sin(t) * radius_ratio * (normal x major_axis). The kernel
// always reports radius_ratio <= 1; a ratio of exactly 1 is a circle.
class ellipse : public curve {
public:
    ellipse() = default;
    ellipse(const position& c, const unit_vector& n, const vector& major, double ratio)
        : centre(c), normal(n), major_axis(major), radius_ratio(ratio) {}
    int type() const override { return ELLIPSE_TYPE; }
    position eval_position(double t) const override {
        return centre + major_axis * std::cos(t) +
               (normal * major_axis) * (radius_ratio * std::sin(t));
    }
    std::unique_ptr<curve> make_copy() const override { return std::make_unique<ellipse>(*this); }

    position centre;
    unit_vector normal;
    vector major_axis;
    double radius_ratio = 1;
};

// A non-uniform rational B-spline in control-point form. knots is the full (flat) knot vector:
// every knot repeated by its multiplicity, ctrlpts.size() + degree + 1 values in non-decreasing
// order. weights is empty unless rational. The curve is defined on
// [knots[degree], knots[ctrlpts.size()]].
struct bs3_curve {
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    std::vector<position> ctrlpts;
    std::vector<double> weights;
    std::vector<double> knots;
};

// The parameter range a B-spline is defined on.
outcome bs3_curve_range(const bs3_curve& bs, interval& range);
outcome bs3_curve_eval(const bs3_curve& bs, double t, position& p);
// The part of bs over range (which must lie inside bs's range) as a B-spline of its own with the
// same parameters: subset.eval(t) == bs.eval(t) for t in range.
outcome bs3_curve_subset(const bs3_curve& bs, const interval& range, bs3_curve& subset);

// A B-spline curve. eval_position answers the origin for data that bs3_curve_eval refuses.
class intcurve : public curve {
public:
    intcurve() = default;
    explicit intcurve(bs3_curve data) : bs(std::move(data)) {}
    int type() const override { return INTCURVE_TYPE; }
    position eval_position(double t) const override {
        position p;
        bs3_curve_eval(bs, t, p);
        return p;
    }
    std::unique_ptr<curve> make_copy() const override { return std::make_unique<intcurve>(*this); }
    const bs3_curve& cur() const { return bs; }

    bs3_curve bs;
};

class surface {
public:
    explicit surface(int type) : type_(type) {}
    virtual ~surface() = default;
    int type() const { return type_; }

private:
    int type_;
};

// The plane through root_point with the given normal (the side the face's material is not on,
// for a face of a solid).
class plane : public surface {
public:
    plane() : surface(PLANE_TYPE) {}
    plane(const position& root, const unit_vector& n)
        : surface(PLANE_TYPE), root_point(root), normal(n) {}

    position root_point;
    unit_vector normal;
};

#endif
