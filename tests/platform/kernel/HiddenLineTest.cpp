// Hidden lines of small scenes whose answers are known by hand.

#include <gtest/gtest.h>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <map>
#include <memory>

#include "KernelTestSupport.h"
#include "platform/kernel/KernelShape.h"

namespace {

struct Results {
    std::vector<AHL_EDGE*> entries;
    ~Results() {
        for (AHL_EDGE* e : entries)
            api_del_entity(e);
    }
};

// Hidden lines of the bodies seen from eye towards target.
void hidden_lines(std::vector<BODY*> bodies, const position& eye, const position& target,
                  Results& out, int occlusion = 1, AhlMethod method = AhlMethod::exact,
                  int perspective = 0) {
    AHL ahl;
    ahl.set_method(method);
    ahl.set_mesh_deflection(0.002, 0.1);
    ahl.set_occlusion(occlusion);
    ASSERT_TRUE(ahl.set_view(eye, target, perspective).ok());
    ASSERT_TRUE(ahl.set_bodies(static_cast<int>(bodies.size()), bodies.data()).ok());
    ASSERT_TRUE(ahl.compute_hidden_line().ok());
    ENTITY_LIST list;
    ASSERT_TRUE(ahl.get_hidden_line_results(list).ok());
    // The results are listed once each and found at their places.
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.lookup(list[i]), i);
    if (list.count() > 0) {
        EXPECT_EQ(list.add(list[list.count() - 1]), list.count() - 1);
        EXPECT_EQ(list.add(list[0]), 0);
    }
    for (ENTITY* e : list) {
        ASSERT_EQ(e->kind(), EntityKind::hidden_line_entry);
        out.entries.push_back(static_cast<AHL_EDGE*>(e));
    }
}

// Parameter length of the entry's segments with the given code.
double length_with(const AHL_EDGE* entry, int code) {
    double sum = 0;
    for (const ahl_segment& s : entry->segments()) {
        if (s.visibility == code)
            sum += s.range.length();
    }
    return sum;
}

double hidden_length(const AHL_EDGE* entry) {
    return length_with(entry, AHL_HIDDEN_EDGE) + length_with(entry, AHL_HIDDEN_OUTLINE);
}

// Segments lie in order, without overlap, inside the edge's range.
void expect_ordered(const AHL_EDGE* entry) {
    const interval range = entry->edge()->param_range();
    double at = range.start_pt() - 1e-7;
    for (const ahl_segment& s : entry->segments()) {
        EXPECT_GE(s.range.start_pt(), at);
        at = s.range.end_pt() - 1e-7;
        EXPECT_LE(s.range.end_pt(), range.end_pt() + 1e-7);
        EXPECT_TRUE(s.visibility == AHL_VISIBLE || s.visibility == AHL_HIDDEN_EDGE ||
                    s.visibility == AHL_HIDDEN_OUTLINE);
    }
}

// Seen along its diagonal, a cube shows the nine edges that do not touch its far corner; the
// three that do are hidden.
TEST(HiddenLine, CubeAlongItsDiagonal) {
    BodyPtr cube(make_box(position(0, 0, 0), position(1, 1, 1)));
    Results r;
    hidden_lines({cube.get()}, position(10, 10, 10), position(0.5, 0.5, 0.5), r);
    ASSERT_EQ(r.entries.size(), 12u);
    int visible = 0, hidden = 0;
    for (const AHL_EDGE* e : r.entries) {
        EXPECT_EQ(e->body(), cube.get());
        EXPECT_FALSE(e->is_generated());
        EXPECT_EQ(e->edge()->owning_body(), cube.get());
        ASSERT_NE(e->face(), nullptr);
        EXPECT_EQ(e->face()->owning_body(), cube.get());
        expect_ordered(e);
        const double len = e->edge()->param_range().length();
        const bool far_corner = distance(e->edge()->start_pos(), position(0, 0, 0)) < 1e-9 ||
                                distance(e->edge()->end_pos(), position(0, 0, 0)) < 1e-9;
        if (far_corner) {
            EXPECT_NEAR(length_with(e, AHL_HIDDEN_EDGE), len, 1e-6);
            ++hidden;
        } else {
            EXPECT_NEAR(length_with(e, AHL_VISIBLE), len, 1e-6);
            ++visible;
        }
    }
    EXPECT_EQ(visible, 9);
    EXPECT_EQ(hidden, 3);

    // Without occlusion every edge is visible.
    Results all;
    hidden_lines({cube.get()}, position(10, 10, 10), position(0.5, 0.5, 0.5), all, 0);
    ASSERT_EQ(all.entries.size(), 12u);
    for (const AHL_EDGE* e : all.entries) {
        EXPECT_NEAR(length_with(e, AHL_VISIBLE), e->edge()->param_range().length(), 1e-6);
    }
}

