/*
 * Builds a solid by turning a profile polygon about the line through its first and last points.
 * The inputs are checked first, and the axis is derived by projecting into the profile plane. The
 * profile is then expanded, and every interior point must lie strictly on one side of the axis.
 * Each segment gets a swept surface, shared per arc record. Rings of turned vertices are joined
 * into side faces, and caps are added for a partial turn. EdgePairing partners all the edges, and
 * the faces are turned over if the volume comes out negative.
 */
#include <cmath>
#include <unordered_map>
#include <vector>

#include "modeler/construction/ConeSurface.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/EdgePairing.h"
#include "modeler/construction/SphereSurface.h"
#include "modeler/construction/SweepProfile.h"
#include "modeler/construction/TorusSurface.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// The surface a profile segment sweeps out about the axis: a sphere or torus for an arc, a
// cylinder or cone for a straight segment, none for a segment across the axis (a flat ring).
Surface* sweptSurface(const PolygonVertexData* r, const Point3d& a, const Point3d& b,
                      const Line3d& axis, int approx, Body* body) {
    // For an arc whose centre lies on the axis, the segment sweeps a sphere. Otherwise it sweeps a
    // torus whose major radius is the distance from the centre to the axis and whose minor radius
    // is the arc's radius.
    if (r != nullptr) {
        const Point3d& centre = r->circle.center();
        const double distance = axis.dist(centre);
        if (distance <= gEpsAbs) {
            return new SphereSurface(centre, std::fabs(r->circle.radius), approx, body);
        }
        return new TorusSurface(Line3d(axis.project(centre), axis.direction), distance,
                                std::fabs(r->circle.radius), approx, r->approx, body);
    }
    const Point3d qa = axis.project(a);
    const Point3d qb = axis.project(b);
    // When both ends project to the same axis point, the segment runs across the axis and sweeps a
    // flat ring, which gets no surface.
    if (qa.dist(qb) <= gEpsAbs) {
        return nullptr;
    }
    const double ra = a.dist(qa);
    const double rb = b.dist(qb);
    // Ends at equal distance from the axis give a cylinder; otherwise they give a cone with one
    // radius at each end, ordered from qa to qb.
    if (std::fabs(ra - rb) < gEpsAbs) {
        return new CylinderSurface(Line3d(qa, qb), ra, approx, body);
    }
    return new ConeSurface(Line3d(qa, qb), ra, rb, approx, body);
}

}  // namespace

