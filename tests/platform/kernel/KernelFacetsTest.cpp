// Faceted shapes, which the layer builds directly instead of through the modeler's general
// builders: each result is checked against what the general builder makes of the same input
// (face orientation and area, the stitched shell's topology) and against volumes by hand.

#include <gtest/gtest.h>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <set>

#include "KernelTestSupport.h"
#include "platform/kernel/KernelShape.h"

namespace {

// The area vector of a closed polygon (anticlockwise about it), worked out by hand.
vector area_vector(const std::vector<position>& pts) {
    vector sum;
    for (size_t i = 0; i < pts.size(); ++i) {
        const vector a = pts[i] - position(), b = pts[(i + 1) % pts.size()] - position();
        sum = sum + a * b;
    }
    return sum * 0.5;
}

// The outward normal of a face at its parameter midpoint, orientation applied.
gp_Dir normal_of(const TopoDS_Face& face) {
    BRepGProp_Face props(face);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    props.Bounds(u0, u1, v0, v1);
    gp_Pnt p;
    gp_Vec n;
    props.Normal((u0 + u1) / 2, (v0 + v1) / 2, p, n);
    return gp_Dir(n);
}

double area_of(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

TEST(KernelFacets, CoveredPolygonsFaceTheWayTheirWireRuns) {
    const std::vector<std::vector<position>> polygons = {
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}},                                   // triangle
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},                        // square, clockwise
        {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}},  // L, concave
        {{0, 0, 0}, {1, 0, 1}, {1, 2, 1}, {0, 2, 0}},                        // tilted
        {{5, 5, 5}, {5, 7, 5}, {5, 7, 6}, {5, 6, 7}, {5, 5, 6}},             // pentagon, x = 5
    };
    for (const auto& pts : polygons) {
        BodyPtr sheet(polygon_sheet(pts));
        ASSERT_EQ(count_faces(sheet.get()), 1);
        FACE* face = sheet->faces()[0];
        const vector expected = area_vector(pts);
        const unit_vector normal = static_cast<const plane&>(face->geometry()).normal;
        EXPECT_NEAR(normal % unit_vector(expected), 1.0, 1e-12);
        const TopoDS_Face& made = TopoDS::Face(face->shape().shape);
        EXPECT_NEAR(area_of(made), expected.len(), 1e-9);
        EXPECT_TRUE(normal_of(made).IsEqual(gp_Dir(to_gp(expected)), 1e-12));

        // The modeler's face builder on the same wire faces the same way.
        TopoDS_Wire wire;
        for (TopExp_Explorer it(made, TopAbs_WIRE); it.More(); it.Next())
            wire = TopoDS::Wire(it.Current());
        BRepBuilderAPI_MakeFace general(wire, true);
        ASSERT_TRUE(general.IsDone());
        EXPECT_TRUE(normal_of(general.Face()).IsEqual(normal_of(made), 1e-9));
        EXPECT_NEAR(area_of(general.Face()), expected.len(), 1e-9);
    }
}

TEST(KernelFacets, WiresOfEdgesInOrderOrNotAreTheSame) {
    const position corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    for (const bool shuffled : {false, true}) {
        std::vector<EDGE*> edges;
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_mk_ed_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        if (shuffled)
            std::swap(edges[1], edges[2]);  // not end to start: the general wire builder
        BODY* raw = nullptr;
        ASSERT_TRUE(api_make_ewire(4, edges.data(), raw).ok());
        BodyPtr wire(raw);
        EXPECT_EQ(wire->lumps().size(), 1u);
        const std::vector<EDGE*> kept = wire->edges();
        EXPECT_EQ(std::set<EDGE*>(kept.begin(), kept.end()),
                  std::set<EDGE*>(edges.begin(), edges.end()));
        // Shared vertices: four in all, and the wire closes into a face of area 2.
        TopTools_IndexedMapOfShape vertices;
        TopExp::MapShapes(wire->shape().shape, TopAbs_VERTEX, vertices);
        EXPECT_EQ(vertices.Extent(), 4);
        ENTITY_LIST faces;
        ASSERT_TRUE(api_cover_wires(wire.get(), nullptr, faces).ok());
        EXPECT_NEAR(std::abs(area_of(wire->shape().shape)), 2.0, 1e-12);
    }
}

// The six faces of a box, outward, in the order a polyface mesh lists them (bottom and top
// first, which share no edge).
std::vector<std::vector<position>> box_faces(double x, double y, double z, double s) {
    auto p = [&](int i, int j, int k) { return position(x + i * s, y + j * s, z + k * s); };
    return {{p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)},
            {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)},
            {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)},
            {p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)},
            {p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)},
            {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}};
}

// Stitched or, when stitching fails, combined, as the service adds mesh faces.
BODY* stitch_all(const std::vector<std::vector<position>>& faces, std::vector<FACE*>& made) {
    BODY* result = nullptr;
    for (const auto& pts : faces) {
        BODY* face = polygon_sheet(pts);
        made.push_back(face->faces()[0]);
        if (result == nullptr) {
            result = face;
        } else if (!api_stitch(face, result).ok()) {
            EXPECT_TRUE(api_combine_body(face, result).ok());
        }
    }
    return result;
}

