#include "modeler/boolean/RayFaceIntersection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

}  // namespace

int rayFaceTest(const Point3d& origin, const Vector3d& direction, Face* face,
                const Interval3d& clip, double eps, double nearest, bool booleanMode,
                Entity*& entity, double& distance) {
    const Interval3d& box = face->interval();
    if (!(box & clip)) {
        return eRayMisses;
    }
    const Plane& plane = face->plane();
    const double s = plane.normal % origin + plane.d;
    const bool inPlane = std::fabs(s) < gEpsAbs;
    Point3d x = origin;
    double dist = 0.0;
    if (!inPlane) {
        const double nd = plane.normal % direction;
        if (std::fabs(nd) < 1e-10) {
            return eRayMisses;
        }
        const double t = -s / nd;
        if (t < 0.0) {
            return eRayMisses;
        }
        x = origin + direction * t;
        dist = x.dist(origin);
        if (dist >= nearest) {
            return eRayMisses;
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (x[k] < box.lower[k] - eps || x[k] > box.upper[k] + eps) {
            return eRayMisses;
        }
    }

    std::vector<Edge*> edges;
    if (!collectEdges(face, booleanMode, edges)) {
        return -1;
    }
    int i, j;
    plane.orthoPlane(i, j);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        double c = 1.0, sn = 0.0;
        if (attempt > 0) {
            const double angle = std::fmod(static_cast<double>(std::rand()), kTwoPi);
            c = std::cos(angle);
            sn = std::sin(angle);
        }
        auto turnU = [&](const Point3d& p) { return c * p[i] - sn * p[j]; };
        auto turnV = [&](const Point3d& p) { return sn * p[i] + c * p[j]; };
        const double xu = turnU(x), yv = turnV(x);
        int crossings = 0;
        bool abandoned = false;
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
            if (std::fabs(off) < eps && xu >= std::min(au, bu) - eps &&
                xu <= std::max(au, bu) + eps) {
                distance = dist;
                if (std::fabs(au - xu) < eps && std::fabs(av - yv) < eps) {
                    entity = e;
                    return inPlane ? eRayStartsOnVertex : eRayHitsVertex;
                }
                if (std::fabs(bu - xu) < eps && std::fabs(bv - yv) < eps) {
                    entity = e->next();
                    return inPlane ? eRayStartsOnVertex : eRayHitsVertex;
                }
                entity = e;
                return inPlane ? eRayStartsOnEdge : eRayHitsEdge;
            }
            if (std::fabs(yv - av) < eps || std::fabs(yv - bv) < eps) {
                abandoned = true;
                break;
            }
            if ((off > 0.0) == (dv > 0.0)) {
                ++crossings;
            }
        }
        if (!abandoned) {
            if (crossings % 2 == 1) {
                entity = face;
                distance = dist;
                return inPlane ? eRayStartsOnFace : eRayHitsFace;
            }
            return eRayMisses;
        }
    }
    return -1;
}

}  // namespace Facetron