// A cylinder seen from the side and a little above: two generated silhouette lines along it at
// y = +-r, the top circle visible, the bottom circle's far half hidden; the seam is not drawn.
TEST(HiddenLine, CylinderHasTwoSilhouettes) {
    BodyPtr cylinder(make_cylinder(position(0, 0, 0), 2, 5));
    Results r;
    hidden_lines({cylinder.get()}, position(10, 0, 3), position(0, 0, 0), r);
    int silhouettes = 0, circles = 0;
    for (const AHL_EDGE* e : r.entries) {
        expect_ordered(e);
        const curve* c = e->edge()->geometry();
        ASSERT_NE(c, nullptr);
        if (e->is_generated()) {
            ++silhouettes;
            ASSERT_EQ(c->type(), STRAIGHT_TYPE);
            EXPECT_NEAR(std::abs(e->edge()->start_pos().y()), 2.0, 1e-6);
            EXPECT_NEAR(std::abs(e->edge()->start_pos().x()), 0.0, 1e-6);
            EXPECT_NEAR(distance(e->edge()->start_pos(), e->edge()->end_pos()), 5.0, 1e-6);
            EXPECT_NEAR(length_with(e, AHL_VISIBLE), e->edge()->param_range().length(), 1e-6);
            ASSERT_NE(e->face(), nullptr);
            EXPECT_EQ(e->face()->surface_type(), CONE_TYPE);
        } else {
            ASSERT_EQ(c->type(), ELLIPSE_TYPE) << "the seam must not be drawn";
            ++circles;
            const double z = e->edge()->start_pos().z();
            if (z > 2.5) {
                EXPECT_NEAR(length_with(e, AHL_VISIBLE), 2 * M_PI, 1e-6);
            } else {
                EXPECT_NEAR(length_with(e, AHL_HIDDEN_EDGE), M_PI, 1e-4);
                EXPECT_NEAR(length_with(e, AHL_VISIBLE), M_PI, 1e-4);
            }
        }
    }
    EXPECT_EQ(silhouettes, 2);
    EXPECT_EQ(circles, 2);
}

// A large box in front hides the whole of a small one behind it, and a wire behind it; the
// front box is seen face-on, so only its front outline shows.
TEST(HiddenLine, BodyBehindAnotherIsHidden) {
    BodyPtr front(make_box(position(5, -5, -5), position(6, 5, 5)));
    BodyPtr back(make_box(position(0, -1, -1), position(1, 1, 1)));
    const position ends[] = {{0, -2, 0}, {0, 2, 0}};
    BODY* raw = nullptr;
    ASSERT_TRUE(api_make_wire(2, ends, raw).ok());
    BodyPtr wire(raw);
    Results r;
    hidden_lines({front.get(), back.get(), wire.get()}, position(20, 0.1, 0.2), position(0, 0, 0),
                 r);
    int back_entries = 0, wire_entries = 0;
    for (const AHL_EDGE* e : r.entries) {
        expect_ordered(e);
        if (e->body() == back.get()) {
            ++back_entries;
            EXPECT_NEAR(length_with(e, AHL_VISIBLE), 0.0, 1e-9);
            EXPECT_NEAR(hidden_length(e), e->edge()->param_range().length(), 1e-6);
        } else if (e->body() == wire.get()) {
            ++wire_entries;
            EXPECT_EQ(e->face(), nullptr);
            EXPECT_NEAR(length_with(e, AHL_HIDDEN_EDGE), 4.0, 1e-6);
        }
    }
    EXPECT_GE(back_entries, 8);  // edges along the view may be dropped as points
    EXPECT_EQ(wire_entries, 1);
}

