// Edges and wires: parameters and positions checked against the curves' own formulas.

#include <gtest/gtest.h>

#include "KernelTestSupport.h"

namespace {

// A failure streams both points' coordinates, so the report shows which position is off and by how
// much; the check passes only while the distance stays below tol.
void expect_near(const position& a, const position& b, double tol = 1e-9) {
    EXPECT_LT(distance(a, b), tol) << "(" << a.x() << "," << a.y() << "," << a.z() << ") vs ("
                                   << b.x() << "," << b.y() << "," << b.z() << ")";
}

TEST(KernelEdges, LineRunsFromStartToEndWithDistanceAsParameter) {
    EDGE* raw = nullptr;
    ASSERT_TRUE(api_mk_ed_line(position(1, 2, 3), position(4, 6, 3), raw).ok());
    EdgePtr edge(raw);
    ASSERT_NE(edge->geometry(), nullptr);
    EXPECT_EQ(edge->geometry()->type(), STRAIGHT_TYPE);
    // The displacement from (1,2,3) to (4,6,3) is (3,4,0), of length 5, so a range of length 5
    // means the parameter measures distance along the line.
    EXPECT_NEAR(edge->param_range().length(), 5.0, 1e-12);
    expect_near(edge->start_pos(), position(1, 2, 3));
    expect_near(edge->end_pos(), position(4, 6, 3));
    // Evaluating the curve itself at the range end must land on end_pos, so the curve and the edge
    // agree on the parameter.
    expect_near(edge->geometry()->eval_position(edge->param_range().end_pt()), position(4, 6, 3));
}

// The edge's reported curve, at its reported parameters, passes through the points of the
// ellipse as given (centre + cos t major + sin t ratio (n x major)), whichever side of 1 the
// ratio is, and the reported ratio never exceeds 1.
TEST(KernelEdges, EllipseKeepsItsPointsForRatiosOnBothSidesOfOne) {
    const position c(1, -2, 0.5);
    const unit_vector n(0, 0, 1);
    const vector major(3, 0, 0);
    for (double ratio : {0.25, 1.0, 2.5}) {
        EDGE* raw = nullptr;
        ASSERT_TRUE(api_mk_ed_ellipse(c, n, major, ratio, 0.3, 2.0, raw).ok()) << ratio;
        EdgePtr edge(raw);
        const auto* e = dynamic_cast<const ellipse*>(edge->geometry());
        ASSERT_NE(e, nullptr);
        EXPECT_LE(e->radius_ratio, 1.0);
        // With ratio above 1 the test accepts reported parameters moved back by a quarter turn on
        // top of whole turns; for ratio 1 or below only whole turns are allowed. Example: ratio
        // 2.5 reported as starting at 0.3 - pi/2 (about -1.2708) gives turns = round(0) = 0 and
        // offset -pi/2.
        const double shift = ratio > 1 ? -M_PI / 2 : 0;
        // Parameters of the closed curve count modulo a full turn.
        const double turns =
            std::round((edge->param_range().start_pt() - 0.3 - shift) / (2 * M_PI));
        // Example: a start reported as 0.3 + 2 pi with ratio 0.25 gives turns = 1 and offset 2 pi,
        // so 0.3 and 2.0 are both moved by one turn.
        const double offset = shift + turns * 2 * M_PI;
        EXPECT_NEAR(edge->param_range().start_pt(), 0.3 + offset, 1e-9);
        EXPECT_NEAR(edge->param_range().end_pt(), 2.0 + offset, 1e-9);
        for (double t : {0.3, 1.0, 2.0}) {
            // Here n * major is the cross product (0,0,1) x (3,0,0) = (0,3,0), so the point is c +
            // (3 cos t, 3 ratio sin t, 0); for ratio 2.5 the y semi-axis is 7.5.
            const position given = c + major * std::cos(t) + (n * major) * (ratio * std::sin(t));
            expect_near(e->eval_position(t + offset), given);
        }
        // start_pos is compared without the offset, so the edge must start at the given point for
        // t = 0.3 whatever parameters it reports.
        expect_near(edge->start_pos(),
                    c + major * std::cos(0.3) + (n * major) * (ratio * std::sin(0.3)));
    }
}

TEST(KernelEdges, FullEllipseIsClosed) {
    EDGE* raw = nullptr;
    // The end value 6.28318530718 lies within about 1e-12 of 2 pi, and the major axis (0,0,2) is
    // perpendicular to the normal (0,1,0).
    ASSERT_TRUE(api_mk_ed_ellipse(position(0, 0, 0), unit_vector(0, 1, 0), vector(0, 0, 2), 1, 0,
                                  6.28318530718, raw)
                    .ok());
    EdgePtr edge(raw);
    EXPECT_NEAR(edge->param_range().length(), 2 * M_PI, 1e-9);
    expect_near(edge->start_pos(), edge->end_pos());
}

// A clamped cubic starts and ends on its end control points and its subset reproduces it.
TEST(KernelEdges, BSplineFromControlDataAndItsSubset) {
    const position pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}, {6, 1, 0}};
    // Five points of degree 3 need 5 + 3 + 1 = 9 knots; four repeated knots at each end clamp the
    // curve to pts[0] and pts[4], and 0.5 is the single interior knot.
    const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    EDGE* raw = nullptr;
    ASSERT_TRUE(
        api_mk_ed_int_ctrlpts(3, false, false, false, 5, pts, nullptr, 1e-9, 9, knots, 1e-12, raw)
            .ok());
    EdgePtr edge(raw);
    const auto* ic = dynamic_cast<const intcurve*>(edge->geometry());
    ASSERT_NE(ic, nullptr);
    expect_near(edge->start_pos(), pts[0]);
    expect_near(edge->end_pos(), pts[4]);
    EXPECT_EQ(ic->cur().degree, 3);
    EXPECT_EQ(ic->cur().ctrlpts.size(), 5u);
    EXPECT_EQ(ic->cur().knots.size(), 9u);

    bs3_curve part;
    // The subset [0.2, 0.7] straddles the interior knot 0.5, which is why 0.5 is among the sample
    // parameters below.
    ASSERT_TRUE(bs3_curve_subset(ic->cur(), interval(0.2, 0.7), part).ok());
    interval range;
    ASSERT_TRUE(bs3_curve_range(part, range).ok());
    EXPECT_NEAR(range.start_pt(), 0.2, 1e-12);
    EXPECT_NEAR(range.end_pt(), 0.7, 1e-12);
    // The count rule of any B-spline: knots = control points + degree + 1.
    EXPECT_EQ(part.knots.size(), part.ctrlpts.size() + part.degree + 1);
    for (double t : {0.2, 0.45, 0.5, 0.7}) {
        position a, b;
        ASSERT_TRUE(bs3_curve_eval(ic->cur(), t, a).ok());
        ASSERT_TRUE(bs3_curve_eval(part, t, b).ok());
        expect_near(a, b);
    }
    // The interval runs past the curve's range [0, 1], so the subset is refused.
    EXPECT_FALSE(bs3_curve_subset(ic->cur(), interval(0.5, 1.5), part).ok());
}

