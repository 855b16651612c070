/*
 * Builds a pyramid, or a cone-like body when the profile has arcs, from an augmented profile
 * polygon and an apex off its plane. The profile is expanded into m points, with one record
 * pointer per segment. Each distinct arc record gets one curve and one surface, which every facet
 * it produced shares. A base face and m triangular side faces are added to an EdgePairing, and the
 * body is turned over when the apex lies on the base's positive side.
 */
#include <cmath>
#include <unordered_map>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ConeSurface.h"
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

Body Body::pyramid(const Point3d* points, PolygonVertexData** data, int n, const Vector3d& normal,
                   const Point3d& apex) {
    if (points == nullptr) {
        throw eProfilePolygonPointerIsNull;
    }
    if (n <= 0) {
        throw eProfilePolygomNustContainAtLeastOnePoint;
    }
    const Plane plane = SweepProfile::profilePlane(points, n, normal);
    // An apex within gEpsAbs of the profile plane would give flat, zero-height sides.
    if (std::fabs(plane.dist(apex)) <= gEpsAbs) {
        throw eApexMustNotLieInPolygon;
    }
    SweepProfile profile;
    profile.expand(points, data, n, plane);
    const int m = profile.count;

    Body body;
    std::vector<Surface*> surfaces(m, nullptr);
    std::vector<Curve*> curves(m, nullptr);
    // Keyed by record pointer: the segments expanded from one arc share one record, so emplace's
    // second is true only on its first segment, and curve and surface are made once and reused.
    std::unordered_map<const PolygonVertexData*, bool> made;
    for (int k = 0; k < m; ++k) {
        PolygonVertexData* const r = profile.data[k];
        // A straight segment has no record, so its surface and curve entries stay nullptr.
        if (r == nullptr) {
            continue;
        }
        if (made.emplace(r, true).second) {
            // Only an apex straight above the arc's centre makes its facets part of a cone.
            const Vector3d up = apex - r->circle.center();
            if (up.isParallel(plane.normal)) {
                // The absolute value is needed because a kArcByRadius radius may be negative; the
                // cone narrows to radius 0 at the apex.
                r->surface = new ConeSurface(Line3d(r->circle.center(), up),
                                             std::fabs(r->circle.radius), 0.0, r->approx, &body);
            } else {
                r->surface = new UnspecifiedSurface(&body);
            }
            r->curve = new CircleCurve(r->circle, r->approx, &body);
        }
        surfaces[k] = r->surface;
        curves[k] = r->curve;
    }

    std::vector<Vertex*> ring(m);
    for (int k = 0; k < m; ++k) {
        ring[k] = new Vertex(profile.points[k], &body);
    }
    Vertex* const top = new Vertex(apex, &body);
    EdgePairing pairing;
    Face* const base = new Face(ring.data(), curves.data(), nullptr, m, 0, false, &body, nullptr);
    pairing.addFace(base);
    for (int k = 0; k < m; ++k) {
        // The side lists ring[k+1] before ring[k], so its first edge runs opposite to the base's
        // edge k and carries that segment's curve.
        Vertex* corners[3] = {ring[(k + 1) % m], ring[k], top};
        Curve* sideCurves[3] = {curves[k], nullptr, nullptr};
        Face* const side = new Face(corners, sideCurves, nullptr, 3, 0, false, &body, nullptr);
        side->setSurface(surfaces[k]);
        side->setFlagOn(kFaceConvexFlag);
        pairing.addFace(side);
    }
    // Faces are built in the base's orientation; flipping them all leaves the apex on the base
    // plane's negative side.
    if (base->plane().dist(apex) > 0.0) {
        turnFacesOver(body);
    }
    // Set only after every face exists.
    body.setAEFAndBEFFlags();
    return body;
}

}  // namespace Facetron