// A disc hides what lies behind it; seen edge-on it is still reported, its circle covered by
// segments from end to end.
TEST(HiddenLine, DiscHidesAndShowsEdgeOn) {
    EDGE* circle = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse(position(5, 0, 0), unit_vector(1, 0, 0), vector(0, 3, 0), 1, 0,
                                  2 * M_PI, circle)
                    .ok());
    BODY* raw = nullptr;
    ASSERT_TRUE(api_make_ewire(1, &circle, raw).ok());
    BodyPtr disc(raw);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_cover_wires(disc.get(), nullptr, faces).ok());
    ASSERT_TRUE(api_body_to_2d(disc.get()).ok());
    BodyPtr behind(make_box(position(0, -0.5, -0.5), position(1, 0.5, 0.5)));
    for (const position& eye : {position(20, 0.3, 0.2), position(-20, 0.3, 0.2)}) {
        Results r;
        hidden_lines({disc.get(), behind.get()}, eye, position(2.5, 0, 0), r);
        double box_visible = 0;
        int box_entries = 0;
        for (const AHL_EDGE* e : r.entries) {
            if (e->body() != behind.get())
                continue;
            ++box_entries;
            box_visible += length_with(e, AHL_VISIBLE);
        }
        EXPECT_EQ(box_entries, 12);
        if (eye.x() > 0) {
            EXPECT_NEAR(box_visible, 0.0, 1e-9) << "hidden by the disc";
        } else {
            EXPECT_GT(box_visible, 4.0) << "the box is in front";
        }
    }
    Results edge_on;
    hidden_lines({disc.get()}, position(5, 0, 20), position(5, 0, 0), edge_on);
    ASSERT_EQ(edge_on.entries.size(), 1u);
    const AHL_EDGE* e = edge_on.entries[0];
    EXPECT_EQ(e->edge(), circle);
    expect_ordered(e);
    EXPECT_NEAR(length_with(e, AHL_VISIBLE) + hidden_length(e), 2 * M_PI, 1e-6);
    EXPECT_GT(length_with(e, AHL_VISIBLE), 0.0);
}

// A prism whose side bends by about 2.9 degrees along the edge x = 1, y = 0: drawn without a
// smooth angle, left out with a smooth angle of 0.1 radians.
TEST(HiddenLine, SmoothAngleLeavesOutGentleBends) {
    BodyPtr prism(polygon_sheet({{0, 0, 0}, {1, 0, 0}, {2, 0.05, 0}, {2, 1, 0}, {0, 1, 0}}));
    ASSERT_TRUE(api_rsw_face_vec(prism->faces()[0], vector(0, 0, 1)).ok());
    auto bend_drawn = [&](double smooth) {
        AHL ahl;
        ahl.set_smooth_angle(smooth);
        EXPECT_TRUE(ahl.set_view(position(3, -10, 5), position(1, 0.5, 0.5), 0).ok());
        BODY* bodies[] = {prism.get()};
        EXPECT_TRUE(ahl.set_bodies(1, bodies).ok());
        EXPECT_TRUE(ahl.compute_hidden_line().ok());
        ENTITY_LIST list;
        EXPECT_TRUE(ahl.get_hidden_line_results(list).ok());
        bool found = false;
        for (ENTITY* e : list) {
            const EDGE* edge = static_cast<AHL_EDGE*>(e)->edge();
            found |= distance(edge->start_pos(), position(1, 0, edge->start_pos().z())) < 1e-9 &&
                     distance(edge->end_pos(), position(1, 0, edge->end_pos().z())) < 1e-9;
            api_del_entity(e);
        }
        return found;
    };
    EXPECT_TRUE(bend_drawn(0));
    EXPECT_FALSE(bend_drawn(0.1));
}