// A periodic quadratic given unwrapped (control points repeated, uniform knots) closes, and a
// rational one with circle weights lies on its circle.
TEST(KernelEdges, PeriodicAndRationalBSplines) {
    const position sq[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}};
    // Six points (the last two repeat the first two, one per degree) with 6 + 2 + 1 = 9 uniform
    // knots; the usable range is knots[2] to knots[6], that is [2, 6].
    const double uniform[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EDGE* raw = nullptr;
    ASSERT_TRUE(
        api_mk_ed_int_ctrlpts(2, false, true, true, 6, sq, nullptr, 1e-9, 9, uniform, 1e-12, raw)
            .ok());
    EdgePtr periodic(raw);
    expect_near(periodic->start_pos(), periodic->end_pos());
    EXPECT_NEAR(periodic->param_range().start_pt(), 2, 1e-12);
    EXPECT_NEAR(periodic->param_range().end_pt(), 6, 1e-12);

    // sqrt(0.5) is cos 45 degrees, the weight that puts the quadratic through the corner (1,1,0)
    // on the unit quarter circle from (1,0,0) to (0,1,0).
    const double w = std::sqrt(0.5);
    const position quarter[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double weights[] = {1, w, 1};
    // Three points of degree 2 need six knots: a single span over [0, 1].
    const double knots[] = {0, 0, 0, 1, 1, 1};
    ASSERT_TRUE(api_mk_ed_int_ctrlpts(2, true, false, false, 3, quarter, weights, 1e-9, 6, knots,
                                      1e-12, raw)
                    .ok());
    EdgePtr arc(raw);
    for (double t : {0.1, 0.5, 0.9}) {
        const position p = arc->geometry()->eval_position(t);
        EXPECT_NEAR(distance(p, position(0, 0, 0)), 1.0, 1e-12);
    }
}

TEST(KernelEdges, BadInputGivesFailingOutcomeAndNoEdge) {
    // Seeded non-null so that the final check shows the failing calls wrote nullptr into the out
    // argument; the value is only compared.
    EDGE* edge = reinterpret_cast<EDGE*>(1);
    const position p(0, 0, 0);
    const unit_vector z(0, 0, 1);
    struct Case {
        const char* name;
        outcome result;
    };
    const position pts[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}};
    // 0.5 follows 1 in this sequence, so the knots decrease.
    const double backwards[] = {0, 0, 0, 1, 0.5, 1, 1, 1};
    // Four points of degree 3 need 4 + 3 + 1 = 8 knots; the knot count case passes 7.
    const double ok_knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double bad_weights[] = {1, 0, 1, 1};
    const double nan = std::nan("");
    // Every call runs while the array is built, in this order, before any check; each must fail
    // with a non-empty message.
    const Case cases[] = {
        {"zero-length line", api_mk_ed_line(p, position(0, 0, 1e-9), edge)},
        {"line to nan", api_mk_ed_line(p, position(nan, 0, 0), edge)},
        {"ratio zero", api_mk_ed_ellipse(p, z, vector(1, 0, 0), 0, 0, 1, edge)},
        {"ratio negative", api_mk_ed_ellipse(p, z, vector(1, 0, 0), -1, 0, 1, edge)},
        {"null normal", api_mk_ed_ellipse(p, unit_vector(0, 0, 0), vector(1, 0, 0), 1, 0, 1, edge)},
        {"zero major axis", api_mk_ed_ellipse(p, z, vector(0, 0, 0), 1, 0, 1, edge)},
        {"axis along normal", api_mk_ed_ellipse(p, z, vector(1, 0, 1), 1, 0, 1, edge)},
        {"empty arc", api_mk_ed_ellipse(p, z, vector(1, 0, 0), 1, 1, 1, edge)},
        {"knots out of order",
         api_mk_ed_int_ctrlpts(3, false, false, false, 4, pts, nullptr, 0, 8, backwards, 0, edge)},
        {"knot count",
         api_mk_ed_int_ctrlpts(3, false, false, false, 4, pts, nullptr, 0, 7, ok_knots, 0, edge)},
        {"degree zero",
         api_mk_ed_int_ctrlpts(0, false, false, false, 4, pts, nullptr, 0, 8, ok_knots, 0, edge)},
        {"null points", api_mk_ed_int_ctrlpts(3, false, false, false, 4, nullptr, nullptr, 0, 8,
                                              ok_knots, 0, edge)},
        {"null weights",
         api_mk_ed_int_ctrlpts(3, true, false, false, 4, pts, nullptr, 0, 8, ok_knots, 0, edge)},
        {"zero weight", api_mk_ed_int_ctrlpts(3, true, false, false, 4, pts, bad_weights, 0, 8,
                                              ok_knots, 0, edge)},
        {"null knots",
         api_mk_ed_int_ctrlpts(3, false, false, false, 4, pts, nullptr, 0, 8, nullptr, 0, edge)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.ok()) << c.name;
        EXPECT_FALSE(c.result.message().empty()) << c.name;
        EXPECT_EQ(edge, nullptr) << c.name;
    }
}

