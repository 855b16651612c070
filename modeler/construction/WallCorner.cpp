#include "modeler/construction/WallCorner.h"

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/PlanarPredicates.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"

namespace Facetron {

namespace {

Point3d lift(const Point2d& p) {
    return Point3d(p.x, p.y, 0.0);
}

// Whether the face lies in the plane turned round: the piece's faces that touch a wall point
// back into it.
bool facesInto(const Face* f, const Plane& wall) {
    // The same plane turned round: normals that cancel and offsets that cancel.
    const Plane& p = f->plane();
    return (p.normal + wall.normal).lengthSqrd() <= 1e-20 && std::fabs(p.d + wall.d) <= gEpsAbs;
}

}  // namespace

Body createWallCornerBody(const Point2d& first, const Point2d& corner, const Point2d& last,
                          bool swap, double width1, double width2, double height, Color color,
                          Plane& plane1, Plane& plane2, bool& moved1, bool& moved2) {
    // a is the wall width1 belongs to, whichever way swap goes.
    const Point2d& a = swap ? last : first;
    const Point2d& b = swap ? first : last;
    Plane pa(lift(corner), Vector3d((corner - a).x, (corner - a).y, 0.0));
    Plane pb(lift(corner), Vector3d((corner - b).x, (corner - b).y, 0.0));
    bool ma = false, mb = false;
    auto report = [&] {
        plane1 = swap ? pb : pa;
        moved1 = swap ? mb : ma;
        plane2 = swap ? pa : pb;
        moved2 = swap ? ma : mb;
    };
    // Written before any throw or early return, so the square planes always reach the caller.
    report();
    if (width1 <= gEpsAbs || width2 <= gEpsAbs) {
        throw eWidthTooSmall;
    }
    if (height <= gEpsAbs) {
        throw eHeightTooSmall;
    }
    const Transf3d t = Transf3d::align(lift(corner), lift(a) - lift(corner), Vector3d::kZDir,
                                       Point3d::kNull, Vector3d::kXDir, Vector3d::kZDir);
    const Vector3d d3 = (t * (lift(b) - lift(corner))).normalize();
    Vector2d d(d3.x, d3.y);
    // Walls in line or folding back leave no corner to fill.
    if (d.lengthSqrd() <= 1e-20 || d.isParallel(Vector2d::kXDir)) {
        return Body();
    }
    Vector2d n(-d.y, d.x);
    n = n.length() <= 1e-12 ? Vector2d::kNull : n.normalize();
    bool ok = false;
    // Example: with b's wall along +Y, d is (0, 1), n is (-1, 0) and i is (width2, width1).
    const Point2d i =
        intersect(Point2d(0.0, width1), Vector2d::kXDir, Point2d::kNull - n * width2, d, ok);
    if (!ok) {
        return Body();
    }
    const Vector2d f = d * ((i.toVector2d() % d) / (d % d));

    const Transf3d back = t.invert(true);
    Point3d q[4];
    q[0] = lift(corner);
    // In that example both branches move their plane, and the outline is the rectangle corner,
    // (width2, 0), i, (0, width1).
    if (i.x >= 0.0) {
        q[1] = back * Point3d(i.x, 0.0, 0.0);
        ma = true;
        pa = Plane(q[1], pa.normal);
    } else {
        q[1] = back * Point3d(0.0, width1, 0.0);
    }
    q[2] = back * Point3d(i.x, i.y, 0.0);
    if (f % d >= 0.0) {
        q[3] = back * Point3d(f.x, f.y, 0.0);
        mb = true;
        pb = Plane(q[3], pb.normal);
    } else {
        q[3] = back * Point3d(-width2 * n.x, -width2 * n.y, 0.0);
    }
    for (Point3d& p : q) {
        p.z = 0.0;  // the frame keeps z; rounding must not lift the piece off the floor
    }
    report();
    Body body = Body::extrusion(q, nullptr, 4, Vector3d::kZDir, Vector3d(0.0, 0.0, height));

    Face* matched[2] = {nullptr, nullptr};
    int count = 0;
    for (Face* face = body.faceList(); face != nullptr && count < 2; face = face->next()) {
        if (facesInto(face, pa) || facesInto(face, pb)) {
            face->setColor(color, true, true);
            matched[count++] = face;
        }
    }
    // The edge shared by the two matched faces is found through partner links around the first
    // face's loop.
    if (count == 2) {
        Edge* const head = matched[0]->edgeLoop();
        Edge* e = head;
        do {
            if (e->partner() != nullptr && e->partner()->face() == matched[1]) {
                e->setColor(gDefaultColor, true);
                break;
            }
            e = e->next();
        } while (e != head);
    }
    return body;
}

}  // namespace Facetron
