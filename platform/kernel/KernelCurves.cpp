/*
 * Converts between the kernel's curve values and the modeler's Geom curves and transforms.
 * make_bspline checks flat bs3_curve data and packs it into distinct knots with multiplicities,
 * and describe_bspline unpacks a modeler B-spline back into that flat form. describe_curve strips
 * trims and maps lines, circles, ellipses, B-splines and Bezier curves, and approximates any other
 * curve by a B-spline. make_geom_curve goes the other way, from a kernel curve to a Geom curve.
 * The bs3_curve_* queries rebuild the modeler B-spline from the data on every call, using a knot
 * tolerance of zero.
 */
#include "platform/kernel/KernelCurves.h"

#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include "platform/kernel/KernelShape.h"

// Folds the uniform scale into every rotation entry and puts the translation in the fourth column.
// For example, a scale of 2 with the identity rotation gives a diagonal of 2. An invalid or
// reflecting transform returns false and leaves result unchanged.
bool to_gp(const transf& t, gp_Trsf& result) {
    if (!t.is_valid() || t.reflects())
        return false;
    const vector& d = t.translation();
    const double s = t.scaling();
    result.SetValues(s * t.rotation(0, 0), s * t.rotation(0, 1), s * t.rotation(0, 2), d.x(),
                     s * t.rotation(1, 0), s * t.rotation(1, 1), s * t.rotation(1, 2), d.y(),
                     s * t.rotation(2, 0), s * t.rotation(2, 1), s * t.rotation(2, 2), d.z());
    return true;
}

// The modeler's B-spline for bs3 data, or a failing outcome saying what is wrong with it.
outcome make_bspline(const bs3_curve& bs, double knot_tol, Handle(Geom_BSplineCurve) & result) {
    const int n = static_cast<int>(bs.ctrlpts.size());
    const int degree = bs.degree;
    if (degree < 1 || degree > Geom_BSplineCurve::MaxDegree()) {
        return outcome(eKernelBadArgument, "B-spline degree out of range");
    }
    if (n < degree + 1)
        return outcome(eKernelBadArgument, "too few control points");
    // The flat vector needs n + degree + 1 values: 4 control points of degree 3 need 8 knots.
    // Because n >= degree + 1 at this point, knots[n] and knots[degree] below are in bounds.
    if (static_cast<int>(bs.knots.size()) != n + degree + 1) {
        return outcome(eKernelBadKnots, "knot count is not control points + degree + 1");
    }
    if (bs.rational && static_cast<int>(bs.weights.size()) != n) {
        return outcome(eKernelBadArgument, "weight count differs from control point count");
    }
    for (size_t i = 0; i < bs.knots.size(); ++i) {
        if (!std::isfinite(bs.knots[i]))
            return outcome(eKernelBadKnots, "knot not finite");
        // A knot may sit up to knot_tol below its predecessor and still count as ordered. The
        // grouping below then merges the two.
        if (i > 0 && bs.knots[i] < bs.knots[i - 1] - knot_tol) {
            return outcome(eKernelBadKnots, "knots out of order");
        }
    }
    // The negated test also rejects a range that comes out NaN. A range no wider than knot_tol is
    // refused.
    if (!(bs.knots[n] - bs.knots[degree] > knot_tol)) {
        return outcome(eKernelBadKnots, "empty parameter range");
    }
    for (const position& p : bs.ctrlpts) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) {
            return outcome(eKernelBadArgument, "control point not finite");
        }
    }
    if (bs.rational) {
        for (double w : bs.weights) {
            // Written as !(w > 0) so that a NaN weight fails too.
            if (!(w > 0) || !std::isfinite(w)) {
                return outcome(eKernelBadArgument, "weights must be positive");
            }
        }
    }
    // Distinct knots and their multiplicities.
    std::vector<double> knots;
    std::vector<int> mults;
    for (double k : bs.knots) {
        // Each knot is compared with the first value of its group, not with its nearest neighbour.
        // Flat [0,0,0,0,1,2,2,2,2] at degree 3 gives knots [0,1,2] and mults [4,1,4].
        if (!knots.empty() && k - knots.back() <= knot_tol) {
            ++mults.back();
        } else {
            knots.push_back(k);
            mults.push_back(1);
        }
    }
    for (size_t i = 0; i < mults.size(); ++i) {
        const bool end = i == 0 || i + 1 == mults.size();
        // Interior knots may repeat at most degree times, and the two end knots up to degree + 1
        // times. In the example above both ends have 4 = 3 + 1, so it passes.
        if (mults[i] > degree + (end ? 1 : 0)) {
            return outcome(eKernelBadKnots, "knot multiplicity above the degree");
        }
    }
    // The modeler's arrays are 1-based, hence i + 1. Non-rational curves fill unit weights, but
    // those weights are never passed on.
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        poles.SetValue(i + 1, to_gp(bs.ctrlpts[i]));
        weights.SetValue(i + 1, bs.rational ? bs.weights[i] : 1.0);
    }
    TColStd_Array1OfReal knot_array(1, static_cast<int>(knots.size()));
    TColStd_Array1OfInteger mult_array(1, static_cast<int>(knots.size()));
    for (size_t i = 0; i < knots.size(); ++i) {
        knot_array.SetValue(static_cast<int>(i) + 1, knots[i]);
        mult_array.SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    // result is assigned only inside the guarded call, labelled "B-spline". On any earlier failure
    // it keeps whatever the caller passed in.
    return guarded("B-spline", [&] {
        result = bs.rational ? new Geom_BSplineCurve(poles, weights, knot_array, mult_array, degree)
                             : new Geom_BSplineCurve(poles, knot_array, mult_array, degree);
        return outcome();
    });
}