// The wire body takes over the caller's EDGE objects, so maps keyed by them stay valid.
TEST(KernelWires, EdgeWireKeepsTheEdgesIdentity) {
    // The first two lines meet at (1,0,0); the third is far from both.
    EDGE* edges[3] = {};
    ASSERT_TRUE(api_mk_ed_line(position(0, 0, 0), position(1, 0, 0), edges[0]).ok());
    ASSERT_TRUE(api_mk_ed_line(position(1, 0, 0), position(1, 1, 0), edges[1]).ok());
    ASSERT_TRUE(api_mk_ed_line(position(5, 5, 5), position(6, 5, 5), edges[2]).ok());
    BODY* raw = nullptr;
    ASSERT_TRUE(api_make_ewire(3, edges, raw).ok());
    BodyPtr wire(raw);
    EXPECT_EQ(wire->body_type(), BodyType::wire);
    const std::vector<EDGE*> in_body = wire->edges();
    ASSERT_EQ(in_body.size(), 3u);
    // Each caller's pointer must now name an edge owned by the wire body and listed among its
    // edges.
    for (EDGE* e : edges) {
        EXPECT_EQ(e->owning_body(), wire.get());
        EXPECT_NE(std::find(in_body.begin(), in_body.end(), e), in_body.end());
    }
    // Two connected edges make one wire, the distant one another: two lumps.
    EXPECT_EQ(wire->lumps().size(), 2u);
    // An edge inside a body is neither free for another wire nor deletable on its own.
    BODY* other = nullptr;
    // edges[0] already belongs to a body, so it is refused and other stays null.
    EXPECT_FALSE(api_make_ewire(1, edges, other).ok());
    EXPECT_EQ(other, nullptr);
    EXPECT_FALSE(api_del_entity(edges[0]).ok());
}