// The polygonal method names the same model edges as the exact one, with the same visible and
// hidden lengths on their exact curves (to within the mesh for curved edges), and gives the
// cylinder's silhouettes as straight chords.
TEST(HiddenLine, PolygonalAgreesWithExact) {
    BodyPtr cube(make_box(position(0, 0, 0), position(1, 1, 1)));
    BodyPtr cylinder(make_cylinder(position(4, 0, 0), 1, 3));
    BodyPtr behind(make_box(position(-6, -0.2, 0.2), position(-5, 0.2, 0.6)));
    const position eye(10, 8, 6), target(0, 0, 0);
    for (int occlusion : {1, 0}) {
        Results exact, poly;
        hidden_lines({cube.get(), cylinder.get(), behind.get()}, eye, target, exact, occlusion);
        hidden_lines({cube.get(), cylinder.get(), behind.get()}, eye, target, poly, occlusion,
                     AhlMethod::polygonal);
        std::map<const EDGE*, const AHL_EDGE*> by_edge;
        int chords = 0;
        for (const AHL_EDGE* e : poly.entries) {
            if (e->is_generated()) {
                ++chords;
                EXPECT_EQ(e->edge()->geometry()->type(), STRAIGHT_TYPE);
                EXPECT_EQ(e->body(), cylinder.get());
                continue;
            }
            expect_ordered(e);
            EXPECT_TRUE(by_edge.emplace(e->edge(), e).second);
        }
        EXPECT_GE(chords, 2);
        int compared = 0;
        for (const AHL_EDGE* e : exact.entries) {
            if (e->is_generated())
                continue;
            const auto found = by_edge.find(e->edge());
            ASSERT_NE(found, by_edge.end())
                << "occlusion " << occlusion << " edge from " << e->edge()->start_pos().x() << ","
                << e->edge()->start_pos().y() << "," << e->edge()->start_pos().z() << " to "
                << e->edge()->end_pos().x() << "," << e->edge()->end_pos().y() << ","
                << e->edge()->end_pos().z() << " polygonal model entries " << by_edge.size();
            const double tol = e->edge()->geometry()->type() == STRAIGHT_TYPE ? 1e-6 : 0.05;
            EXPECT_NEAR(length_with(found->second, AHL_VISIBLE), length_with(e, AHL_VISIBLE), tol);
            EXPECT_NEAR(hidden_length(found->second), hidden_length(e), tol);
            EXPECT_EQ(found->second->body(), e->body());
            ++compared;
        }
        EXPECT_EQ(compared, static_cast<int>(by_edge.size()));
        EXPECT_GE(compared, 12 + 12 + 2);
    }
}

// The polygonal method keeps what it derives from each body (its index of edges and faces,
// what it meshed) for the next computation: after the bodies change (a corner cut off one,
// another moved, a third made finer) its model lines are again the exact method's, on the
// bodies' current edges.
TEST(HiddenLine, PolygonalFollowsChangedBodies) {
    BodyPtr cube(make_box(position(0, 0, 0), position(2, 2, 2)));
    BodyPtr cylinder(make_cylinder(position(5, 0, 0), 1, 3));
    const position eye(10, 8, 6), target(0, 0, 0);
    auto compare = [&](const char* when) -> size_t {
        SCOPED_TRACE(when);
        Results exact, poly;
        hidden_lines({cube.get(), cylinder.get()}, eye, target, exact);
        hidden_lines({cube.get(), cylinder.get()}, eye, target, poly, 1, AhlMethod::polygonal);
        std::map<const EDGE*, const AHL_EDGE*> by_edge;
        for (const AHL_EDGE* e : poly.entries) {
            if (e->is_generated())
                continue;
            const std::vector<EDGE*> current = e->body()->edges();
            EXPECT_NE(std::find(current.begin(), current.end(), e->edge()), current.end());
            expect_ordered(e);
            by_edge.emplace(e->edge(), e);
        }
        size_t compared = 0;
        for (const AHL_EDGE* e : exact.entries) {
            if (e->is_generated())
                continue;
            const auto found = by_edge.find(e->edge());
            if (found == by_edge.end()) {
                ADD_FAILURE() << "a model edge the polygonal method did not draw";
                continue;
            }
            const double tol = e->edge()->geometry()->type() == STRAIGHT_TYPE ? 1e-6 : 0.05;
            EXPECT_NEAR(length_with(found->second, AHL_VISIBLE), length_with(e, AHL_VISIBLE), tol);
            EXPECT_NEAR(hidden_length(found->second), hidden_length(e), tol);
            ++compared;
        }
        EXPECT_EQ(compared, by_edge.size());
        return compared;
    };
    const size_t as_made = compare("as made");
    EXPECT_EQ(as_made, 12u + 2);  // the cylinder's seam is not drawn
    ASSERT_TRUE(
        api_subtract(make_box(position(1.5, 1.5, 1.5), position(3, 3, 3)), cube.get()).ok());
    ASSERT_TRUE(api_apply_transf(cylinder.get(), translate_transf(vector(0, -3, 1))).ok());
    const size_t cut = compare("after a cut and a move");
    EXPECT_GT(cut, as_made);
    ASSERT_TRUE(api_apply_transf(cube.get(), rotate_transf(0.3, vector(0, 0, 1))).ok());
    EXPECT_EQ(compare("after a turn"), cut);
}