// A periodic curve is copied before SetNotPeriodic, so the caller's curve is not altered.
// bs.periodic records the original flag, while the data is the unrolled non-periodic form.
// KnotSequence gives each knot repeated by its multiplicity, which matches the flat bs3_curve
// layout. Weights are filled only for rational curves.
static bs3_curve describe_bspline(const Handle(Geom_BSplineCurve) & given) {
    Handle(Geom_BSplineCurve) c = given;
    bs3_curve bs;
    bs.periodic = c->IsPeriodic();
    if (bs.periodic) {
        c = Handle(Geom_BSplineCurve)::DownCast(given->Copy());
        c->SetNotPeriodic();
    }
    bs.degree = c->Degree();
    bs.rational = c->IsRational();
    bs.closed = c->IsClosed();
    for (int i = 1; i <= c->NbPoles(); ++i) {
        bs.ctrlpts.push_back(from_gp(c->Pole(i)));
        if (bs.rational)
            bs.weights.push_back(c->Weight(i));
    }
    const TColStd_Array1OfReal& flat = c->KnotSequence();
    for (int i = flat.Lower(); i <= flat.Upper(); ++i)
        bs.knots.push_back(flat(i));
    return bs;
}

std::unique_ptr<curve> describe_curve(const Handle(Geom_Curve) & given) {
    Handle(Geom_Curve) c = given;
    // Nested trims are peeled down to the basis curve, so the trim range is not part of the
    // result.
    while (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) {
        c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    }
    if (c.IsNull())
        return nullptr;
    if (auto line = Handle(Geom_Line)::DownCast(c)) {
        const gp_Ax1 axis = line->Position();
        // Returns a straight with the default param_scale of 1.
        return std::make_unique<straight>(from_gp(axis.Location()), from_gp(axis.Direction()));
    }
    if (auto circle = Handle(Geom_Circle)::DownCast(c)) {
        const gp_Ax2 ax = circle->Position();
        // A circle becomes an ellipse whose major axis is XDirection scaled by the radius, with
        // ratio 1.
        return std::make_unique<ellipse>(from_gp(ax.Location()), from_gp(ax.Direction()),
                                         from_gp(gp_Vec(ax.XDirection())) * circle->Radius(), 1.0);
    }
    if (auto ell = Handle(Geom_Ellipse)::DownCast(c)) {
        const gp_Ax2 ax = ell->Position();
        // The ratio is minor over major, with the major axis along XDirection.
        return std::make_unique<ellipse>(from_gp(ax.Location()), from_gp(ax.Direction()),
                                         from_gp(gp_Vec(ax.XDirection())) * ell->MajorRadius(),
                                         ell->MinorRadius() / ell->MajorRadius());
    }
    if (auto spline = Handle(Geom_BSplineCurve)::DownCast(c)) {
        return std::make_unique<intcurve>(describe_bspline(spline));
    }
    if (c->IsKind(STANDARD_TYPE(Geom_BezierCurve))) {
        // A Bezier curve is converted to a B-spline and described like one.
        return std::make_unique<intcurve>(describe_bspline(GeomConvert::CurveToBSplineCurve(c)));
    }
    // Any other curve (offset curves, curves on surfaces): a close B-spline over the same
    // parameters.
    if (Precision::IsInfinite(c->FirstParameter()) || Precision::IsInfinite(c->LastParameter())) {
        // An unbounded curve cannot be approximated over its whole range, so it yields nullptr.
        return nullptr;
    }
    // Approximates to 3D tolerance 1e-7 with C2 continuity, using at most 64 segments of degree at
    // most 8. No result gives nullptr.
    GeomConvert_ApproxCurve approx(c, 1e-7, GeomAbs_C2, 64, 8);
    if (!approx.HasResult())
        return nullptr;
    return std::make_unique<intcurve>(describe_bspline(approx.Curve()));
}

