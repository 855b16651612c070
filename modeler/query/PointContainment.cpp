#include "modeler/boolean/RayFaceIntersection.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/PointInBodyLocation.h"
#include "modeler/topology/RayBodyIntersection.h"

namespace Facetron {

namespace {

constexpr int kDirections = 20;

}  // namespace

PointInBodyLocation Body::contains(const Point3d& p, Entity*& entity) const {
    entity = nullptr;
    // A negated body stands for the complement: far from its faces lies its inside.
    const PointInBodyLocation far = isNegated() ? eInside : eOutside;
    const Interval3d& box = interval();
    for (int k = 0; k < 3; ++k) {
        if (p[k] < box.lower[k] || p[k] > box.upper[k]) {
            return far;
        }
    }
    for (int attempt = 0; attempt < kDirections; ++attempt) {
        const Vector3d dir = Vector3d::random();
        const Interval3d clip = box * Line3d(p, dir);
        double nearest = kMaxReal;
        const Face* hit = nullptr;
        bool clear = true;
        for (Face* f = faceList(); f != nullptr && clear; f = f->next()) {
            // A face without area bounds nothing; its edges belong to its neighbours too.
            if (!f->plane().isValid()) {
                continue;
            }
            const RayFaceHit met = rayFaceTest(p, dir, f, clip, gEpsAbs, nearest, false);
            if (met.undecided) {
                clear = false;
                break;
            }
            switch (met.kind) {
                case eRayMisses:
                    break;
                case eRayStartsOnVertex:
                    entity = met.entity;
                    return eOnVertex;
                case eRayStartsOnEdge:
                    entity = met.entity;
                    return eOnEdge;
                case eRayStartsOnFace:
                    entity = met.entity;
                    return eOnFace;
                case eRayHitsFace:
                    nearest = met.distance;
                    hit = f;
                    break;
                default:
                    // Through an edge or a vertex the side is unclear: another direction.
                    clear = false;
                    break;
            }
        }
        if (!clear) {
            continue;
        }
        if (hit == nullptr) {
            return far;
        }
        // The ray leaves the solid through the nearest face when it runs along its normal.
        return hit->plane().normal % dir > 0.0 ? eInside : eOutside;
    }
    return far;
}

PointInBodyLocation Body::contains(const Point3d& p) const {
    Entity* entity;
    return contains(p, entity);
}

}  // namespace Facetron