// Whether a point can be seen along the view direction, or in perspective from the eye: no
// face of the hiding bodies lies between it and the eye (rays, independent of either
// hidden-line method).
class RayOracle {
public:
    RayOracle(const std::vector<BODY*>& hiding, const vector& towards_eye)
        : direction_(to_gp(towards_eye)) {
        for (BODY* body : hiding) {
            hits_.push_back(std::make_unique<IntCurvesFace_ShapeIntersector>());
            hits_.back()->Load(body->shape().shape, 1e-9);
        }
    }
    static RayOracle from_eye(const std::vector<BODY*>& hiding, const position& eye) {
        RayOracle rays(hiding, vector(0, 0, 1));
        rays.eye_ = std::make_unique<position>(eye);
        return rays;
    }
    bool visible(const position& p) const {
        gp_Lin ray(to_gp(p), direction_);
        double far = 1e6;
        if (eye_) {
            ray = gp_Lin(to_gp(p), gp_Dir(to_gp(*eye_ - p)));
            far = (*eye_ - p).len();
        }
        for (const auto& hit : hits_) {
            hit->Perform(ray, 1e-5, far);
            if (hit->IsDone() && hit->NbPnt() > 0)
                return false;
        }
        return true;
    }

private:
    gp_Dir direction_;
    std::unique_ptr<position> eye_;
    std::vector<std::unique_ptr<IntCurvesFace_ShapeIntersector>> hits_;
};

// Counts the sample points of the entries' edges whose visibility code disagrees with the
// rays; points closer than margin (in parameter) to a change of code are not judged. Every
// sample must lie in a segment.
int disagreements_with_rays(const Results& r, const RayOracle& rays, double margin) {
    int wrong = 0;
    for (const AHL_EDGE* e : r.entries) {
        const interval range = e->edge()->param_range();
        for (int k = 0; k < 41; ++k) {
            const double t = range.start_pt() + range.length() * (k + 0.5) / 41;
            const ahl_segment* at = nullptr;
            bool near_change = false;
            for (const ahl_segment& s : e->segments()) {
                if (s.range.contains(t))
                    at = &s;
                near_change |= std::abs(t - s.range.start_pt()) < margin ||
                               std::abs(t - s.range.end_pt()) < margin;
            }
            if (at == nullptr) {
                ADD_FAILURE() << "parameter " << t << " in no segment";
                ++wrong;
                continue;
            }
            if (near_change)
                continue;
            const position p = e->edge()->geometry()->eval_position(t);
            wrong += (at->visibility == AHL_VISIBLE) != rays.visible(p);
        }
    }
    return wrong;
}