// Gives nullptr for data it cannot use and for unknown type codes.
Handle(Geom_Curve) make_geom_curve(const curve& c) {
    switch (c.type()) {
        case STRAIGHT_TYPE: {
            const auto& s = static_cast<const straight&>(c);
            if (s.direction.is_null())
                return nullptr;
            // param_scale is not used here, so the line's parameter is plain arc length along the
            // unit direction.
            return new Geom_Line(to_gp(s.root_point),
                                 gp_Dir(s.direction.x(), s.direction.y(), s.direction.z()));
        }
        case ELLIPSE_TYPE: {
            const auto& e = static_cast<const ellipse&>(c);
            const double major = e.major_axis.len();
            // !(ratio > 0) also rejects a NaN ratio.
            if (e.normal.is_null() || major < resabs || !(e.radius_ratio > 0))
                return nullptr;
            const gp_Dir n(e.normal.x(), e.normal.y(), e.normal.z());
            const gp_Dir x(to_gp(e.major_axis));
            if (std::abs(e.radius_ratio - 1) < 1e-12)
                return new Geom_Circle(gp_Ax2(to_gp(e.centre), n, x), major);
            if (e.radius_ratio < 1) {
                return new Geom_Ellipse(gp_Ax2(to_gp(e.centre), n, x), major,
                                        major * e.radius_ratio);
            }
            // A ratio above 1 makes the minor radius the longer one. The axes are then swapped:
            // the x axis becomes n × major_axis and the radii are exchanged. For a major axis of
            // length 2 with ratio 1.5, this gives radii 3 along n × x and 2 along the old axis.
            // The result traces the same points at u = t − π/2.
            return new Geom_Ellipse(gp_Ax2(to_gp(e.centre), n, n.Crossed(x)),
                                    major * e.radius_ratio, major);
        }
        case INTCURVE_TYPE: {
            Handle(Geom_BSplineCurve) result;
            // Uses a fixed knot tolerance of 1e-12. Data that fails validation gives nullptr.
            if (!make_bspline(static_cast<const intcurve&>(c).bs, 1e-12, result).ok()) {
                return nullptr;
            }
            return result;
        }
        default:
            return nullptr;
    }
}

outcome bs3_curve_range(const bs3_curve& bs, interval& range) {
    Handle(Geom_BSplineCurve) c;
    // With a tolerance of 0, only exactly equal knots merge. range is written only on success.
    outcome result = make_bspline(bs, 0, c);
    if (result.ok())
        range = interval(c->FirstParameter(), c->LastParameter());
    return result;
}

outcome bs3_curve_eval(const bs3_curve& bs, double t, position& p) {
    Handle(Geom_BSplineCurve) c;
    // p is left untouched on failure, so intcurve::eval_position then returns a default position.
    outcome result = make_bspline(bs, 0, c);
    if (!result.ok())
        return result;
    return guarded("B-spline evaluation", [&] {
        p = from_gp(c->Value(t));
        return outcome();
    });
}

outcome bs3_curve_subset(const bs3_curve& bs, const interval& range, bs3_curve& subset) {
    Handle(Geom_BSplineCurve) c;
    outcome result = make_bspline(bs, 0, c);
    if (!result.ok())
        return result;
    // The tolerance scales with the curve's span: for a range of [0,10] it is 1.1e-8. A range may
    // overshoot either end by that amount and is then clamped below.
    const double tol = 1e-9 * (1 + std::abs(c->LastParameter() - c->FirstParameter()));
    if (range.is_empty() || range.length() <= tol || range.start_pt() < c->FirstParameter() - tol ||
        range.end_pt() > c->LastParameter() + tol) {
        return outcome(eKernelBadArgument, "subset range outside the curve's range");
    }
    return guarded("B-spline subset", [&] {
        const double a = std::max(range.start_pt(), c->FirstParameter());
        const double b = std::min(range.end_pt(), c->LastParameter());
        // Segment trims only the local copy built from bs. The result is read back in flat form.
        c->Segment(a, b);
        subset = describe_bspline(c);
        return outcome();
    });
}
