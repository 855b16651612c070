/*
 * Builds small test bodies through the kernel layer's API calls and measures them. Each step's
 * result is checked with EXPECT, so a failed call marks the test failed but the builder still
 * returns whatever body pointer it holds, which may be null. Boxes and cylinders come from a
 * planar wire covered into a one-face sheet and then swept along z. Spheres come from a modeler
 * primitive converted into a body.
 */
#include "KernelTestSupport.h"

#include <BRepPrimAPI_MakeSphere.hxx>

#include "platform/kernel/KernelShape.h"

BODY* polygon_wire(const std::vector<position>& pts) {
    // One null curve per point, so that every side of the wire is a straight segment.
    std::vector<const curve*> curves(pts.size(), nullptr);
    BODY* wire = nullptr;
    EXPECT_TRUE(
        api_build_wire(true, static_cast<int>(pts.size()), pts.data(), curves.data(), wire).ok());
    return wire;
}

BODY* polygon_sheet(const std::vector<position>& pts) {
    BODY* sheet = polygon_wire(pts);
    ENTITY_LIST faces;
    // Covering turns the wire body into a sheet in place, so the same pointer is returned and it
    // must hold exactly one face.
    EXPECT_TRUE(api_cover_wires(sheet, nullptr, faces).ok());
    EXPECT_EQ(faces.count(), 1);
    return sheet;
}

BODY* make_box(const position& l, const position& h) {
    // The bottom rectangle lies at z = l.z, with corners in the order l, (h.x, l.y), (h.x, h.y),
    // (l.x, h.y).
    BODY* body = polygon_sheet({l, position(h.x(), l.y(), l.z()), position(h.x(), h.y(), l.z()),
                                position(l.x(), h.y(), l.z())});
    // Sweeps the single face by h.z - l.z along z. For example l = (0,0,0) and h = (1,2,3) give a
    // 1 by 2 rectangle swept up by 3.
    EXPECT_TRUE(api_rsw_face_vec(body->faces()[0], vector(0, 0, h.z() - l.z())).ok());
    return body;
}

BODY* make_cylinder(const position& centre, double radius, double h) {
    EDGE* circle = nullptr;
    // An ellipse with ratio 1 over the full range 0 to 2π is a closed circle of the given radius
    // about centre, normal to z.
    EXPECT_TRUE(api_mk_ed_ellipse(centre, unit_vector(0, 0, 1), vector(radius, 0, 0), 1, 0,
                                  2 * M_PI, circle)
                    .ok());
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &circle, body).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(body, nullptr, faces).ok());
    EXPECT_TRUE(api_rsw_face_vec(body->faces()[0], vector(0, 0, h)).ok());
    return body;
}

BODY* make_sphere(const position& centre, double radius) {
    return KernelIndexer::make_body(BRepPrimAPI_MakeSphere(to_gp(centre), radius).Shape());
}

double volume_of(BODY* body) {
    double v = 0;
    // Only the volume output is read, and it stays 0 if the call fails.
    EXPECT_TRUE(api_body_mass_pr(body, position(0, 0, 0), unit_vector(0, 0, 1), 1e-6, v).ok());
    return v;
}

int count_faces(const BODY* body) {
    return static_cast<int>(body->faces().size());
}
int count_edges(const BODY* body) {
    return static_cast<int>(body->edges().size());
}
