#ifndef FACETRON_TESTS_DISPLAYTESTSUPPORT_H
#define FACETRON_TESTS_DISPLAYTESTSUPPORT_H

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "modeler/display/HiddenLineDrawingImprove.h"
#include "modeler/display/OutputPolylineCallback.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/tessellation/OutputTriangleCallback.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {
namespace display_test {

// Everything a hidden-line display hands on.
class LineRecorder : public OutputPolylineCallback {
public:
    struct Polyline {
        std::vector<Edge*> edges;
        std::vector<Point3d> points;
        std::vector<double> bulges;
        bool closed;
        bool visible;
    };
    struct Arc {
        Edge* edge;
        Point3d center;
        double radius, start, end;
        bool visible;
    };

    void outputPolyline(Edge* const* edges, const Point3d* points, const double* bulges, int count,
                        bool closed, bool visible) override {
        polylines.push_back({std::vector<Edge*>(edges, edges + count),
                             std::vector<Point3d>(points, points + count),
                             std::vector<double>(bulges, bulges + count), closed, visible});
    }
    void outputArc(Edge* edge, const Point3d& center, double radius, double start, double end,
                   bool visible) override {
        arcs.push_back({edge, center, radius, start, end, visible});
    }

    // The lowest-addressed member of each ring that produced a piece of the given kind.
    std::set<const Edge*> rings(bool visible) const {
        std::set<const Edge*> r;
        for (const Polyline& p : polylines) {
            if (p.visible == visible) {
                for (const Edge* e : p.edges) {
                    if (e != nullptr) {
                        r.insert(ringId(e));
                    }
                }
            }
        }
        return r;
    }
    // The summed length (in XY of the output points) of the straight pieces of one kind.
    double length(bool visible) const {
        double sum = 0.0;
        for (const Polyline& p : polylines) {
            if (p.visible != visible) {
                continue;
            }
            const std::size_t n = p.points.size();
            for (std::size_t i = 0; i + (p.closed ? 0 : 1) < n; ++i) {
                const Point3d& a = p.points[i];
                const Point3d& b = p.points[(i + 1) % n];
                sum += std::hypot(b.x - a.x, b.y - a.y);
            }
        }
        return sum;
    }

    static const Edge* ringId(const Edge* e) {
        const Edge* best = e;
        for (const Edge* m = e->partner(); m != e; m = m->partner()) {
            best = std::min(best, m);
        }
        return best;
    }

    std::vector<Polyline> polylines;
    std::vector<Arc> arcs;
};

// The triangles of bodies with the face each comes from.
struct Triangle {
    Point3d a, b, c;
    const Face* face;
};

class TriangleSoup : public OutputTriangleCallback {
public:
    void outputTriangle(Edge* const* edges, int count) override {
        for (int i = 1; i + 1 < count; ++i) {
            triangles.push_back({edges[0]->vertex()->point(), edges[i]->vertex()->point(),
                                 edges[i + 1]->vertex()->point(), edges[0]->face()});
        }
    }
    void outputTriStrip(Edge* const*, int, bool) override {}
    void add(const Body& chain) {
        for (const Body* b = &chain; b != nullptr; b = b->next()) {
            b->triangulate(this, eTriangles, false);
        }
    }
    std::vector<Triangle> triangles;
};

// The ray o + t d against a triangle: t of the hit, or a negative value. margin receives how far
// inside the triangle the hit lies, as the smallest barycentric coordinate times the triangle's
// size (negative outside).
inline double rayHit(const Point3d& o, const Vector3d& d, const Triangle& tri, double& margin) {
    const Vector3d e1 = tri.b - tri.a, e2 = tri.c - tri.a;
    const Vector3d p = d * e2;
    const double det = e1 % p;
    margin = -1.0;
    if (std::fabs(det) < 1e-300) {
        return -1.0;
    }
    const Vector3d s = o - tri.a;
    const double u = (s % p) / det;
    const Vector3d q = s * e1;
    const double v = (d % q) / det;
    const double t = (e2 % q) / det;
    const double size = std::sqrt(std::max(e1.lengthSqrd(), e2.lengthSqrd()));
    margin = std::min({u, v, 1.0 - u - v}) * size;
    return t;
}

// Whether the ray from o along d hits a triangle beyond minT: 1 hit clearly, 0 clearly missed,
// -1 undecided (a hit or a near miss within band of a triangle's boundary).
inline int rayOccluded(const std::vector<Triangle>& tris, const Point3d& o, const Vector3d& d,
                       double minT, double band) {
    bool near = false;
    for (const Triangle& tri : tris) {
        double margin;
        const double t = rayHit(o, d, tri, margin);
        if (t <= minT) {
            continue;
        }
        if (margin > band) {
            return 1;
        }
        if (margin > -band) {
            near = true;
        }
    }
    return near ? -1 : 0;
}

}  // namespace display_test
}  // namespace Facetron

#endif
