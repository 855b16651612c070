#ifndef FACETRON_BOOLEAN_RAYCASTCLASSIFICATION_H
#define FACETRON_BOOLEAN_RAYCASTCLASSIFICATION_H

#include "modeler/boolean/RayFaceIntersection.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/RayBodyIntersection.h"

namespace Facetron {

// Where a point lies relative to the faces of a closed shell, by rays.
struct RayCastAnswer {
    enum Kind {
        kNoFaceHit,   // the ray met no face: the point is on the far side of every face
        kInside,      // the nearest face hit is left along its normal
        kOutside,     // the nearest face hit is entered against its normal
        kOnBoundary,  // the point lies on a face, an edge or a vertex (boundary, entity)
        kUndecided,   // every direction tried ran through an edge or a vertex
    };
    Kind kind = kUndecided;
    // On the boundary: eRayStartsOnVertex, eRayStartsOnEdge or eRayStartsOnFace, and the edge
    // or face named by the face test.
    RayBodyIntersection boundary = eRayMisses;
    Entity* entity = nullptr;
};

constexpr int kRayCastDirections = 20;

// Casts rays from p in the directions nextDirection() hands out against the faces that
// walkFaces(visit) hands to visit, one by one, in a fixed order until visit returns false.
// A direction whose ray passes through an edge or a vertex, or whose face test gives up, is
// dropped for the next one; kRayCastDirections directions at most. The rays are clipped to
// box; booleanMode as for rayFaceTest.
template <class DirectionSource, class FaceWalk>
RayCastAnswer castRays(const Point3d& p, const Interval3d& box, bool booleanMode,
                       DirectionSource&& nextDirection, FaceWalk&& walkFaces) {
    RayCastAnswer answer;
    for (int attempt = 0; attempt < kRayCastDirections; ++attempt) {
        const Vector3d dir = nextDirection();
        const Interval3d clip = box * Line3d(p, dir);
        double nearest = kMaxReal;
        const Face* hit = nullptr;
        bool clear = true;
        bool onBoundary = false;
        walkFaces([&](Face* f) {
            const RayFaceHit met = rayFaceTest(p, dir, f, clip, gEpsAbs, nearest, booleanMode);
            if (met.undecided) {
                clear = false;
                return false;
            }
            switch (met.kind) {
                case eRayMisses:
                    return true;
                case eRayStartsOnVertex:
                case eRayStartsOnEdge:
                case eRayStartsOnFace:
                    onBoundary = true;
                    answer.boundary = met.kind;
                    answer.entity = met.entity;
                    return false;
                case eRayHitsFace:
                    nearest = met.distance;
                    hit = f;
                    return true;
                default:
                    // Through an edge or a vertex the side is unclear: another direction.
                    clear = false;
                    return false;
            }
        });
        if (onBoundary) {
            answer.kind = RayCastAnswer::kOnBoundary;
            return answer;
        }
        if (!clear) {
            continue;
        }
        if (hit == nullptr) {
            answer.kind = RayCastAnswer::kNoFaceHit;
            return answer;
        }
        // The ray leaves the solid through the nearest face when it runs along its normal.
        answer.kind =
            hit->plane().normal % dir > 0.0 ? RayCastAnswer::kInside : RayCastAnswer::kOutside;
        return answer;
    }
    answer.kind = RayCastAnswer::kUndecided;
    return answer;
}

}  // namespace Facetron

#endif
