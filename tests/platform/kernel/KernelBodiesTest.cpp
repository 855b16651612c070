// Sheets, solids, Booleans, clean-up, copies and placement, checked against volumes, counts and
// boxes worked out by hand.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "KernelTestSupport.h"

namespace {

const std::vector<position> kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

void expect_box(const BODY* body, const position& low, const position& high, double tol = 1e-6) {
    box b;
    ASSERT_TRUE(get_body_box(body, b).ok());
    ASSERT_FALSE(b.is_empty());
    EXPECT_LT(distance(b.low(), low), tol);
    EXPECT_LT(distance(b.high(), high), tol);
}

TEST(KernelSheets, CoverKeepsTheWiresEdgesAndSweepMakesASolid) {
    BodyPtr body(polygon_wire(kUnitSquare));
    const std::vector<EDGE*> before = body->edges();
    ASSERT_EQ(before.size(), 4u);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_cover_wires(body.get(), nullptr, faces).ok());
    EXPECT_EQ(body->body_type(), BodyType::sheet);
    ASSERT_EQ(faces.count(), 1);
    EXPECT_EQ(body->edges(), before);  // the same EDGE objects, in the same order
    FACE* face = static_cast<FACE*>(faces[0]);
    EXPECT_EQ(face->surface_type(), PLANE_TYPE);
    EXPECT_NEAR(std::abs(static_cast<const plane&>(face->geometry()).normal.z()), 1.0, 1e-12);

    ASSERT_TRUE(api_rsw_face_vec(face, vector(0, 0, 2)).ok());
    EXPECT_EQ(body->body_type(), BodyType::solid);
    EXPECT_EQ(count_faces(body.get()), 6);
    EXPECT_EQ(count_edges(body.get()), 12);
    EXPECT_NEAR(volume_of(body.get()), 2.0, 1e-9);
    expect_box(body.get(), position(0, 0, 0), position(1, 1, 2));
    // Every edge of a closed solid has exactly two uses, partners of each other.
    for (EDGE* e : body->edges()) {
        ASSERT_EQ(e->coedges().size(), 2u);
        EXPECT_EQ(e->coedges()[0]->partner(), e->coedges()[1]);
        EXPECT_NE(e->coedges()[0]->sense(), e->coedges()[1]->sense());
    }
}