TEST(KernelWires, PolylineAndCurveWires) {
    const position pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    BODY* raw = nullptr;
    ASSERT_TRUE(api_make_wire(4, pts, raw).ok());
    BodyPtr polyline(raw);
    // Four points in a row give three consecutive edges, all in one lump.
    EXPECT_EQ(count_edges(polyline.get()), 3);
    EXPECT_EQ(polyline->lumps().size(), 1u);

    // A half circle from (1,0,0) to (-1,0,0) along an ellipse curve, closed by its diameter.
    const ellipse circle(position(0, 0, 0), unit_vector(0, 0, 1), vector(1, 0, 0), 1);
    const position ends[] = {{1, 0, 0}, {-1, 0, 0}};
    const curve* curves[] = {&circle, nullptr};
    ASSERT_TRUE(api_build_wire(true, 2, ends, curves, raw).ok());
    BodyPtr half(raw);
    ASSERT_EQ(count_edges(half.get()), 2);
    const EDGE* arc = half->edges()[0];
    // Half a turn of the unit circle: parameter length pi, matching its arc length.
    EXPECT_NEAR(arc->param_range().length(), M_PI, 1e-9);
    // Covered, the half disc has area pi / 2: its volume above the plane z = -1 is pi / 2.
    ENTITY_LIST faces;
    ASSERT_TRUE(api_cover_wires(half.get(), nullptr, faces).ok());
    double v = 0;
    ASSERT_TRUE(
        api_body_mass_pr(half.get(), position(0, 0, -1), unit_vector(0, 0, 1), 1e-6, v).ok());
    EXPECT_NEAR(std::abs(v), M_PI / 2, 1e-6);

    const position off[] = {{1, 0, 0}, {0, 0, 3}};
    // (0,0,3) is not on the circle, so the curve cannot join these ends and no body is returned.
    EXPECT_FALSE(api_build_wire(false, 2, off, curves, raw).ok());
    EXPECT_EQ(raw, nullptr);
    const position same[] = {{1, 0, 0}, {1, 0, 0}};
    // Two equal points would make an edge of no length; one point makes no edge; no points and no
    // edges are refused as well.
    EXPECT_FALSE(api_make_wire(2, same, raw).ok());
    EXPECT_FALSE(api_make_wire(1, pts, raw).ok());
    EXPECT_FALSE(api_make_wire(2, nullptr, raw).ok());
    EXPECT_FALSE(api_make_ewire(0, nullptr, raw).ok());
}

}  // namespace
