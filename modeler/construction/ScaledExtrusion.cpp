#include <cmath>

#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/PolygonVertexData.h"
#include "modeler/construction/SweepProfile.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// The shear that keeps the plane through o normal to up fixed and moves a point at height h above
// it by offset.
Transf3d shearAlong(const Point3d& o, const Vector3d& up, const Vector3d& offset, double h) {
    Transf3d t;
    const Vector3d s = offset * (1.0 / h);
    const double c = up.x * o.x + up.y * o.y + up.z * o.z;
    const double sv[3] = {s.x, s.y, s.z};
    const double uv[3] = {up.x, up.y, up.z};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            t(r, k) += sv[r] * uv[k];
        }
        t(r, 3) = -sv[r] * c;
    }
    return t;
}

}  // namespace

Body Body::extrusion(const Point3d* points, PolygonVertexData** data, int n, const Vector3d& normal,
                     const Vector3d& extrusion, const Point3d& fixedPoint, double scale,
                     double twistAngle) {
    if (points == nullptr) {
        throw eProfilePolygonPointerIsNull;
    }
    if (n <= 0) {
        throw eProfilePolygomNustContainAtLeastOnePoint;
    }
    if (extrusion.lengthSqrd() <= gEpsNorSqrd) {
        throw eNullVector;
    }
    const ProfileRecordsOfLocalBody detach(data, n);
    Body profile;
    Face* const face = new Face(points, data, n, normal, 0, false, &profile);
    const Plane plane = face->plane();
    if (plane.normal.isPerpend(extrusion)) {
        throw eExtrusionVectorMustNotBeParallelToPolygon;
    }
    // The fixed point only matters when the copies grow or turn about it.
    if ((scale != 1.0 || twistAngle != 0.0) && std::fabs(plane.dist(fixedPoint)) >= gEpsAbs) {
        throw eFixedPointMustLieInPolygonPlane;
    }
    if (plane.normal % extrusion < 0.0) {
        face->negate();
    }
    // The path extrusion turns every copy square to its path; an oblique extrusion is made
    // upright along the normal and then sheared, which keeps the caps parallel and the volume.
    const Vector3d up = face->plane().normal;
    const double height = up % extrusion;
    const Point3d start = face->edgeLoop()->vertex()->point();
    const bool oblique = !up.isParallel(extrusion);
    const Point3d path[2] = {start, start + (oblique ? up * height : extrusion)};
    Body body = extrusionAlongPath(profile, Body(), path, nullptr, 2, false, true, fixedPoint,
                                   scale, twistAngle, MorphingMap::kNull);
    if (oblique) {
        body.transform(shearAlong(start, up, extrusion - up * height, height));
    }
    return body;
}

}  // namespace Facetron