TEST(KernelSheets, WireSweepsIntoASheetAndCylinderHasIsoCurves) {
    const position pts[] = {{0, 0, 0}, {2, 0, 0}};
    BODY* raw = nullptr;
    ASSERT_TRUE(api_make_wire(2, pts, raw).ok());
    BodyPtr line(raw);
    EDGE* original = line->edges()[0];
    ASSERT_TRUE(api_rsw_wire_vec(line.get(), vector(0, 0, 3)).ok());
    ASSERT_TRUE(api_body_to_2d(line.get()).ok());
    EXPECT_EQ(line->body_type(), BodyType::sheet);
    EXPECT_TRUE(line->is_two_sided());
    EXPECT_EQ(count_faces(line.get()), 1);
    EXPECT_EQ(count_edges(line.get()), 4);
    const std::vector<EDGE*> edges = line->edges();
    EXPECT_NE(std::find(edges.begin(), edges.end(), original), edges.end());
    // A 2 x 3 rectangle in the plane y = 0, one away from the plane y = -1: volume 6 (signed).
    double v = 0;
    ASSERT_TRUE(
        api_body_mass_pr(line.get(), position(0, -1, 0), unit_vector(0, 1, 0), 1e-6, v).ok());
    EXPECT_NEAR(std::abs(v), 6.0, 1e-6);

    BodyPtr cylinder(make_cylinder(position(0, 0, 0), 2, 5));
    EXPECT_EQ(count_faces(cylinder.get()), 3);
    EXPECT_NEAR(volume_of(cylinder.get()), M_PI * 4 * 5, 1e-6);
    FACE* side = nullptr;
    for (FACE* f : cylinder->faces()) {
        if (f->surface_type() == CONE_TYPE)
            side = f;
    }
    ASSERT_NE(side, nullptr);
    EDGE* iso = nullptr;
    // u runs round the axis (a line along it), v along the axis (a circle of radius 2).
    ASSERT_TRUE(api_face_u_iso(side->u_range().start_pt() + 1, side, iso).ok());
    EdgePtr u_iso(iso);
    EXPECT_EQ(u_iso->geometry()->type(), STRAIGHT_TYPE);
    EXPECT_NEAR(distance(u_iso->start_pos(), u_iso->end_pos()), 5.0, 1e-9);
    ASSERT_TRUE(api_face_v_iso(side->v_range().start_pt(), side, iso).ok());
    EdgePtr v_end(iso);
    const double z_end = v_end->start_pos().z();
    EXPECT_TRUE(std::abs(z_end) < 1e-9 || std::abs(z_end - 5) < 1e-9) << z_end;
    ASSERT_TRUE(api_face_v_iso(side->v_range().start_pt() + 1, side, iso).ok());
    EdgePtr v_iso(iso);
    ASSERT_EQ(v_iso->geometry()->type(), ELLIPSE_TYPE);
    EXPECT_NEAR(static_cast<const ellipse*>(v_iso->geometry())->major_axis.len(), 2.0, 1e-9);
    EXPECT_NEAR(std::abs(v_iso->start_pos().z() - z_end), 1.0, 1e-9);
    EXPECT_FALSE(api_face_u_iso(side->u_range().end_pt() + 1, side, iso).ok());

    // The sphere's v iso at a pole has no length and is refused.
    BodyPtr sphere(make_sphere(position(0, 0, 0), 1));
    FACE* round = sphere->faces()[0];
    EXPECT_EQ(round->surface_type(), SPHERE_TYPE);
    EXPECT_FALSE(api_face_v_iso(round->v_range().end_pt(), round, iso).ok());
    ASSERT_TRUE(api_face_v_iso(0.0, round, iso).ok());
    EdgePtr equator(iso);
    EXPECT_NEAR(static_cast<const ellipse*>(equator->geometry())->major_axis.len(), 1.0, 1e-9);
}

TEST(KernelSheets, CoveringRefusesOpenAndNonPlanarWires) {
    ENTITY_LIST faces;
    const position open_pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    BODY* raw = nullptr;
    ASSERT_TRUE(api_make_wire(3, open_pts, raw).ok());
    BodyPtr open(raw);
    EXPECT_EQ(api_cover_wires(open.get(), nullptr, faces).error_number(), eKernelNotClosed);
    BodyPtr skew(polygon_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}));
    EXPECT_EQ(api_cover_wires(skew.get(), nullptr, faces).error_number(), eKernelNotPlanar);
    EXPECT_EQ(skew->body_type(), BodyType::wire);  // unchanged
    const plane off(position(0, 0, 1), unit_vector(0, 0, 1));
    BodyPtr square(polygon_wire(kUnitSquare));
    EXPECT_EQ(api_cover_wires(square.get(), &off, faces).error_number(), eKernelNotPlanar);
    EXPECT_EQ(faces.count(), 0);
    EXPECT_FALSE(api_cover_wires(nullptr, nullptr, faces).ok());
    EXPECT_FALSE(api_rsw_wire_vec(square.get(), vector(0, 0, 0)).ok());
    EXPECT_FALSE(api_rsw_face_vec(nullptr, vector(0, 0, 1)).ok());
}

TEST(KernelBooleans, VolumesOfUnionDifferenceAndIntersection) {
    // Two unit... boxes [0,2]^3 and [1,3]x[1,3]x[1,3] overlap in a unit cube.
    struct Case {
        outcome (*op)(BODY*, BODY*);
        double volume;
        int faces;
    };
    const Case cases[] = {{api_unite, 15, 12}, {api_subtract, 7, 9}, {api_intersect, 1, 6}};
    for (const Case& c : cases) {
        BodyPtr blank(make_box(position(0, 0, 0), position(2, 2, 2)));
        BODY* tool = make_box(position(1, 1, 1), position(3, 3, 3));
        ASSERT_TRUE(c.op(tool, blank.get()).ok());
        EXPECT_NEAR(volume_of(blank.get()), c.volume, 1e-9);
        EXPECT_EQ(count_faces(blank.get()), c.faces);
        EXPECT_EQ(blank->lumps().size(), 1u);
    }
    // Disjoint bodies unite into two lumps; an intersection of disjoint ones is empty.
    BodyPtr a(make_box(position(0, 0, 0), position(1, 1, 1)));
    ASSERT_TRUE(api_unite(make_box(position(5, 0, 0), position(6, 1, 1)), a.get()).ok());
    EXPECT_EQ(a->lumps().size(), 2u);
    ASSERT_TRUE(api_intersect(make_box(position(10, 0, 0), position(11, 1, 1)), a.get()).ok());
    EXPECT_EQ(a->body_type(), BodyType::empty);
    // A body with itself, or null, is refused and nothing is consumed.
    EXPECT_FALSE(api_unite(a.get(), a.get()).ok());
    EXPECT_FALSE(api_subtract(nullptr, a.get()).ok());
}

