#include <cmath>
#include <unordered_map>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/EdgePairing.h"
#include "modeler/construction/SweepProfile.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Body Body::extrusion(const Point3d* points, PolygonVertexData** data, int n, const Vector3d& normal,
                     const Vector3d& extrusion) {
    if (points == nullptr) {
        throw eProfilePolygonPointerIsNull;
    }
    if (n <= 0) {
        throw eProfilePolygomNustContainAtLeastOnePoint;
    }
    if (extrusion.lengthSqrd() <= gEpsNorSqrd) {
        throw eNullVector;
    }
    const Plane plane = SweepProfile::profilePlane(points, n, normal);
    if (extrusion.isPerpend(plane.normal)) {
        throw eExtrusionVectorMustNotBeParallelToPolygon;
    }
    SweepProfile profile;
    profile.expand(points, data, n, plane);
    const int m = profile.count;

    Body body;
    // The surface each arc sweeps out, made once per record; the cap edges of an arc carry
    // its circle at the bottom and the circle moved by the extrusion at the top.
    const bool upright = extrusion.isParallel(plane.normal);
    std::vector<Surface*> surfaces(m, nullptr);
    std::vector<Curve*> bottomCurves(m, nullptr);
    std::vector<Curve*> topCurves(m, nullptr);
    std::unordered_map<const PolygonVertexData*, Curve*> topCurveOf;
    for (int k = 0; k < m; ++k) {
        PolygonVertexData* const r = profile.data[k];
        if (r == nullptr) {
            continue;
        }
        auto found = topCurveOf.find(r);
        if (found == topCurveOf.end()) {
            if (upright) {
                r->surface = new CylinderSurface(Line3d(r->circle.center(), extrusion),
                                                 std::fabs(r->circle.radius), r->approx, &body);
            } else {
                r->surface = new UnspecifiedSurface(&body);
            }
            r->curve = new CircleCurve(r->circle, r->approx, &body);
            found = topCurveOf.emplace(r, movedCircleCurve(*r, extrusion, &body)).first;
        }
        surfaces[k] = r->surface;
        bottomCurves[k] = r->curve;
        topCurves[k] = found->second;
    }
    // The reversed top loop's edge k runs from point k back to point k - 1.
    std::vector<Curve*> topLoopCurves(m);
    for (int k = 0; k < m; ++k) {
        topLoopCurves[k] = topCurves[(k + m - 1) % m];
    }

    std::vector<Vertex*> bottom(m);
    std::vector<Vertex*> top(m);
    for (int k = 0; k < m; ++k) {
        bottom[k] = new Vertex(profile.points[k], &body);
        top[k] = new Vertex(profile.points[k] + extrusion, &body);
    }
    EdgePairing pairing;
    Face* const base =
        new Face(bottom.data(), bottomCurves.data(), nullptr, m, 0, false, &body, nullptr);
    Face* const cover =
        new Face(top.data(), topLoopCurves.data(), nullptr, m, 1, false, &body, nullptr);
    pairing.addFace(base);
    pairing.addFace(cover);
    for (int k = 0; k < m; ++k) {
        const int k1 = (k + 1) % m;
        Vertex* corners[4] = {bottom[k1], bottom[k], top[k], top[k1]};
        Curve* curves[4] = {bottomCurves[k], nullptr, topCurves[k], nullptr};
        Face* const side = new Face(corners, curves, nullptr, 4, 0, false, &body, nullptr);
        side->setSurface(surfaces[k]);
        side->setFlagOn(kFaceConvexFlag);
        pairing.addFace(side);
    }
    // Built with the base facing along the profile's normal; turned over when that is the
    // side the extrusion goes to, so every face points out of the material.
    if (base->plane().normal % extrusion > 0.0) {
        turnFacesOver(body);
    }
    body.setAEFAndBEFFlags();
    return body;
}

}  // namespace Facetron