// A drawing mixes wire bodies with solids: the polygonal method draws the wires' edges as the
// exact method does, hidden by the box where rays say so, and generates no lines for them.
TEST(HiddenLine, PolygonalDrawsWireBodiesAmongSolids) {
    BodyPtr box(make_box(position(0, 0, 0), position(1, 1, 1)));
    // A polyline partly behind the box, and a circle around it. (Neither pierces the box: the
    // exact method does not cut edges where they pierce a face, the polygonal one does.)
    const position corners[] = {
        {-2, -0.5, 0.4}, {2.5, -0.5, 0.4}, {2.5, -1.5, 1.5}, {-1.5, -1.5, 0.2}};
    BODY* raw = nullptr;
    ASSERT_TRUE(api_make_wire(4, corners, raw).ok());
    BodyPtr polyline(raw);
    EDGE* circle = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse(position(0.5, 0.5, 0.5), unit_vector(0, 0, 1), vector(1.2, 0, 0),
                                  1, 0, 2 * M_PI, circle)
                    .ok());
    ASSERT_TRUE(api_make_ewire(1, &circle, raw).ok());
    BodyPtr ring(raw);
    const position eye(10, 8, 6), target(0, 0, 0);
    const std::vector<BODY*> scene = {box.get(), polyline.get(), ring.get()};
    const RayOracle rays({box.get()}, eye - target);
    for (int occlusion : {1, 0}) {
        Results exact, poly;
        hidden_lines(scene, eye, target, exact, occlusion);
        hidden_lines(scene, eye, target, poly, occlusion, AhlMethod::polygonal);
        ASSERT_EQ(poly.entries.size(), exact.entries.size());
        ASSERT_EQ(poly.entries.size(), 12u + 3 + 1);
        std::map<const EDGE*, const AHL_EDGE*> by_edge;
        for (const AHL_EDGE* e : poly.entries) {
            EXPECT_FALSE(e->is_generated());
            EXPECT_EQ(e->edge()->owning_body(), e->body());
            expect_ordered(e);
            by_edge.emplace(e->edge(), e);
        }
        double wire_hidden = 0;
        for (const AHL_EDGE* e : exact.entries) {
            const auto found = by_edge.find(e->edge());
            ASSERT_NE(found, by_edge.end());
            const bool curved = e->edge()->geometry()->type() != STRAIGHT_TYPE;
            EXPECT_NEAR(length_with(found->second, AHL_VISIBLE), length_with(e, AHL_VISIBLE),
                        curved ? 0.05 : 1e-6);
            EXPECT_NEAR(hidden_length(found->second), hidden_length(e), curved ? 0.05 : 1e-6);
            if (e->body() != box.get()) {
                EXPECT_EQ(e->face(), nullptr);
                EXPECT_EQ(found->second->face(), nullptr);
                wire_hidden += hidden_length(e);
            }
        }
        if (occlusion == 0) {
            EXPECT_EQ(wire_hidden, 0.0);
            continue;
        }
        EXPECT_GT(wire_hidden, 1.0);
        EXPECT_EQ(disagreements_with_rays(exact, rays, 0.03), 0);
        EXPECT_EQ(disagreements_with_rays(poly, rays, 0.03), 0);
    }
}

// Edges that pass through a face of another body: a wire through a box, a wire ending inside
// it, a circle cutting through a side, a box pushed half into another, a cylinder standing
// through a box (its silhouettes are generated lines). The part inside the body is hidden, the
// part in front of it visible: both methods against rays, with every solid hiding.
TEST(HiddenLine, EdgesPiercingFacesChangeVisibilityThere) {
    auto line_wire = [](const position& a, const position& b) {
        const position ends[] = {a, b};
        BODY* raw = nullptr;
        EXPECT_TRUE(api_make_wire(2, ends, raw).ok());
        return raw;
    };
    auto circle_wire = [](const position& centre, double radius) {
        EDGE* circle = nullptr;
        EXPECT_TRUE(api_mk_ed_ellipse(centre, unit_vector(0, 0, 1), vector(radius, 0, 0), 1, 0,
                                      2 * M_PI, circle)
                        .ok());
        BODY* raw = nullptr;
        EXPECT_TRUE(api_make_ewire(1, &circle, raw).ok());
        return raw;
    };
    struct Case {
        const char* name;
        std::vector<BODY*> solids;  // hide, and are drawn
        std::vector<BODY*> wires;   // drawn only
    };
    const position unit(1, 1, 1), origin(0, 0, 0);
    const Case cases[] = {
        {"wire through a box",
         {make_box(origin, unit)},
         {line_wire(position(-1, 0.3, 0.6), position(2, 0.7, 0.4))}},
        {"wire ending inside",
         {make_box(origin, unit)},
         {line_wire(position(0.5, 0.4, 0.5), position(0.6, 0.5, 2.5))}},
        {"circle through a side",
         {make_box(origin, unit)},
         {circle_wire(position(1, 0.5, 0.5), 0.6)}},
        {"box half inside a box",
         {make_box(origin, unit), make_box(position(0.5, 0.3, 0.2), position(1.5, 0.7, 0.8))},
         {}},
        {"boxes overlapping at an edge and stacked",
         {make_box(origin, position(10, 8, 3)), make_box(position(4, 3, 3), position(7, 6, 9)),
          make_box(position(-6, 6, 1), position(2, 10, 5))},
         {}},
        {"cylinder through a box",
         {make_box(origin, unit), make_cylinder(position(0.5, 0.5, -1), 0.3, 3)},
         {}},
    };
    const position eye(10, 8, 6), target(0.5, 0.5, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BODY*> scene = c.solids;
        scene.insert(scene.end(), c.wires.begin(), c.wires.end());
        const RayOracle rays(c.solids, eye - target);
        for (AhlMethod method : {AhlMethod::exact, AhlMethod::polygonal}) {
            SCOPED_TRACE(method == AhlMethod::exact ? "exact" : "polygonal");
            Results r;
            hidden_lines(scene, eye, target, r, 1, method);
            double hidden = 0;
            for (const AHL_EDGE* e : r.entries) {
                expect_ordered(e);
                hidden += hidden_length(e);
            }
            EXPECT_GT(hidden, 0.1);
            EXPECT_EQ(disagreements_with_rays(r, rays, 0.03), 0);
        }
        for (BODY* b : scene)
            api_del_entity(b);
    }
}