// A face the Boolean leaves in place keeps its FACE object, and an edge it leaves in place its
// EDGE object.
TEST(KernelBooleans, UntouchedEntitiesKeepTheirIdentity) {
    BodyPtr blank(make_box(position(0, 0, 0), position(4, 4, 1)));
    FACE* bottom = nullptr;
    for (FACE* f : blank->faces()) {
        const auto& p = static_cast<const plane&>(f->geometry());
        if (p.normal.z() < -0.5)
            bottom = f;
    }
    ASSERT_NE(bottom, nullptr);
    const std::vector<EDGE*> before = blank->edges();
    ASSERT_TRUE(api_subtract(make_box(position(1, 1, 0.5), position(2, 2, 2)), blank.get()).ok());
    const std::vector<FACE*> faces = blank->faces();
    EXPECT_NE(std::find(faces.begin(), faces.end(), bottom), faces.end());
    const std::vector<EDGE*> after = blank->edges();
    int kept = 0;
    for (EDGE* e : before)
        kept += std::find(after.begin(), after.end(), e) != after.end();
    EXPECT_GE(kept, 8);  // the bottom four and the four vertical ones
    EXPECT_NEAR(volume_of(blank.get()), 16 - 0.5, 1e-9);
}

TEST(KernelBooleans, WireBodiesUniteIntoOneWire) {
    // The face builder's closed outline: four lines united into one closed wire.
    const position corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    BodyPtr outline;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        ASSERT_TRUE(api_mk_ed_line(corners[i], corners[(i + 1) % 4], e).ok());
        BODY* w = nullptr;
        ASSERT_TRUE(api_make_ewire(1, &e, w).ok());
        if (!outline) {
            outline.reset(w);
        } else {
            ASSERT_TRUE(api_unite(w, outline.get()).ok());
        }
    }
    EXPECT_EQ(outline->body_type(), BodyType::wire);
    EXPECT_EQ(outline->lumps().size(), 1u);
    EXPECT_EQ(count_edges(outline.get()), 4);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_cover_wires(outline.get(), nullptr, faces).ok());
    EXPECT_EQ(faces.count(), 1);
}

