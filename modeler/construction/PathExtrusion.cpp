// Notation: P[k] the expanded path points, C[k] the profile copy placed at P[k], N[k] the
// normal of the plane it lies in (the mitre), D[k] the direction it is carried in, F[k] the
// carried fixed point, L[k] the path length travelled to P[k], M[k] the transform that made
// C[k] from C[k-1], B[k] the transform that carries a shape at P[k] back to P[k-1], R[k] the
// projection of C[k] onto its right section (the plane through P[k] normal to D[k]), G[k] the
// rigid motion that takes the start profile's right section to R[k] C[k].
#include <cmath>
#include <memory>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ConeSurface.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/ExpandAugmentedPolygon.h"
#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/Skin.h"
#include "modeler/construction/SkinProfile.h"
#include "modeler/construction/SphereSurface.h"
#include "modeler/construction/TorusSurface.h"
#include "modeler/geometry/Darray.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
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

// The edges of a profile's loop from its head.
std::vector<Edge*> loopEdges(const Body& profile) {
    std::vector<Edge*> edges;
    Edge* const head = profile.faceList()->edgeLoop();
    Edge* e = head;
    do {
        edges.push_back(e);
        e = e->next();
    } while (e != head);
    return edges;
}

// The parallel projection along dir onto the plane through p with normal n, or the identity
// when they are parallel (the plane already is the right section).
Transf3d slant(const Point3d& p, const Vector3d& n, const Vector3d& dir) {
    return n.isParallel(dir) ? Transf3d() : Transf3d::projectOn(Plane(p, n), dir);
}

// The orthogonal projection onto the plane through p normal to d, or the identity when n is
// parallel to d (nothing to project).
Transf3d rightSection(const Point3d& p, const Vector3d& n, const Vector3d& d) {
    return n.isParallel(d) ? Transf3d() : Transf3d::projectOn(Plane(p, d), Vector3d::kNull);
}

struct PathRecord {
    Point3d p;
    // The arc of the path segment that starts here, null when straight.
    PolygonVertexData* arc = nullptr;
    Vector3d n, d;
    Point3d fixed;
    double length = 0.0;
    Transf3d back;
    Transf3d rigid;
};

// The surface swept by a circle curve (circle c, of approx facets) along band k of a pure sweep.
Surface* sweptByCircle(const Circle3d& c, int approx, const PathRecord& r, const Point3d& next,
                       Body* body) {
    if (r.arc != nullptr) {
        const Line3d axis = r.arc->circle.axis;
        if (!r.d.isPerpend(axis.direction)) {
            return new UnspecifiedSurface(body);
        }
        const Point3d centre = c.center();
        const double major = axis.dist(centre);
        const double minor = std::fabs(c.radius);
        if (major <= gEpsAbs) {
            // A circle centred on the path's axis sweeps a sphere.
            return new SphereSurface(centre, minor, r.arc->approx, body);
        }
        return new TorusSurface(Line3d(axis.project(centre), axis.direction), major, minor,
                                r.arc->approx, approx, body);
    }
    const Vector3d chord = next - r.p;
    if (r.d.isParallel(chord)) {
        return new CylinderSurface(Line3d(c.center(), chord), std::fabs(c.radius), approx, body);
    }
    if (r.d.isPerpend(chord)) {
        return nullptr;
    }
    return new UnspecifiedSurface(body);
}

// The surface swept by the straight profile edge from a to b along the path arc of band r.
Surface* sweptBySegment(const Point3d& a, const Point3d& b, const PathRecord& r, Body* body) {
    const Line3d axis = r.arc->circle.axis;
    if (!r.d.isPerpend(axis.direction) || (b - a).isPerpend(axis.direction)) {
        return nullptr;
    }
    const Point3d qa = axis.project(a);
    const Point3d qb = axis.project(b);
    const double ra = a.dist(qa);
    const double rb = b.dist(qb);
    if (qa.distSqrd(qb) <= gEpsAbsSqrd) {
        return nullptr;
    }
    if (std::fabs(rb - ra) < gEpsAbs) {
        return new CylinderSurface(Line3d(qa, qb - qa), ra, r.arc->approx, body);
    }
    return new ConeSurface(Line3d(qa, qb - qa), ra, rb, r.arc->approx, body);
}

void planeDirectionChecks(const Vector3d& normal, const Vector3d& segment, ErrorCode parallel,
                          ErrorCode opposite) {
    const double c = normal.normalize() % segment.normalize();
    if (std::fabs(c) <= 1e-10) {
        throw parallel;
    }
    if (c < 0.0) {
        throw opposite;
    }
}

}  // namespace

