/*
 * Classifies a point against the body. A bounding-box test answers any point outside the box with
 * the far-side result. Otherwise rays cast from the point over the body's faces decide between
 * inside, outside and the vertex, edge or face it lies on. The second overload drops that entity.
 */
#include "modeler/boolean/RayCastClassification.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/PointInBodyLocation.h"

namespace Facetron {

PointInBodyLocation Body::contains(const Point3d& p, Entity*& entity) const {
    // Stays null unless the point lies on the boundary.
    entity = nullptr;
    // A negated body stands for the complement: far from its faces lies its inside.
    const PointInBodyLocation far = isNegated() ? eInside : eOutside;
    const Interval3d& box = interval();
    for (int k = 0; k < 3; ++k) {
        // Being outside on any one axis already puts the point beyond every face.
        if (p[k] < box.lower[k] || p[k] > box.upper[k]) {
            return far;
        }
    }
    const RayCastAnswer answer = castRays(
        p, box, false, [] { return Vector3d::random(); },
        [&](auto&& visit) {
            for (Face* f = faceList(); f != nullptr; f = f->next()) {
                // A face without area bounds nothing; its edges belong to its neighbours too.
                if (f->plane().isValid() && !visit(f)) {
                    return;
                }
            }
        });
    switch (answer.kind) {
        case RayCastAnswer::kInside:
            return eInside;
        case RayCastAnswer::kOutside:
            return eOutside;
        case RayCastAnswer::kOnBoundary:
            entity = answer.entity;
            return answer.boundary == eRayStartsOnVertex ? eOnVertex
                   : answer.boundary == eRayStartsOnEdge ? eOnEdge
                                                         : eOnFace;
        // Without a hit or a decision, the answer is the same as for a point beyond the box.
        case RayCastAnswer::kNoFaceHit:
        case RayCastAnswer::kUndecided:
            break;
    }
    return far;
}

PointInBodyLocation Body::contains(const Point3d& p) const {
    Entity* entity;
    return contains(p, entity);
}

}  // namespace Facetron