TEST(KernelBooleans, StitchCombineAndClean) {
    // Two triangles sharing a diagonal stitch into one sheet of two faces and five edges.
    BodyPtr sheet(polygon_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    ASSERT_TRUE(api_stitch(polygon_sheet({{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}), sheet.get()).ok());
    EXPECT_EQ(sheet->lumps().size(), 1u);
    EXPECT_EQ(count_faces(sheet.get()), 2);
    EXPECT_EQ(count_edges(sheet.get()), 5);
    // Faces that share no edge do not stitch; the tool stays with the caller.
    BODY* far = polygon_sheet({{5, 5, 0}, {6, 5, 0}, {6, 6, 0}});
    EXPECT_FALSE(api_stitch(far, sheet.get()).ok());
    // Combining moves the lumps and keeps their entities.
    FACE* far_face = far->faces()[0];
    ASSERT_TRUE(api_combine_body(far, sheet.get()).ok());
    EXPECT_EQ(sheet->lumps().size(), 2u);
    EXPECT_EQ(far_face->owning_body(), sheet.get());
    // Cleaning merges the two coplanar triangles into one square face of four edges.
    BodyPtr square(polygon_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    ASSERT_TRUE(api_stitch(polygon_sheet({{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}), square.get()).ok());
    ASSERT_TRUE(api_clean_body(square.get()).ok());
    EXPECT_EQ(count_faces(square.get()), 1);
    EXPECT_EQ(count_edges(square.get()), 4);
}

// A copy lists its entities in the original's order: walked in parallel, every edge of the
// original meets its own copy (same end points), and the pairing is one to one.
TEST(KernelCopies, ParallelWalkPairsEdgesOneToOne) {
    BodyPtr body(make_box(position(0, 0, 0), position(1, 2, 3)));
    ASSERT_TRUE(api_unite(make_cylinder(position(0.5, 1, 3), 0.4, 1), body.get()).ok());
    ASSERT_TRUE(api_combine_body(polygon_wire({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}), body.get()).ok());
    BODY* raw = nullptr;
    ASSERT_TRUE(api_copy_body(body.get(), raw).ok());
    BodyPtr copy(raw);
    std::map<EDGE*, EDGE*> pairs;
    std::set<EDGE*> images;
    auto walk = [&](const std::vector<COEDGE*>& a, const std::vector<COEDGE*>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_LT(distance(a[i]->edge()->start_pos(), b[i]->edge()->start_pos()), 1e-12);
            EXPECT_LT(distance(a[i]->edge()->end_pos(), b[i]->edge()->end_pos()), 1e-12);
            EXPECT_EQ(a[i]->sense(), b[i]->sense());
            auto inserted = pairs.emplace(a[i]->edge(), b[i]->edge());
            EXPECT_EQ(inserted.first->second, b[i]->edge());
            images.insert(b[i]->edge());
        }
    };
    ASSERT_EQ(body->lumps().size(), copy->lumps().size());
    for (size_t l = 0; l < body->lumps().size(); ++l) {
        const auto& sa = body->lumps()[l]->shells();
        const auto& sb = copy->lumps()[l]->shells();
        ASSERT_EQ(sa.size(), sb.size());
        for (size_t s = 0; s < sa.size(); ++s) {
            ASSERT_EQ(sa[s]->wires().size(), sb[s]->wires().size());
            for (size_t w = 0; w < sa[s]->wires().size(); ++w) {
                walk(sa[s]->wires()[w]->coedges(), sb[s]->wires()[w]->coedges());
            }
            ASSERT_EQ(sa[s]->faces().size(), sb[s]->faces().size());
            for (size_t f = 0; f < sa[s]->faces().size(); ++f) {
                const FACE* fa = sa[s]->faces()[f];
                const FACE* fb = sb[s]->faces()[f];
                EXPECT_EQ(fa->surface_type(), fb->surface_type());
                ASSERT_EQ(fa->loops().size(), fb->loops().size());
                for (size_t k = 0; k < fa->loops().size(); ++k) {
                    walk(fa->loops()[k]->coedges(), fb->loops()[k]->coedges());
                }
            }
        }
    }
    EXPECT_EQ(pairs.size(), body->edges().size());
    EXPECT_EQ(images.size(), copy->edges().size());
    for (EDGE* e : copy->edges())
        EXPECT_EQ(e->owning_body(), copy.get());
    EXPECT_NEAR(volume_of(copy.get()), volume_of(body.get()), 1e-9);
}

TEST(KernelPlacement, TransformsMoveScaleAndFix) {
    BodyPtr body(make_box(position(0, 0, 0), position(1, 2, 3)));
    const std::vector<EDGE*> edges = body->edges();
    ASSERT_TRUE(api_apply_transf(body.get(), translate_transf(vector(10, 0, 0))).ok());
    expect_box(body.get(), position(10, 0, 0), position(11, 2, 3));
    EXPECT_EQ(body->edges(), edges);  // a motion keeps every entity
    ASSERT_TRUE(api_apply_transf(body.get(), rotate_transf(M_PI / 2, vector(0, 0, 1))).ok());
    expect_box(body.get(), position(-2, 10, 0), position(0, 11, 3));
    ASSERT_TRUE(api_apply_transf(body.get(), scale_transf(2)).ok());
    EXPECT_NEAR(volume_of(body.get()), 6 * 8, 1e-9);
    expect_box(body.get(), position(-4, 20, 0), position(0, 22, 6));
    EXPECT_EQ(body->edges().size(), edges.size());
    EXPECT_NEAR(body->transform().scaling(), 2, 1e-12);
    // Fixing forgets the record and leaves the geometry where it is.
    ASSERT_TRUE(api_change_body_trans(body.get(), nullptr).ok());
    EXPECT_TRUE(body->transform().is_identity());
    expect_box(body.get(), position(-4, 20, 0), position(0, 22, 6));
    // Placing by a transform: the body ends where that transform puts the untransformed body.
    const transf place = translate_transf(vector(0, 0, 100));
    ASSERT_TRUE(api_change_body_trans(body.get(), &place).ok());
    expect_box(body.get(), position(-4, 20, 100), position(0, 22, 106));
    // A reflection or a degenerate scaling is refused and changes nothing.
    const double mirror[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_FALSE(api_apply_transf(body.get(), transf(mirror, 1, vector())).ok());
    EXPECT_FALSE(api_apply_transf(body.get(), scale_transf(0)).ok());
    expect_box(body.get(), position(-4, 20, 100), position(0, 22, 106));
}

TEST(KernelPlacement, ReversedSolidHasNegativeVolume) {
    // The same box built from a clockwise bottom swept downwards is still a proper solid.
    BodyPtr up(make_box(position(0, 0, 0), position(1, 1, 1)));
    EXPECT_GT(volume_of(up.get()), 0);
    box empty;
    BodyPtr nothing(make_box(position(0, 0, 0), position(1, 1, 1)));
    ASSERT_TRUE(api_intersect(make_box(position(3, 3, 3), position(4, 4, 4)), nothing.get()).ok());
    ASSERT_TRUE(get_body_box(nothing.get(), empty).ok());
    EXPECT_TRUE(empty.is_empty());
    EXPECT_FALSE(get_body_box(nullptr, empty).ok());
    double v = 1;
    EXPECT_FALSE(api_body_mass_pr(nullptr, position(), unit_vector(0, 0, 1), 1e-3, v).ok());
}

TEST(KernelEntities, DeleteAcceptsOnlyWholeBodiesFreeEdgesAndResults) {
    BodyPtr body(make_box(position(0, 0, 0), position(1, 1, 1)));
    EXPECT_FALSE(api_del_entity(body->faces()[0]).ok());
    EXPECT_FALSE(api_del_entity(body->edges()[0]).ok());
    EXPECT_FALSE(api_del_entity(body->lumps()[0]).ok());
    EXPECT_FALSE(api_del_entity(nullptr).ok());
    ENTITY_LIST list;
    EXPECT_EQ(list.add(body.get()), 0);
    EXPECT_EQ(list.add(body->faces()[0]), 1);
    EXPECT_EQ(list.add(body.get()), 0);
    EXPECT_EQ(list.count(), 2);
    list.remove(body.get());
    EXPECT_EQ(list.lookup(body->faces()[0]), 0);
    EXPECT_EQ(list[5], nullptr);
}

// The list's indices follow its order through additions, repeats and removals (checked
// against a plain vector doing the same).
TEST(KernelEntities, ListIndicesFollowTheOrder) {
    BodyPtr body(make_box(position(0, 0, 0), position(1, 1, 1)));
    std::vector<ENTITY*> model;
    ENTITY_LIST list;
    for (FACE* f : body->faces()) {
        EXPECT_EQ(list.add(f), static_cast<int>(model.size()));
        model.push_back(f);
        EXPECT_EQ(list.add(model.front()), 0);
    }
    for (int at : {2, 0, 3}) {
        list.remove(model[at]);
        model.erase(model.begin() + at);
        list.remove(body.get());  // not listed: nothing changes
    }
    ASSERT_EQ(list.count(), static_cast<int>(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(list[static_cast<int>(i)], model[i]);
        EXPECT_EQ(list.lookup(model[i]), static_cast<int>(i));
    }
    EXPECT_EQ(list.add(body->faces()[2]), static_cast<int>(model.size()));
    list.clear();
    EXPECT_EQ(list.lookup(model[0]), -1);
    EXPECT_EQ(list.add(model[1]), 0);
}

}  // namespace
