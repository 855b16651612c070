#include <algorithm>
#include <cmath>
#include <utility>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/PlanarPredicates.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/KnownSoundCheck.h"
#include "modeler/topology/MakeEdge.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Body Body::box(const Point3d& corner, const Vector3d& size) {
    if (std::fabs(size.x) <= gEpsAbs || std::fabs(size.y) <= gEpsAbs ||
        std::fabs(size.z) <= gEpsAbs) {
        throw eBoxSizesMustNotBeZero;
    }
    const Point3d other = corner + size;
    const double x0 = std::min(corner.x, other.x);
    const double x1 = std::max(corner.x, other.x);
    const double y0 = std::min(corner.y, other.y);
    const double y1 = std::max(corner.y, other.y);
    const double z0 = std::min(corner.z, other.z);

    Body body;
    // The base as a lamina, counter-clockwise seen from above, lifted to the top: the moved
    // face is the top, its partner the bottom.
    const Point3d base[4] = {Point3d(x0, y0, z0), Point3d(x1, y0, z0), Point3d(x1, y1, z0),
                             Point3d(x0, y1, z0)};
    Face* const top = new Face(base, 4, 2, false, &body, nullptr);
    top->lift(Transf3d::translation(Vector3d(0.0, 0.0, std::fabs(size.z))), false, &body);
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        f->setFlagOn(kFaceConvexFlag);
    }
    // Operations on the box (and on its copies) need not check it again.
    markKnownSoundWhenChecked(body);
    return body;
}

Body Body::tetrahedron(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d) {
    if (areCoplanar(a, b, c, d)) {
        throw ePointsAreCoplanar;
    }
    Body body;
    Vertex* va = new Vertex(a, &body);
    Vertex* vb = new Vertex(b, &body);
    Vertex* const vc = new Vertex(c, &body);
    Vertex* const vd = new Vertex(d, &body);
    // The faces below point outward when d lies behind the triangle a, c, b; otherwise
    // exchanging a and b makes them do so.
    if ((((c - a) * (d - a)) % (b - a)) < 0.0) {
        std::swap(va, vb);
    }
    Face* const f0 = new Face(&body);
    Face* const f1 = new Face(&body);
    Face* const f2 = new Face(&body);
    Face* const f3 = new Face(&body);
    me(f0, f1, vb, va);
    me(f0, f2, vc, vb);
    me(f0, f3, va, vc);
    me(f1, f2, vb, vd);
    me(f2, f3, vc, vd);
    me(f3, f1, va, vd);
    markKnownSoundWhenChecked(body);
    return body;
}

}  // namespace Facetron