TEST(KernelFacets, StitchedBoxIsClosedAndMatchesSewing) {
    for (const bool turned : {false, true}) {
        auto faces = box_faces(1, 2, 3, 2);
        if (turned)  // one face against the others: not coherent, the general stitch
            std::reverse(faces[3].begin(), faces[3].end());
        std::vector<FACE*> made;
        BodyPtr box(stitch_all(faces, made));
        ASSERT_EQ(box->lumps().size(), 1u);
        EXPECT_EQ(count_faces(box.get()), 6);
        EXPECT_EQ(count_edges(box.get()), 12);
        for (EDGE* e : box->edges()) {
            ASSERT_EQ(e->coedges().size(), 2u);
            EXPECT_EQ(e->coedges()[0]->partner(), e->coedges()[1]);
        }
        if (!turned) {
            // Every face keeps its FACE object, and the closed shell holds 8 cubic units.
            const std::vector<FACE*> now = box->faces();
            EXPECT_EQ(std::set<FACE*>(now.begin(), now.end()),
                      std::set<FACE*>(made.begin(), made.end()));
            for (EDGE* e : box->edges())
                EXPECT_NE(e->coedges()[0]->sense(), e->coedges()[1]->sense());
            EXPECT_NEAR(volume_of(box.get()), 8.0, 1e-9);
        }

        // The modeler's sewing of the same faces gives the same topology.
        BRepBuilderAPI_Sewing sewing(resabs);
        std::vector<BodyPtr> separate;
        for (const auto& pts : faces) {
            separate.emplace_back(polygon_sheet(pts));
            sewing.Add(separate.back()->shape().shape);
        }
        sewing.Perform();
        TopTools_IndexedMapOfShape sewnEdges, ourEdges, sewnVertices, ourVertices;
        TopExp::MapShapes(sewing.SewedShape(), TopAbs_EDGE, sewnEdges);
        TopExp::MapShapes(box->shape().shape, TopAbs_EDGE, ourEdges);
        TopExp::MapShapes(sewing.SewedShape(), TopAbs_VERTEX, sewnVertices);
        TopExp::MapShapes(box->shape().shape, TopAbs_VERTEX, ourVertices);
        EXPECT_EQ(ourEdges.Extent(), sewnEdges.Extent());
        EXPECT_EQ(ourVertices.Extent(), sewnVertices.Extent());
        EXPECT_EQ(sewing.NbFreeEdges(), 0);
    }
}

TEST(KernelFacets, StitchingLeavesTouchingFacesToTheGeneralPath) {
    // A face whose corner lies inside the blank's edge (a T-junction) and one that shares only
    // a corner: neither shares a whole edge with the blank.
    BodyPtr blank(polygon_sheet({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}));
    BODY* tee = polygon_sheet({{1, 1, 0}, {3, 1, 0}, {3, 2, 0}, {1, 2, 0}});
    const outcome t = api_stitch(tee, blank.get());
    if (!t.ok()) {
        ASSERT_TRUE(api_combine_body(tee, blank.get()).ok());
    }
    EXPECT_EQ(count_faces(blank.get()), 2);
    BODY* corner = polygon_sheet({{2, 0, 0}, {3, -1, 0}, {3, 0, 0}});
    EXPECT_FALSE(api_stitch(corner, blank.get()).ok());
    api_del_entity(corner);
    // A square on the blank's right side shares one whole edge: it stitches.
    BODY* side = polygon_sheet({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
    ASSERT_TRUE(api_stitch(side, blank.get()).ok());
    EXPECT_EQ(count_faces(blank.get()), 3);
}

TEST(KernelFacets, CleaningABoxChangesNothingAndMergesCoplanarFaces) {
    std::vector<FACE*> made;
    BodyPtr box(stitch_all(box_faces(0, 0, 0, 1), made));
    const std::vector<FACE*> faces = box->faces();
    const std::vector<EDGE*> edges = box->edges();
    ASSERT_TRUE(api_clean_body(box.get()).ok());
    EXPECT_EQ(box->faces(), faces);
    EXPECT_EQ(box->edges(), edges);
    // A box whose bottom is two triangles: they merge into one face.
    auto split = box_faces(0, 0, 0, 1);
    const auto bottom = split[0];
    split[0] = {bottom[0], bottom[1], bottom[2]};
    split.push_back({bottom[0], bottom[2], bottom[3]});
    made.clear();
    BodyPtr seven(stitch_all(split, made));
    EXPECT_EQ(count_faces(seven.get()), 7);
    ASSERT_TRUE(api_clean_body(seven.get()).ok());
    EXPECT_EQ(count_faces(seven.get()), 6);
    EXPECT_EQ(count_edges(seven.get()), 12);
    EXPECT_NEAR(volume_of(seven.get()), 1.0, 1e-9);
}

}  // namespace
