#include <cmath>

#include "modeler/boolean/RayFaceIntersection.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/RayBodyIntersection.h"

namespace Facetron {

namespace {

// The ray starts beyond the far side of the box on an axis it moves along, so that it leaves
// the box before it starts: the exit box of the ray is empty.
bool leavesBeforeStart(const Interval3d& box, const Line3d& ray) {
    for (int i = 0; i < 3; ++i) {
        const double d = ray.direction[i];
        if (std::fabs(d) <= kEpsZero) {
            continue;
        }
        if (d > 0.0 ? ray.point[i] > box.upper[i] : ray.point[i] < box.lower[i]) {
            return true;
        }
    }
    return false;
}

}  // namespace

RayBodyIntersection Body::rayIntersection(const Line3d& ray, double tolerance, Entity*& entity,
                                          double& distance) const {
    entity = nullptr;
    distance = kMaxReal;
    if (ray.direction.lengthSqrd() <= 1e-20) {
        throw eBadLine;
    }
    // Written so that a NaN tolerance is refused as well.
    if (!(tolerance > 0.0)) {
        throw eToleranceMustBePositive;
    }
    Interval3d box = interval();
    if (box.isNull()) {
        return eRayMisses;
    }
    box.enlarge(tolerance);
    if (leavesBeforeStart(box, ray)) {
        return eRayMisses;
    }
    const Interval3d clip = box * ray;
    const Line3d unit(ray.point, ray.direction.normalize());
    RayBodyIntersection result = eRayMisses;
    for (Face* f = faceList(); f != nullptr; f = f->next()) {
        // A face without area bounds nothing; its edges belong to its neighbours too.
        if (!f->plane().isValid()) {
            continue;
        }
        const RayFaceHit met =
            rayFaceTest(unit.point, unit.direction, f, clip, tolerance, distance, false);
        switch (met.kind) {
            case eRayStartsOnVertex:
            case eRayStartsOnEdge:
            case eRayStartsOnFace:
                distance = 0.0;
                entity = met.entity;
                return met.kind;
            case eRayHitsVertex:
            case eRayHitsEdge:
            case eRayHitsFace:
                // The face test reports only hits nearer than the distance passed to it.
                distance = met.distance;
                entity = met.entity;
                result = met.kind;
                break;
            default:
                break;
        }
    }
    return result;
}

RayBodyIntersection Body::rayIntersection(const Line3d& ray, double tolerance,
                                          Entity*& entity) const {
    double distance;
    return rayIntersection(ray, tolerance, entity, distance);
}

}  // namespace Facetron