Body Body::extrusionAlongPath(const Body& startProfile, const Body& endProfile, const Point3d* path,
                              PolygonVertexData** pathData, int pathCount, bool closed,
                              bool checkSelfIntersection, const Point3d& fixedPoint, double scale,
                              double twistAngle, const MorphingMap& map) {
    // Stage 1: checks.
    if (path == nullptr) {
        throw ePathPolygonPointerIsNull;
    }
    checkProfile(startProfile);
    const Plane startPlane = startProfile.faceList()->plane();
    if (pathCount > 0 && std::fabs(startPlane.dist(path[0])) > gEpsAbs) {
        throw eFirstPathPointMustLieInStartProfilePlane;
    }
    const bool hasEnd = !endProfile.isNull();
    const int startCount = startProfile.faceList()->edgeCount();
    if (hasEnd) {
        checkProfile(endProfile);
        if (pathCount > 0 &&
            std::fabs(endProfile.faceList()->plane().dist(path[pathCount - 1])) > gEpsAbs) {
            throw eLastPathPointMustLieInEndProfilePlane;
        }
        checkMorphingMap(map, startCount, endProfile.faceList()->edgeCount());
    } else if (!map.isIdentity()) {
        throw eMorphingMapRequiresEndProfile;
    }
    if (closed) {
        if (hasEnd) {
            throw eEndProfileNotAllowedWhenPathIsClosed;
        }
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

    // Stage 2: the expanded path. An open path returning to its start has no direction at its
    // last point.
    if (!closed && pathCount >= 2 && path[0].distSqrd(path[pathCount - 1]) <= 1e-20) {
        throw eBadPath;
    }
    Point3d* expanded = nullptr;
    PolygonVertexData** arcs = nullptr;
    int m = 0;
    Plane unused;
    expandAugmentedPolygonToSimplePolygon(path, pathData, pathCount, Vector3d::kNull, expanded,
                                          arcs, m, unused);
    const std::unique_ptr<Point3d[]> pts(expanded);
    const std::unique_ptr<PolygonVertexData*[]> arcOf(arcs);
    if (m < 2 || (closed && m < 3)) {
        throw eBadPath;
    }
    // A closed path whose closing segment is an arc comes back from the expansion starting
    // after the given first point; the profile stands at that point, so the walk starts there.
    int shift = 0;
    if (closed) {
        for (int k = 0; k < m; ++k) {
            if (pts[k].distSqrd(path[0]) <= gEpsAbsSqrd) {
                shift = k;
                break;
            }
        }
    }
    std::vector<PathRecord> rec(m);
    for (int k = 0; k < m; ++k) {
        rec[k].p = pts[(k + shift) % m];
        rec[k].arc = arcOf[(k + shift) % m];
    }
    double total = 0.0;
    for (int k = 0; k + 1 < m; ++k) {
        total += rec[k].p.dist(rec[k + 1].p);
    }
    if (closed) {
        total += rec[m - 1].p.dist(rec[0].p);
    }

    // Stage 3: the profiles against the path.
    const bool morphing = hasEnd || !map.isNull();
    if (morphing) {
        planeDirectionChecks(startPlane.normal, rec[1].p - rec[0].p,
                             eStartProfileIsParallelWithFirstPathSegment,
                             eStartProfileNormalHasOppositeDirectionThanFirstPathSegment);
        if (hasEnd) {
            planeDirectionChecks(endProfile.faceList()->plane().normal, rec[m - 1].p - rec[m - 2].p,
                                 eEndProfileIsParallelWithLastPathSegment,
                                 eEndProfileNormalHasOppositeDirectionThanLastPathSegment);
        }
    }

    // Stage 4: a morph over more than one segment goes through copies of a middle profile.
    const bool split = !map.isNull() && !closed && m > 2;
    Body middle;
    MorphingMap mapMiddle, map1, map2;
    if (split) {
        splitMorphingMap(startProfile, endProfile, map, middle, mapMiddle, map1, map2);
    }

    // Stage 5: the start copy, facing along the path.
    std::vector<Body> copies;
    copies.reserve(m);
    copies.push_back(startProfile.copy());
    {
        const Vector3d d = (rec[1].p - rec[0].p).normalize();
        const Vector3d n = copies[0].faceList()->plane().normal;
        if (std::fabs(n % d) <= 1e-10) {
            throw eStartProfileIsParallelWithFirstPathSegment;
        }
        if (n % d < 0.0) {
            copies[0].faceList()->negate();
        }
    }
    // The profile edges (and their curves) of the start copy, in loop order: the sweep's
    // surfaces follow them.
    const std::vector<Edge*> startEdges = loopEdges(copies[0]);

    // Stages 6 and 7: the records and the copies.
    rec[0].n = rec[0].d = copies[0].faceList()->plane().normal;
    rec[0].fixed = fixedPoint;
    for (int k = 1; k < m; ++k) {
        PathRecord& r = rec[k];
        const PathRecord& q = rec[k - 1];
        const Point3d& next = k + 1 < m ? rec[k + 1].p : rec[0].p;
        const Vector3d in = tangent(q.arc, r.p, r.p - q.p);
        if (closed || k < m - 1) {
            const Vector3d out = tangent(r.arc, r.p, next - r.p);
            r.n = (in + out) * 0.5;
            r.d = q.arc != nullptr && q.arc == r.arc ? r.n : out;
        } else {
            r.n = r.d = in;
        }
        if ((r.p - q.p).lengthSqrd() <= 1e-20 || (next - r.p).lengthSqrd() <= 1e-20 ||
            q.n.lengthSqrd() <= 1e-20 || q.d.lengthSqrd() <= 1e-20 || q.n.isPerpend(q.d) ||
            r.n.lengthSqrd() <= 1e-20 || r.d.lengthSqrd() <= 1e-20 || r.n.isPerpend(r.d)) {
            throw eBadPath;
        }
        const Transf3d t1 = rightSection(q.p, q.n, q.d);
        const Transf3d t2 = Transf3d::align(q.p, q.d, r.p, r.d);
        const Transf3d t3 = slant(r.p, r.n, r.d);
        const Transf3d mk = t3 * t2 * t1;
        copies.push_back(k == 1 && split ? middle.copy() : copies[k - 1].copy());
        if (k == 1 && split && copies[0].faceList()->plane().normal % startPlane.normal < 0.0) {
            copies[1].faceList()->negate();
        }
        moveVertices(copies[k], mk);
        r.fixed = mk * q.fixed;
        r.length = q.length + r.p.dist(q.p);
        r.rigid = t2 * q.rigid;
        r.back = slant(q.p, q.n, q.d) * t2.invert(true) * rightSection(r.p, r.n, r.d);
    }

    // Stage 8: the morph into the end profile, spread over the copies by path length.
    if (hasEnd) {
        PathRecord& last = rec[m - 1];
        Vector3d ne = endProfile.faceList()->plane().normal;
        const Vector3d lastNormal = copies[m - 1].faceList()->plane().normal;
        const double alpha = ne.angle(lastNormal);
        const Transf3d e = Transf3d::align(last.p, ne, last.p, lastNormal);
        copies[m - 1] = endProfile.copy();
        last.fixed = e.invert(true) * last.fixed;
        Body g = endProfile.copy();
        moveVertices(g, e);
        ne = e * ne;
        Darray index;
        if (split) {
            makeIndexToEdgeMap(middle.faceList()->edgeCount(), g, map2, index);
        } else {
            makeIndexToEdgeMap(g.faceList()->edgeCount(), g, MorphingMap::kNull, index);
        }
        for (int k = m - 2; k >= 1; --k) {
            moveVertices(g, rec[k + 1].back);
            ne = (rec[k + 1].back * ne).normalize();
            const double z = rec[k].length / total;
            const Vector3d nk = copies[k].faceList()->plane().normal;
            const std::vector<Edge*> edges = loopEdges(copies[k]);
            for (int i = 0; i < static_cast<int>(edges.size()) && i < index.length(); ++i) {
                Vertex* const v = edges[i]->vertex();
                const Point3d q = static_cast<Edge*>(index[i])->vertex()->point();
                v->setPoint(v->point() + (q - v->point()) * z);
            }
            moveVertices(copies[k], Transf3d());
            const Vector3d a = nk * ne;
            if (a.lengthSqrd() > 1e-20) {
                const Transf3d turn =
                    Transf3d::rotation(Line3d(rec[k].p, a.normalize()), z * alpha);
                moveVertices(copies[k], turn);
                rec[k].fixed = turn * rec[k].fixed;
            }
        }
    }

    // Stage 9: scale and twist about the carried fixed point.
    const bool pure = !hasEnd && scale == 1.0 && twistAngle == 0.0;
    if (scale != 1.0 || twistAngle != 0.0) {
        for (int k = 1; k < m; ++k) {
            const double z = rec[k].length / total;
            if (scale != 1.0) {
                moveVertices(copies[k], Transf3d::scaling(rec[k].fixed, 1.0 + z * (scale - 1.0)));
            }
            if (twistAngle != 0.0) {
                moveVertices(copies[k],
                             Transf3d::rotation(Line3d(rec[k].fixed, rec[k].n), z * twistAngle));
            }
        }
    }

    // Stage 10: the map of each pair of consecutive copies.
    std::vector<const MorphingMap*> maps(m, &MorphingMap::kNull);
    if (!map.isNull()) {
        for (int k = 0; k < m; ++k) {
            maps[k] = &map;
        }
        if (split) {
            maps[0] = &map1;
            for (int k = 1; k + 2 < m; ++k) {
                maps[k] = &mapMiddle;
            }
            maps[m - 2] = &map2;
        }
    }

    // Stage 11: copies out of order would make the skin pass through itself. A copy inside a
    // path arc that falls behind its neighbour (a profile reaching beyond the arc's centre) is
    // dropped; any other disorder is an error when asked for.
    {
        const auto insideArc = [&](int i) {
            return i != 0 && rec[i - 1].arc != nullptr && rec[i - 1].arc == rec[i].arc;
        };
        int i = closed ? -1 : 0;
        for (;;) {
            const int n = static_cast<int>(copies.size());
            if (i >= n - 1) {
                break;
            }
            const int a = i < 0 ? n - 1 : i;
            const int b = i + 1;
            if (profilesOrdered(copies[a], copies[b])) {
                ++i;
                continue;
            }
            const bool ia = insideArc(a);
            const bool ib = insideArc(b);
            if (ia != ib) {
                if (n < 4) {
                    throw eExtrusionBodyLooksSelfIntersecting;
                }
                const int drop = ia ? a : b;
                copies.erase(copies.begin() + drop);
                rec.erase(rec.begin() + drop);
                maps.erase(maps.begin() + drop);
                if (drop == a && i >= 0) {
                    --i;
                }
                continue;
            }
            if (checkSelfIntersection) {
                throw eExtrusionBodyLooksSelfIntersecting;
            }
            ++i;
        }
    }

    // Stage 12: the skin.
    const int count = static_cast<int>(copies.size());
    std::vector<Body*> profiles(count);
    std::vector<MorphingMap*> pairMaps(count);
    for (int k = 0; k < count; ++k) {
        profiles[k] = &copies[k];
        pairMaps[k] = const_cast<MorphingMap*>(maps[k]);
    }
    SkinSideFaces sides;
    Body body = skinProfiles(profiles.data(), count, closed, true, pairMaps.data(), nullptr,
                             nullptr, &sides);

    // Stage 13: the surfaces the profile's edges sweep out.
    if (map.isIdentity()) {
        const int edgeCount = static_cast<int>(startEdges.size());
        const int bands = closed ? count : count - 1;
        // The walk starts where a curve begins, so that an arc running over the loop head
        // still gets one surface.
        int first = 0;
        for (int j = 0; j < edgeCount; ++j) {
            const Curve* const c = startEdges[j]->curve();
            if (c == nullptr || c != startEdges[(j + edgeCount - 1) % edgeCount]->curve()) {
                first = j;
                break;
            }
        }
        std::vector<std::vector<Surface*>> surf(bands, std::vector<Surface*>(edgeCount, nullptr));
        for (int k = 0; k < bands; ++k) {
            const PathRecord& r = rec[k];
            const Point3d& next = rec[(k + 1) % count].p;
            const bool sameArc = k > 0 && r.arc != nullptr && rec[k - 1].arc == r.arc;
            for (int step = 0; step < edgeCount; ++step) {
                const int j = (step + first) % edgeCount;
                const int before = (j + edgeCount - 1) % edgeCount;
                Curve* const curve = startEdges[j]->curve();
                Surface* s = nullptr;
                if (sameArc) {
                    s = surf[k - 1][j];
                } else if (step > 0 && curve != nullptr && curve == startEdges[before]->curve()) {
                    s = surf[k][before];
                } else if (!pure) {
                    if (curve != nullptr || r.arc != nullptr) {
                        s = new UnspecifiedSurface(&body);
                    }
                } else if (curve != nullptr) {
                    if (curve->type() == Curve::kCircle) {
                        const CircleCurve* const cc = static_cast<const CircleCurve*>(curve);
                        Circle3d c = cc->circle();
                        c *= r.rigid;
                        s = sweptByCircle(c, cc->approx(), r, next, &body);
                    } else {
                        s = new UnspecifiedSurface(&body);
                    }
                } else if (r.arc != nullptr) {
                    const Point3d a = r.rigid * startEdges[j]->vertex()->point();
                    const Point3d b = r.rigid * startEdges[j]->next()->vertex()->point();
                    s = sweptBySegment(a, b, r, &body);
                }
                surf[k][j] = s;
                if (j >= static_cast<int>(sides[k].size())) {
                    continue;
                }
                for (Face* f : sides[k][j]) {
                    f->setSurface(s);
                }
            }
        }
    }

    // Stage 14.
    body.setAEFAndBEFFlags();
    return body;
}

}  // namespace Facetron
