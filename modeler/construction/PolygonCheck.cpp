#include "modeler/construction/PolygonCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeler/geometry/PlanarPredicates.h"
#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Tolerances.h"

namespace Facetron {

namespace {

struct EdgeBox {
    double lo, hi;    // along the first axis
    double loY, hiY;  // along the second
    int index;        // the edge from point index to point index + 1
};

}  // namespace

bool isPolygonSelfIntersecting(const Point3d* points, int n, int i, int j) {
    if (points == nullptr || n < 4) {
        // A triangle's edges are all neighbours.
        return false;
    }
    // Every pair of edges whose boxes come within 1000 gEpsAbs of each other is tested exactly;
    // sorting the boxes along one axis and sweeping finds those pairs without testing all
    // n^2 of them, so long profiles stay cheap.
    const double margin = 500.0 * gEpsAbs;
    std::vector<EdgeBox> boxes(n);
    for (int k = 0; k < n; ++k) {
        const Point3d& a = points[k];
        const Point3d& b = points[(k + 1) % n];
        boxes[k] = {std::min(a[i], b[i]) - margin, std::max(a[i], b[i]) + margin,
                    std::min(a[j], b[j]) - margin, std::max(a[j], b[j]) + margin, k};
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const EdgeBox& p, const EdgeBox& q) { return p.lo < q.lo; });
    for (int s = 0; s < n; ++s) {
        const EdgeBox& e = boxes[s];
        for (int t = s + 1; t < n && boxes[t].lo <= e.hi; ++t) {
            const EdgeBox& f = boxes[t];
            if (f.loY > e.hiY || f.hiY < e.loY) {
                continue;
            }
            const int d = std::abs(e.index - f.index);
            if (d == 1 || d == n - 1) {
                continue;  // neighbours share their common point
            }
            const Point3d& a = points[e.index];
            const Point3d& b = points[(e.index + 1) % n];
            const Point3d& c = points[f.index];
            const Point3d& g = points[(f.index + 1) % n];
            if (doIntersect(Point2d(a[i], a[j]), Point2d(b[i], b[j]), Point2d(c[i], c[j]),
                            Point2d(g[i], g[j]))) {
                return true;
            }
        }
    }
    return false;
}

ErrorCode checkPolygon(const Point3d* points, int n, const Plane& plane, const Vector3d& normal) {
    if (normal.lengthSqrd() > gEpsNorSqrd) {
        int i = 0, j = 1;
        normal.orthoPlane(i, j);
        if (isPolygonSelfIntersecting(points, n, i, j)) {
            return ePolygonIsSelfIntersectingOrTouching;
        }
        if (std::fabs(plane.normal.length() - 1.0) >= 1e-10) {
            return eBadPolygon;
        }
        if (!plane.normal.isParallel(normal)) {
            return ePolygonNormalNotPerpendicularToPolygonPlane;
        }
        for (int k = 0; k < n; ++k) {
            if (plane.dist(points[k]) > gEpsAbs) {
                return eNonPlanarPolygon;
            }
        }
        return eOk;
    }
    if (n <= 1) {
        return eBadPolygon;
    }
    for (int k = 0; k < n; ++k) {
        for (int m = k + 1; m < n; ++m) {
            if (points[k].distSqrd(points[m]) <= gEpsAbsSqrd) {
                return ePolygonPointsCoincide;
            }
        }
    }
    return eOk;
}

}  // namespace Facetron