// In perspective each point is hidden by what lies between it and the eye: a box close to
// the eye hides a wider stretch of a bar behind it than it would in a parallel view. The exact
// method agrees with rays from the eye; the parallel view does not. The polygonal method
// refuses perspective (the modeler's polygonal algorithm gets it wrong). (Outlines of curved
// faces are left out: the modeler places them off the true tangents from a close eye.)
TEST(HiddenLine, PerspectiveHidesAlongRaysFromTheEye) {
    BodyPtr front(make_box(position(2, -0.5, -0.5), position(3, 0.5, 0.5)));
    BodyPtr bar(make_box(position(-1, -2, -0.2), position(-0.5, 2, 0.2)));
    std::vector<BODY*> scene = {front.get(), bar.get()};
    const position target(0, 0, 0);
    for (const position& eye : {position(6, 0.3, 0.8), position(8, -0.5, 1.5)}) {
        const RayOracle rays = RayOracle::from_eye(scene, eye);
        Results r;
        hidden_lines(scene, eye, target, r, 1, AhlMethod::exact, 1);
        double bar_hidden = 0;
        for (const AHL_EDGE* e : r.entries) {
            expect_ordered(e);
            if (e->body() == bar.get())
                bar_hidden += hidden_length(e);
        }
        EXPECT_GT(bar_hidden, 2 * 2.0);  // wider than the front box on both long edges
        EXPECT_EQ(disagreements_with_rays(r, rays, 0.03), 0);
        Results parallel;
        hidden_lines(scene, eye, target, parallel);
        EXPECT_GT(disagreements_with_rays(parallel, rays, 0.03), 4);

        AHL polygonal;
        polygonal.set_method(AhlMethod::polygonal);
        ASSERT_TRUE(polygonal.set_view(eye, target, 1).ok());
        ASSERT_TRUE(polygonal.set_bodies(2, scene.data()).ok());
        EXPECT_EQ(polygonal.compute_hidden_line().error_number(), eKernelBadArgument);
        ENTITY_LIST none;
        EXPECT_FALSE(polygonal.get_hidden_line_results(none).ok());
        EXPECT_EQ(none.count(), 0);
    }
}

