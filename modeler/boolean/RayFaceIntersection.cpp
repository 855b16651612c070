#include "modeler/boolean/RayFaceIntersection.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "modeler/boolean/NewEdgeList.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/RayBodyIntersection.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

constexpr int kAttempts = 6;

// The edges whose crossings are counted. A face cut by the Boolean engine has pieces whose
// loops may not be spliced yet; the old loop and the new edges together still bound the
// original region, each interior new edge running once each way.
bool collectEdges(Face* face, bool booleanMode, std::vector<Edge*>& edges) {
    Edge* const head = face->edgeLoop();
    if (!booleanMode || firstNewEdge(face) == nullptr) {
        const int n = checkedLoopLength(head);
        if (n < 0) {
            return false;
        }
        Edge* e = head;
        for (int i = 0; i < n; ++i, e = e->next()) {
            edges.push_back(e);
        }
        return true;
    }
    std::unordered_set<Edge*> seen;
    auto walkFrom = [&](Edge* start) {
        for (Edge* e = start; e != nullptr && seen.insert(e).second; e = e->next()) {
            edges.push_back(e);
        }
    };
    walkFrom(head);
    for (Edge* e = firstNewEdge(face); e != nullptr; e = nextNewEdge(e)) {
        walkFrom(e);
    }
    return true;
}

// Where the ray meets the face's plane, when it does so nearer than `nearest` and within the
// face's box enlarged by eps.
struct PlanePoint {
    bool met = false;
    bool inPlane = false;  // the origin lies in the plane
    Point3d x;
    double dist = 0.0;
};

PlanePoint meetPlane(const Point3d& origin, const Vector3d& direction, const Face* face, double eps,
                     double nearest) {
    PlanePoint at;
    const Plane& plane = face->plane();
    const double s = plane.normal % origin + plane.d;
    at.inPlane = std::fabs(s) < gEpsAbs;
    at.x = origin;
    if (!at.inPlane) {
        const double nd = plane.normal % direction;
        if (std::fabs(nd) < 1e-10) {
            return at;
        }
        const double t = -s / nd;
        if (t < 0.0) {
            return at;
        }
        at.x = origin + direction * t;
        at.dist = at.x.dist(origin);
        if (at.dist >= nearest) {
            return at;
        }
    }
    const Interval3d& box = face->interval();
    for (int k = 0; k < 3; ++k) {
        if (at.x[k] < box.lower[k] - eps || at.x[k] > box.upper[k] + eps) {
            return at;
        }
    }
    at.met = true;
    return at;
}

// One attempt of the count, in the plane's axes i, j turned by the angle of cosine c and sine
// sn: undecided when the horizontal ray from the point passes within eps of a vertex.
RayFaceHit countCrossings(const std::vector<Edge*>& edges, Face* face, const PlanePoint& at, int i,
                          int j, double c, double sn, double eps) {
    RayFaceHit hit;
    auto turnU = [&](const Point3d& p) { return c * p[i] - sn * p[j]; };
    auto turnV = [&](const Point3d& p) { return sn * p[i] + c * p[j]; };
    const double xu = turnU(at.x), yv = turnV(at.x);
    int crossings = 0;
    for (Edge* e : edges) {
        const Point3d& pa = e->vertex()->point();
        const Point3d& pb = e->next()->vertex()->point();
        const double au = turnU(pa), av = turnV(pa);
        const double bu = turnU(pb), bv = turnV(pb);
        if (au < xu - eps && bu < xu - eps) {
            continue;
        }
        if (std::max(av, bv) < yv - eps || std::min(av, bv) > yv + eps) {
            continue;
        }
        const double du = bu - au, dv = bv - av;
        const double l1 = std::fabs(du) + std::fabs(dv);
        const double off = l1 > 0.0 ? ((yv - av) * du - (xu - au) * dv) / l1
                                    : std::fabs(xu - au) + std::fabs(yv - av);
        // On the edge's line and within its extent along u: a point on the line of a
        // (nearly) horizontal edge but beyond its end does not lie on the edge.
        if (std::fabs(off) < eps && xu >= std::min(au, bu) - eps && xu <= std::max(au, bu) + eps) {
            hit.distance = at.dist;
            if (std::fabs(au - xu) < eps && std::fabs(av - yv) < eps) {
                hit.entity = e;
                hit.kind = at.inPlane ? eRayStartsOnVertex : eRayHitsVertex;
            } else if (std::fabs(bu - xu) < eps && std::fabs(bv - yv) < eps) {
                hit.entity = e->next();
                hit.kind = at.inPlane ? eRayStartsOnVertex : eRayHitsVertex;
            } else {
                hit.entity = e;
                hit.kind = at.inPlane ? eRayStartsOnEdge : eRayHitsEdge;
            }
            return hit;
        }
        if (std::fabs(yv - av) < eps || std::fabs(yv - bv) < eps) {
            hit.undecided = true;
            return hit;
        }
        if ((off > 0.0) == (dv > 0.0)) {
            ++crossings;
        }
    }
    if (crossings % 2 == 1) {
        hit.entity = face;
        hit.distance = at.dist;
        hit.kind = at.inPlane ? eRayStartsOnFace : eRayHitsFace;
    }
    return hit;
}

}  // namespace

RayFaceHit rayFaceTest(const Point3d& origin, const Vector3d& direction, Face* face,
                       const Interval3d& clip, double eps, double nearest, bool booleanMode) {
    RayFaceHit undecided;
    undecided.undecided = true;
    if (!(face->interval() & clip)) {
        return RayFaceHit();
    }
    const PlanePoint at = meetPlane(origin, direction, face, eps, nearest);
    if (!at.met) {
        return RayFaceHit();
    }
    std::vector<Edge*> edges;
    if (!collectEdges(face, booleanMode, edges)) {
        return undecided;
    }
    int i, j;
    face->plane().orthoPlane(i, j);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        double c = 1.0, sn = 0.0;
        if (attempt > 0) {
            // Turned by the golden angle each time: fresh directions that do not depend on
            // anything drawn from rand() before, so that the answer is the same in every run.
            const double angle = std::fmod(2.399963229728653 * attempt, kTwoPi);
            c = std::cos(angle);
            sn = std::sin(angle);
        }
        const RayFaceHit hit = countCrossings(edges, face, at, i, j, c, sn, eps);
        if (!hit.undecided) {
            return hit;
        }
    }
    return undecided;
}

}  // namespace Facetron
