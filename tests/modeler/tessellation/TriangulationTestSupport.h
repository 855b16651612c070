#ifndef FACETRON_TESTS_TRIANGULATIONTESTSUPPORT_H
#define FACETRON_TESTS_TRIANGULATIONTESTSUPPORT_H

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/tessellation/OutputTriangleCallback.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {
namespace triangulation_test {

// Records everything a triangulation hands on.
class Recorder : public OutputTriangleCallback {
public:
    struct Polygon {
        std::vector<Edge*> corners;
    };
    struct Strip {
        std::vector<Edge*> corners;
        bool flag;
    };

    void outputTriangle(Edge* const* edges, int count) override {
        polygons.push_back(Polygon{std::vector<Edge*>(edges, edges + count)});
    }
    void outputTriStrip(Edge* const* edges, int count, bool flag) override {
        strips.push_back(Strip{std::vector<Edge*>(edges, edges + count), flag});
    }

    std::vector<Polygon> polygons;
    std::vector<Strip> strips;
};

// An orthonormal frame that places plane coordinates (x, y) in space.
struct Frame {
    Point3d origin;
    Vector3d u;
    Vector3d v;

    Point3d at(const Point2d& p) const { return origin + u * p.x + v * p.y; }
    Point2d local(const Point3d& p) const {
        const Vector3d d = p - origin;
        return Point2d(d % u, d % v);
    }
    Vector3d normal() const { return u * v; }
};

inline std::vector<Frame> frames() {
    const Vector3d a = Vector3d(1, 2, 2) * (1.0 / 3.0);
    const Vector3d b = Vector3d(2, 1, -2) * (1.0 / 3.0);
    return {
        Frame{Point3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0)},   // normal +z
        Frame{Point3d(0, 0, 0), Vector3d(0, 1, 0), Vector3d(1, 0, 0)},   // normal -z
        Frame{Point3d(5, -3, 2), Vector3d(0, 0, 1), Vector3d(0, 1, 0)},  // normal -x
        Frame{Point3d(1000, 2000, -500), a, b},                          // tilted, far out
        Frame{Point3d(0.5, 0.25, 0.125), Vector3d(0, 0.6, 0.8), Vector3d(-1, 0, 0)},
    };
}

// A planar polygon given by points and the loop that visits them; an empty loop visits the
// points in order. A point may be visited more than once: bridges to holes, spikes, pinches.
struct PolygonCase {
    std::string name;
    std::vector<Point2d> points;
    std::vector<int> loop;

    std::vector<int> order() const {
        if (!loop.empty()) {
            return loop;
        }
        std::vector<int> all(points.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<int>(i);
        }
        return all;
    }
};

inline void PrintTo(const PolygonCase& c, std::ostream* os) {
    *os << c.name;
}

// Outer boundary counter-clockwise, holes counter-clockwise too (they are run the other way).
// Hole k hangs by a bridge from point bridges[k].first (an index into the points gathered so
// far: the outer ones, then each hole's) to its own point bridges[k].second.
inline PolygonCase withHoles(const std::string& name, const std::vector<Point2d>& outer,
                             const std::vector<std::vector<Point2d>>& holes,
                             const std::vector<std::pair<int, int>>& bridges) {
    PolygonCase c{name, outer, {}};
    c.loop = c.order();
    for (std::size_t k = 0; k < holes.size(); ++k) {
        const int base = static_cast<int>(c.points.size());
        const int m = static_cast<int>(holes[k].size());
        c.points.insert(c.points.end(), holes[k].begin(), holes[k].end());
        const int from = bridges[k].first;
        const int to = bridges[k].second;
        std::vector<int> inserted;
        for (int i = 0; i <= m; ++i) {
            inserted.push_back(base + ((to - i) % m + m) % m);  // clockwise round the hole
        }
        inserted.push_back(from);
        const auto at = std::find(c.loop.begin(), c.loop.end(), from);
        c.loop.insert(at + 1, inserted.begin(), inserted.end());
    }
    return c;
}

inline std::vector<Point2d> rectangle(double x0, double y0, double x1, double y1) {
    return {Point2d(x0, y0), Point2d(x1, y0), Point2d(x1, y1), Point2d(x0, y1)};
}

// The face of the case in a body of its own, one vertex per point.
inline Face* makeFace(Body& body, const PolygonCase& c, const Frame& frame) {
    std::vector<Vertex*> vertices;
    for (const Point2d& p : c.points) {
        vertices.push_back(new Vertex(frame.at(p), &body));
    }
    std::vector<Vertex*> loop;
    for (int i : c.order()) {
        loop.push_back(vertices[i]);
    }
    return new Face(loop.data(), nullptr, nullptr, static_cast<int>(loop.size()), 0, false, &body,
                    nullptr);
}

inline std::vector<Edge*> loopEdges(const Face* f) {
    std::vector<Edge*> all;
    Edge* e = f->edgeLoop();
    if (e == nullptr) {
        return all;
    }
    do {
        all.push_back(e);
        e = e->next();
    } while (e != f->edgeLoop() && all.size() < 100000);
    return all;
}

inline double cross2(const Vector2d& a, const Vector2d& b) {
    return a.x * b.y - a.y * b.x;
}

inline double signedArea2d(const Point2d& a, const Point2d& b, const Point2d& c) {
    return 0.5 * cross2(b - a, c - a);
}

// Even-odd rule on the loop: sides run twice in opposite directions (bridges, spikes) cancel.
inline bool insideLoop(const std::vector<Point2d>& loop, const Point2d& q) {
    bool inside = false;
    const std::size_t n = loop.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point2d& a = loop[i];
        const Point2d& b = loop[j];
        if ((a.y > q.y) != (b.y > q.y)) {
            const double x = a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (q.x < x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// Whether the interiors of two triangles (counter-clockwise) overlap by more than tol, by
// separating axes.
inline bool overlap(const Point2d* s, const Point2d* t, double tol) {
    const Point2d* tris[2] = {s, t};
    for (const Point2d* owner : tris) {
        for (int k = 0; k < 3; ++k) {
            const Vector2d d = owner[(k + 1) % 3] - owner[k];
            const double len = d.length();
            if (len == 0.0) {
                continue;
            }
            const Vector2d n(-d.y / len, d.x / len);
            double lo[2] = {1e300, 1e300};
            double hi[2] = {-1e300, -1e300};
            for (int w = 0; w < 2; ++w) {
                for (int i = 0; i < 3; ++i) {
                    const double x = n % tris[w][i];
                    lo[w] = std::min(lo[w], x);
                    hi[w] = std::max(hi[w], x);
                }
            }
            if (std::min(hi[0], hi[1]) - std::max(lo[0], lo[1]) <= tol) {
                return false;
            }
        }
    }
    return true;
}

// Checks triangles of a planar face: each made of loop corners of this face, none turned
// against the face, each inside the loop, no two overlapping, areas summing to the face's
// area, and every edge of the loop the real side of exactly one triangle. Returns the
// problems found, or an empty string.
inline std::string checkTriangles(const Face* f, const Frame& frame,
                                  const std::vector<std::vector<Edge*>>& triangles) {
    std::ostringstream problems;
    const std::vector<Edge*> loop = loopEdges(f);
    std::vector<Point2d> loop2d;
    double scale = 0.0;
    for (Edge* e : loop) {
        loop2d.push_back(frame.local(e->vertex()->point()));
        scale = std::max(scale, loop2d.back().distRect(loop2d.front()));
    }
    const double tol = 1e-9 * std::max(scale, 1.0);
    std::vector<std::vector<Point2d>> tris;
    double sum = 0.0;
    std::vector<int> realSides(loop.size(), 0);
    for (const std::vector<Edge*>& t : triangles) {
        if (t.size() != 3) {
            problems << "polygon of " << t.size() << " corners\n";
            continue;
        }
        std::vector<Point2d> p;
        for (int k = 0; k < 3; ++k) {
            if (t[k]->face() != f) {
                problems << "corner edge of another face\n";
            }
            p.push_back(frame.local(t[k]->vertex()->point()));
            if (t[k]->next() == t[(k + 1) % 3]) {
                const auto at = std::find(loop.begin(), loop.end(), t[k]);
                if (at != loop.end()) {
                    ++realSides[at - loop.begin()];
                }
            }
        }
        const double area = signedArea2d(p[0], p[1], p[2]);
        sum += area;
        if (area < -tol * scale) {
            problems << "triangle against the face's winding, area " << area << "\n";
        }
        if (area > tol * scale) {
            const Point2d centroid((p[0].x + p[1].x + p[2].x) / 3.0,
                                   (p[0].y + p[1].y + p[2].y) / 3.0);
            if (!insideLoop(loop2d, centroid)) {
                problems << "triangle outside the face at (" << centroid.x << ", " << centroid.y
                         << ")\n";
            }
            tris.push_back(p);
        }
    }
    for (std::size_t i = 0; i < tris.size(); ++i) {
        for (std::size_t j = i + 1; j < tris.size(); ++j) {
            if (overlap(tris[i].data(), tris[j].data(), tol)) {
                problems << "triangles " << i << " and " << j << " overlap\n";
            }
        }
    }
    const double area = f->area();
    if (std::fabs(sum - area) > 1e-9 * std::max(area, scale * scale)) {
        problems << "areas sum to " << sum << " instead of " << area << "\n";
    }
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (realSides[i] != 1) {
            problems << "loop edge " << i << " is a real side " << realSides[i] << " times\n";
        }
    }
    return problems.str();
}

inline std::vector<std::vector<Edge*>> cornersOf(const Recorder& r) {
    std::vector<std::vector<Edge*>> all;
    for (const Recorder::Polygon& p : r.polygons) {
        all.push_back(p.corners);
    }
    return all;
}

}  // namespace triangulation_test
}  // namespace Facetron

#endif
