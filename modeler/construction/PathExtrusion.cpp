// Notation: P[k] the expanded path points, C[k] the profile copy placed at P[k], N[k] the
// normal of the plane it lies in (the mitre), D[k] the direction it is carried in, F[k] the
// carried fixed point, L[k] the path length travelled to P[k], M[k] the transform that made
// C[k] from C[k-1].
#include <cmath>
#include <memory>
#include <vector>

#include "modeler/construction/ExpandAugmentedPolygon.h"
#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/SkinProfile.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

void moveVertices(Body& b, const Transf3d& t) {
    for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        v->setPoint(t * v->point());
    }
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        f->modified();
    }
    b.modified();
}

// The unit tangent at p of the arc of record r, pointing the way the chord runs.
Vector3d tangent(const PolygonVertexData* r, const Point3d& p, const Vector3d& chord) {
    if (r == nullptr) {
        return chord.normalize();
    }
    Vector3d t = (r->circle.normal() * (p - r->circle.center())).normalize();
    if (t % chord < 0.0) {
        t = -t;
    }
    return t;
}

}  // namespace

Body Body::extrusionAlongPath(const Body& startProfile, const Body& endProfile, const Point3d* path,
                              PolygonVertexData** pathData, int pathCount, bool closed,
                              bool checkSelfIntersection, const Point3d& fixedPoint, double scale,
                              double twistAngle, const MorphingMap& map) {
    if (path == nullptr) {
        throw ePathPolygonPointerIsNull;
    }
    checkProfile(startProfile);
    const Plane startPlane = startProfile.faceList()->plane();
    if (std::fabs(startPlane.dist(path[0])) > gEpsAbs) {
        throw eFirstPathPointMustLieInStartProfilePlane;
    }
    if (!endProfile.isNull()) {
        // Morphing into an end profile is not built yet.
        throw eNotYetImplemented;
    }
    if (!map.isIdentity()) {
        throw eMorphingMapRequiresEndProfile;
    }
    if (closed) {
        if (scale != 1.0) {
            throw eScaleFactorNotAllowedWhenPathIsClosed;
        }
        if (std::fabs(std::remainder(twistAngle, kTwoPi)) > 1e-10) {
            throw eTwistAngleNotAllowedWhenPathIsClosed;
        }
    }
    if ((scale != 1.0 || twistAngle != 0.0) && std::fabs(startPlane.dist(fixedPoint)) > gEpsAbs) {
        throw eFixedPointMustLieInStartProfilePlane;
    }
    if (scale <= 1e-10) {
        throw eScaleFactorMustBePositive;
    }

    // An open path returning to its start has no direction at its last point.
    if (!closed && pathCount >= 2 && path[0].distSqrd(path[pathCount - 1]) <= 1e-20) {
        throw eBadPath;
    }
    Point3d* expanded = nullptr;
    PolygonVertexData** arcs = nullptr;
    int m = 0;
    Plane unused;
    expandAugmentedPolygonToSimplePolygon(path, pathData, pathCount, Vector3d::kNull, expanded,
                                          arcs, m, unused);
    const std::unique_ptr<Point3d[]> p(expanded);
    const std::unique_ptr<PolygonVertexData*[]> arc(arcs);
    if (m < 2 || (closed && m < 3)) {
        throw eBadPath;
    }
    double total = 0.0;
    for (int k = 0; k + 1 < m; ++k) {
        total += p[k].dist(p[k + 1]);
    }
    if (closed) {
        total += p[m - 1].dist(p[0]);
    }

    std::vector<Body> copies;
    copies.reserve(m);
    copies.push_back(startProfile.copy());
    const Vector3d first = (p[1] - p[0]).normalize();
    const Vector3d n0 = copies[0].faceList()->plane().normal;
    if (std::fabs(n0 % first) <= 1e-10) {
        throw eStartProfileIsParallelWithFirstPathSegment;
    }
    if (n0 % first < 0.0) {
        copies[0].faceList()->negate();
    }
    std::vector<Vector3d> nk(m), dk(m);
    std::vector<Point3d> fk(m);
    std::vector<double> lk(m, 0.0);
    nk[0] = dk[0] = copies[0].faceList()->plane().normal;
    fk[0] = fixedPoint;
    for (int k = 1; k < m; ++k) {
        const Point3d& next = k + 1 < m ? p[k + 1] : p[0];
        const Vector3d in = tangent(arc[k - 1], p[k], p[k] - p[k - 1]);
        const bool interior = closed || k < m - 1;
        if (interior) {
            const Vector3d out = tangent(arc[k], p[k], next - p[k]);
            nk[k] = ((in + out) * 0.5);
            dk[k] = arc[k - 1] != nullptr && arc[k - 1] == arc[k] ? nk[k] : out;
        } else {
            nk[k] = dk[k] = in;
        }
        if ((p[k] - p[k - 1]).lengthSqrd() <= 1e-20 || (next - p[k]).lengthSqrd() <= 1e-20 ||
            nk[k].lengthSqrd() <= 1e-20 || dk[k].lengthSqrd() <= 1e-20 || nk[k].isPerpend(dk[k])) {
            throw eBadPath;
        }
        const Transf3d t1 = nk[k - 1].isParallel(dk[k - 1])
                                ? Transf3d()
                                : Transf3d::projectOn(Plane(p[k - 1], dk[k - 1]), Vector3d::kNull);
        const Transf3d t2 = Transf3d::align(p[k - 1], dk[k - 1], p[k], dk[k]);
        const Transf3d t3 =
            nk[k].isParallel(dk[k]) ? Transf3d() : Transf3d::projectOn(Plane(p[k], nk[k]), dk[k]);
        const Transf3d mk = t3 * t2 * t1;
        copies.push_back(copies[k - 1].copy());
        moveVertices(copies[k], mk);
        fk[k] = mk * fk[k - 1];
        lk[k] = lk[k - 1] + p[k].dist(p[k - 1]);
    }
    if (scale != 1.0 || twistAngle != 0.0) {
        for (int k = 1; k < m; ++k) {
            const double z = lk[k] / total;
            if (scale != 1.0) {
                moveVertices(copies[k], Transf3d::scaling(fk[k], 1.0 + z * (scale - 1.0)));
            }
            if (twistAngle != 0.0) {
                moveVertices(copies[k], Transf3d::rotation(Line3d(fk[k], nk[k]), z * twistAngle));
            }
        }
    }
    // Copies out of order along the path would make the skin pass through itself.
    for (int k = closed ? 0 : 1; k < m; ++k) {
        const Body& before = copies[k == 0 ? m - 1 : k - 1];
        if (!profilesOrdered(before, copies[k]) && checkSelfIntersection) {
            throw eExtrusionBodyLooksSelfIntersecting;
        }
    }
    std::vector<Body*> profiles(m);
    for (int k = 0; k < m; ++k) {
        profiles[k] = &copies[k];
    }
    Body body = skin(profiles.data(), m, closed, true, nullptr);
    body.setAEFAndBEFFlags();
    return body;
}

}  // namespace Facetron