// Bodies without lumps (an intersection of disjoint boxes, a body made from nothing) draw
// nothing and leave the others' lines as they are, with either method, alone or among others.
TEST(HiddenLine, BodiesWithoutLumpsDrawNothing) {
    BodyPtr emptied(make_box(position(0, 0, 0), position(1, 1, 1)));
    ASSERT_TRUE(api_intersect(make_box(position(3, 3, 3), position(4, 4, 4)), emptied.get()).ok());
    ASSERT_TRUE(emptied->lumps().empty());
    BodyPtr nothing(KernelIndexer::make_body(TopoDS_Shape()));
    ASSERT_TRUE(nothing->lumps().empty());
    BodyPtr cube(make_box(position(0, 0, 0), position(1, 1, 1)));
    const position eye(10, 10, 10), target(0.5, 0.5, 0.5);
    for (AhlMethod method : {AhlMethod::exact, AhlMethod::polygonal}) {
        for (int occlusion : {1, 0}) {
            Results alone, among, none;
            hidden_lines({cube.get()}, eye, target, alone, occlusion, method);
            hidden_lines({emptied.get(), cube.get(), nothing.get()}, eye, target, among, occlusion,
                         method);
            hidden_lines({nothing.get(), emptied.get()}, eye, target, none, occlusion, method);
            EXPECT_TRUE(none.entries.empty());
            ASSERT_EQ(among.entries.size(), alone.entries.size());
            ASSERT_EQ(alone.entries.size(), 12u);
            for (size_t i = 0; i < alone.entries.size(); ++i) {
                EXPECT_EQ(among.entries[i]->body(), cube.get());
                EXPECT_EQ(among.entries[i]->edge(), alone.entries[i]->edge());
                EXPECT_NEAR(length_with(among.entries[i], AHL_VISIBLE),
                            length_with(alone.entries[i], AHL_VISIBLE), 1e-9);
            }
        }
    }
}

int g_progress_calls = 0;
int g_last_progress = -1;
bool g_progress_ordered = true;
int g_abort_calls = 0;
int g_abort_after = 0;

void on_progress(int percent) {
    g_progress_ordered &= percent >= g_last_progress && percent <= 100;
    g_last_progress = percent;
    ++g_progress_calls;
}

void on_abort(int* stop) {
    if (++g_abort_calls > g_abort_after)
        *stop = 1;
}

TEST(HiddenLine, ProgressReachesTheEndAndTheAbortHookStops) {
    BodyPtr a(make_box(position(0, 0, 0), position(1, 1, 1)));
    BodyPtr b(make_box(position(2, 0, 0), position(3, 1, 1)));
    BODY* bodies[] = {a.get(), b.get()};
    AHL ahl;
    ahl.set_progress_address(on_progress, 1);
    g_abort_after = 1000;
    ahl.set_abort_address(on_abort);
    ASSERT_TRUE(ahl.set_view(position(5, 5, 5), position(0, 0, 0), 0).ok());
    ASSERT_TRUE(ahl.set_bodies(2, bodies).ok());
    ASSERT_TRUE(ahl.compute_hidden_line().ok());
    EXPECT_TRUE(g_progress_ordered);
    EXPECT_EQ(g_last_progress, 100);
    EXPECT_GE(g_progress_calls, 3);
    EXPECT_GT(g_abort_calls, 0);

    // Stop at the second poll: the computation ends with an abort and gives no results.
    for (int after : {0, 1, 2}) {
        g_abort_calls = 0;
        g_abort_after = after;
        const outcome stopped = ahl.compute_hidden_line();
        EXPECT_EQ(stopped.error_number(), eKernelAborted) << after;
        ENTITY_LIST list;
        EXPECT_FALSE(ahl.get_hidden_line_results(list).ok());
        EXPECT_EQ(list.count(), 0);
    }
}

TEST(HiddenLine, BadSetupIsRefused) {
    BodyPtr a(make_box(position(0, 0, 0), position(1, 1, 1)));
    BODY* twice[] = {a.get(), a.get()};
    BODY* with_null[] = {a.get(), nullptr};
    AHL ahl;
    EXPECT_FALSE(ahl.set_bodies(2, twice).ok());
    EXPECT_FALSE(ahl.set_bodies(2, with_null).ok());
    EXPECT_FALSE(ahl.set_bodies(1, nullptr).ok());
    int dummy = 0;
    EXPECT_FALSE(ahl.set_bodies(1, twice, &dummy).ok());
    EXPECT_FALSE(ahl.set_view(position(1, 1, 1), position(1, 1, 1), 0).ok());
    ENTITY_LIST list;
    EXPECT_FALSE(ahl.get_hidden_line_results(list).ok());
    // Nothing to compute gives nothing.
    ASSERT_TRUE(ahl.set_bodies(0, nullptr).ok());
    ASSERT_TRUE(ahl.compute_hidden_line().ok());
    ASSERT_TRUE(ahl.get_hidden_line_results(list).ok());
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