Body Body::endpointRevolution(const Point3d* points, PolygonVertexData** data, int n,
                              const Vector3d& normal, double angle, int approx) {
    // Any angle within 1e-10 of a full turn becomes exactly 2π; the last ring then wraps onto the
    // first, and no caps are made.
    const bool fullTurn = angle >= kTwoPi - 1e-10;
    if (fullTurn) {
        angle = kTwoPi;
    }
    if (approx < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    if (angle <= 1e-10) {
        throw eAngleMustNotBeZero;
    }
    // The step count is proportional to the angle; for example, π with approx 16 gives 8 steps. A
    // count of 0 is raised to 1, so even a small angle gets one step.
    long steps = std::lround(angle * approx / kTwoPi);
    if (steps < 2) {
        steps = 1;
    }
    // The points are checked before the axis through the first and last is read from them.
    if (points == nullptr) {
        throw eProfilePolygonPointerIsNull;
    }
    if (n <= 0) {
        throw eProfilePolygomNustContainAtLeastOnePoint;
    }
    // Coincident first and last points leave no direction for the axis.
    if ((points[n - 1] - points[0]).lengthSqrd() <= gEpsNorSqrd) {
        throw eBadAxis;
    }
    if (data != nullptr && data[0] != nullptr && data[0]->isFillet()) {
        throw eFirstAndLastVertexInEndpointRevolutionMustNotBeFilleted;
    }
    // The record of the last vertex would describe the closing segment, which is the axis itself,
    // so neither a fillet nor an arc is accepted there.
    if (data != nullptr && data[n - 1] != nullptr) {
        throw data[n - 1]->isFillet()
            ? eFirstAndLastVertexInEndpointRevolutionMustNotBeFilleted
            : eArcBetweenLastAndFirstVertexNotAllowedForEndpointRevolution;
    }
    const Plane plane = SweepProfile::profilePlane(points, n, normal);
    Vector3d direction = points[n - 1] - points[0];
    // The component of the direction along the plane normal is removed, so the axis lies in the
    // profile plane.
    direction = direction - plane.normal * (plane.normal % direction);
    if (direction.lengthSqrd() <= gEpsNorSqrd) {
        throw eAxisOfRevolutionMustLieInPolygonPlane;
    }
    // The first point is projected onto the profile plane, and the axis runs through that
    // projection.
    const Point3d origin = points[0] - plane.normal * plane.dist(points[0]);
    const Line3d axis(origin, direction.normalize());

    SweepProfile profile;
    profile.expand(points, data, n, plane);
    const int count = profile.count;
    // Every point between the two on the axis lies off it and on one side.
    const Vector3d side = plane.normal * axis.direction;
    double sign = 0.0;
    for (int k = 1; k + 1 < count; ++k) {
        const Vector3d off = profile.points[k] - origin;
        const double y = off % side;
        // y is each point's offset from the axis along side. It must be non-zero, and every point
        // must have the same sign, so the profile meets the axis only at its two ends.
        if (std::fabs(y) <= gEpsAbs || y * sign < 0.0) {
            throw eAxisOfRevolutionIntersectsPolygon;
        }
        sign = y;
    }
    // At least one point must lie off the axis, or the turn encloses no volume.
    if (count < 3) {
        throw eAxisOfRevolutionIntersectsPolygon;
    }

    Body body;
    std::vector<Surface*> surfaces(count - 1, nullptr);
    // Keyed by record, so all the segments that one arc was expanded into share a single surface;
    // the surface is also stored on the record.
    std::unordered_map<const PolygonVertexData*, Surface*> surfaceOf;
    for (int k = 0; k + 1 < count; ++k) {
        const PolygonVertexData* const r = profile.data[k];
        if (r != nullptr) {
            auto found = surfaceOf.find(r);
            if (found == surfaceOf.end()) {
                profile.data[k]->surface =
                    sweptSurface(r, profile.points[k], profile.points[k + 1], axis, approx, &body);
                found = surfaceOf.emplace(r, r->surface).first;
            }
            surfaces[k] = found->second;
        } else {
            surfaces[k] = sweptSurface(nullptr, profile.points[k], profile.points[k + 1], axis,
                                       approx, &body);
        }
    }

    // rings[s][k]: profile point k turned by s steps; the axis points are shared by all.
    const int ringCount = fullTurn ? static_cast<int>(steps) : static_cast<int>(steps) + 1;
    // For a full turn there are steps rings, and the modulo below closes the last ring onto ring
    // 0. For a partial turn there is an extra ring at the final angle.
    std::vector<std::vector<Vertex*>> rings(ringCount, std::vector<Vertex*>(count));
    // The two axis points do not move under the turn, so one vertex each is shared by every ring.
    Vertex* const first = new Vertex(profile.points[0], &body);
    Vertex* const last = new Vertex(profile.points[count - 1], &body);
    for (int s = 0; s < ringCount; ++s) {
        const Transf3d turn = Transf3d::rotation(axis, angle * s / steps);
        rings[s][0] = first;
        rings[s][count - 1] = last;
        for (int k = 1; k + 1 < count; ++k) {
            rings[s][k] = new Vertex(turn * profile.points[k], &body);
        }
    }
    EdgePairing pairing;
    for (int s = 0; s < steps; ++s) {
        const std::vector<Vertex*>& here = rings[s];
        const std::vector<Vertex*>& next = rings[(s + 1) % ringCount];
        for (int k = 0; k + 1 < count; ++k) {
            // Corners run here[k], here[k+1], next[k+1], next[k]. The first segment drops next[0]
            // and the last drops next[count-1], because those are the shared axis vertices. With
            // count = 3, both faces are triangles.
            Vertex* corners[4];
            int c = 0;
            corners[c++] = here[k];
            corners[c++] = here[k + 1];
            if (k + 2 < count) {
                corners[c++] = next[k + 1];
            }
            if (k > 0) {
                corners[c++] = next[k];
            }
            // The surface is null for a flat ring segment.
            Face* const f = new Face(corners, nullptr, nullptr, c, 0, false, &body, nullptr);
            f->setSurface(surfaces[k]);
            pairing.addFace(f);
        }
    }
    // The two caps are the first and last rings taken as whole polygons; their edges partner the
    // free edges that the side faces leave along those rings.
    if (!fullTurn) {
        pairing.addFace(
            new Face(rings[0].data(), nullptr, nullptr, count, 1, false, &body, nullptr));
        pairing.addFace(new Face(rings[ringCount - 1].data(), nullptr, nullptr, count, 0, false,
                                 &body, nullptr));
    }
    // A negative signed volume means the faces are wound inside out, and turning them over makes
    // the volume positive.
    if (sixfoldVolume(body) < 0.0) {
        turnFacesOver(body);
    }
    body.setAEFAndBEFFlags();
    return body;
}

}  // namespace Facetron
