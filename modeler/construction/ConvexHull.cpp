#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "modeler/construction/EdgePairing.h"
#include "modeler/construction/TriangulatedHull.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Turn values closer than this count as equal; the farther candidate then wins, so points in
// the middle of a hull edge are passed over.
constexpr double kTurnTie = 1e-10;
// How far from unit length the normal of a wrapped plane may be.
constexpr double kUnitTolerance = 1e-10;

// Stands for the angle turned counter-clockwise from a reference direction to a vector whose
// components along and to the left of that direction are given. The cross product divided by
// the L1 length of the vector orders turns up to a right angle; unfolding it by the sign of
// the dot product keeps the order over the whole turn, in [0, 4), without trigonometry.
double turnValue(double along, double left) {
    const double l1 = std::fabs(along) + std::fabs(left);
    const double s = left / l1;
    if (along >= 0.0) {
        return s >= 0.0 ? s : 4.0 + s;
    }
    return 2.0 - s;
}

// Whether a candidate with turn t at squared distance d beats the best one so far.
bool beats(double t, double d, double bestTurn, double bestDist) {
    return t < bestTurn - kTurnTie || (t <= bestTurn + kTurnTie && d > bestDist);
}

// The wrapped plane, with the points within gEpsAbs of it.
struct Wrapped {
    Plane plane;
    std::vector<Vertex*> on;
};

class HullBuilder {
public:
    HullBuilder(Body& body, const std::vector<Point3d>& points, double eps)
        : body_(body), points_(points), eps_(eps) {
        vertices_.reserve(points.size());
        for (const Point3d& p : points) {
            vertices_.push_back(new Vertex(p, &body));
        }
    }

    void build() {
        // The plane x = x0 through the leftmost point supports the hull. Turning it about a
        // line through that point finds a second hull point, turning the result about the
        // line through both a third one.
        const Point3d& a = points_.front();
        std::size_t second = 0;
        const Wrapped start = wrap(a, Vector3d::kZDir, -Vector3d::kXDir, &second);
        Wrapped first = wrap(a, points_[second] - a, start.plane.normal, nullptr);
        if (first.on.size() < 3) {
            throw eAtLeast4NonCoplanarPointsRequired;
        }
        double sum = 0.0;
        for (const Point3d& p : points_) {
            const double d = first.plane.dist(p);
            if (std::fabs(d) > eps_) {
                sum += d;
            }
        }
        if (first.on.size() == points_.size()) {
            throw eAtLeast4NonCoplanarPointsRequired;
        }
        if (sum > 0.0) {
            first.plane = -first.plane;
        }
        addFace(first.plane, first.on);

        // Breadth first: every edge still without a partner gets the neighbouring hull face,
        // found by turning its face's plane about it.
        for (std::size_t q = 0; q < faces_.size(); ++q) {
            Edge* const head = faces_[q]->edgeLoop();
            const int n = checkedLoopLength(head);
            Edge* e = head;
            for (int i = 0; i < n; ++i, e = e->next()) {
                if (e->partner() != e) {
                    continue;
                }
                const Point3d& p = e->vertex()->point();
                const Wrapped next =
                    wrap(p, e->next()->vertex()->point() - p, planes_[q].normal, nullptr);
                addFace(next.plane, next.on);
                // A convex polyhedron has fewer than twice as many faces as vertices; more
                // means rounding keeps the faces from meeting.
                if (faces_.size() > 2 * vertices_.size()) {
                    throw ePointsDoNotDefineConvexPolyhedron;
                }
            }
        }
        if (pairing_.waitingCount() != 0) {
            throw ePointsDoNotDefineConvexPolyhedron;
        }

        // Interior points and points inside faces or edges are left without a face.
        body_.setVertexFlags(kOn, kVertexHullUnusedScratch);
        for (Face* f : faces_) {
            f->setFlagOn(kFaceConvexFlag);
            Edge* e = f->edgeLoop();
            const int n = checkedLoopLength(e);
            for (int i = 0; i < n; ++i, e = e->next()) {
                e->vertex()->setFlagOff(kVertexHullUnusedScratch);
            }
        }
        body_.deleteMarkedVertices(kVertexHullUnusedScratch);
        body_.modified();
    }

private:
    // Turns the half-plane that continues the plane with the given normal beyond the line
    // through a along dir, down towards the points, and returns the plane through the line
    // and the first point it reaches (whose index goes to *reached when asked for), with the
    // points on that plane. Points on the line do not count.
    Wrapped wrap(const Point3d& a, const Vector3d& dir, const Vector3d& normal,
                 std::size_t* reached) const {
        const std::size_t count = points_.size();
        const Vector3d u = dir.normalize();
        // Outward across the line within the plane; up is the normal.
        const Vector3d out = (u * normal).normalize();
        auto offLine = [&](const Vector3d& r) {
            return (r - u * (u % r)).lengthSqrd() > eps_ * eps_;
        };
        std::size_t best = count;
        double bestTurn = 0.0;
        double bestDist = 0.0;
        double bestOut = 0.0;
        double bestUp = 0.0;
        for (std::size_t k = 0; k < count; ++k) {
            const Vector3d r = points_[k] - a;
            const double w = out % r;
            const double h = normal % r;
            const double d = w * w + h * h;
            // Only the points off the line have a direction to turn to.
            if (d <= eps_ * eps_) {
                continue;
            }
            const double t = turnValue(w, -h);
            if ((best == count || beats(t, d, bestTurn, bestDist)) && offLine(r)) {
                best = k;
                bestTurn = t;
                bestDist = d;
                bestOut = w;
                bestUp = h;
            }
        }
        if (best == count) {
            throw eAtLeast4NonCoplanarPointsRequired;
        }
        Vector3d n = (out * -bestUp + normal * bestOut).normalize();
        if (std::fabs(n.length() - 1.0) > kUnitTolerance) {
            throw eAtLeast4NonCoplanarPointsRequired;
        }
        // Rounding in the turn values can leave a nearly tied point a little in front of the
        // plane; turning on to the point farthest in front puts every point behind it.
        Wrapped result;
        for (std::size_t round = 0;; ++round) {
            result.on.clear();
            std::size_t worst = count;
            double worstDist = eps_;
            for (std::size_t k = 0; k < count; ++k) {
                const Vector3d r = points_[k] - a;
                const double d = n % r;
                if (std::fabs(d) <= eps_) {
                    result.on.push_back(vertices_[k]);
                } else if (d > worstDist && offLine(r)) {
                    worst = k;
                    worstDist = d;
                }
            }
            if (worst == count || round == count) {
                break;
            }
            const Vector3d r = points_[worst] - a;
            const Vector3d turned = (out * -(normal % r) + normal * (out % r)).normalize();
            if (std::fabs(turned.length() - 1.0) > kUnitTolerance) {
                break;
            }
            best = worst;
            n = turned;
        }
        if (reached != nullptr) {
            *reached = best;
        }
        result.plane = Plane(n, -(n % a));
        return result;
    }

    // The face of the hull in the plane, from the points on it: their convex polygon,
    // counter-clockwise seen from where the plane's normal points, corners only.
    void addFace(const Plane& plane, std::vector<Vertex*> on) {
        for (;;) {
            std::vector<Vertex*> loop = polygon(plane, on);
            const std::size_t n = loop.size();
            if (n < 3) {
                throw ePointsDoNotDefineConvexPolyhedron;
            }
            // Points within eps_ of two planes can be claimed by an earlier face and again
            // by this one, which would then run along that face's edges the same way. The
            // earlier face stands; the corners this one shares with it are given up, so that
            // the two meet along an edge instead of overlapping.
            std::vector<bool> taken(n);
            bool anyTaken = false;
            for (std::size_t k = 0; k < n; ++k) {
                taken[k] = pairing_.hasEdge(loop[k], loop[(k + 1) % n]);
                anyTaken = anyTaken || taken[k];
            }
            if (!anyTaken) {
                Face* const f = new Face(loop.data(), nullptr, nullptr, static_cast<int>(n), 0,
                                         false, &body_, nullptr);
                faces_.push_back(f);
                planes_.push_back(plane);
                if (!pairing_.addFace(f)) {
                    throw ePointsDoNotDefineConvexPolyhedron;
                }
                return;
            }
            std::vector<Vertex*> givenUp;
            for (std::size_t k = 0; k < n; ++k) {
                if (taken[(k + n - 1) % n] && taken[k]) {
                    givenUp.push_back(loop[k]);
                }
            }
            if (givenUp.empty()) {
                throw ePointsDoNotDefineConvexPolyhedron;
            }
            on.erase(std::remove_if(on.begin(), on.end(),
                                    [&](Vertex* v) {
                                        return std::find(givenUp.begin(), givenUp.end(), v) !=
                                               givenUp.end();
                                    }),
                     on.end());
        }
    }

    std::vector<Vertex*> polygon(const Plane& plane, const std::vector<Vertex*>& on) {
        if (on.size() != 3) {
            return wrapPolygon(plane, on);
        }
        std::vector<Vertex*> loop = on;
        const Point3d& p0 = on[0]->point();
        if ((((on[1]->point() - p0) * (on[2]->point() - p0)) % plane.normal) < 0.0) {
            std::swap(loop[1], loop[2]);
        }
        return loop;
    }

    // Gift wrapping in the coordinate plane that keeps the orientation seen from the normal.
    std::vector<Vertex*> wrapPolygon(const Plane& plane, const std::vector<Vertex*>& on) {
        int i;
        int j;
        plane.orthoPlane(i, j);
        const std::size_t n = on.size();
        std::vector<Point2d> q(n);
        for (std::size_t k = 0; k < n; ++k) {
            q[k] = on[k]->point().toPoint2d(i, j);
        }
        std::size_t start = 0;
        for (std::size_t k = 1; k < n; ++k) {
            if (q[k].x < q[start].x - eps_ ||
                (q[k].x <= q[start].x + eps_ && q[k].y < q[start].y)) {
                start = k;
            }
        }
        std::vector<Vertex*> loop;
        Vector2d dir(0.0, -1.0);
        std::size_t current = start;
        for (;;) {
            loop.push_back(on[current]);
            if (loop.size() > n) {
                throw ePointsDoNotDefineConvexPolyhedron;
            }
            std::size_t best = n;
            double bestTurn = 0.0;
            double bestDist = 0.0;
            for (std::size_t k = 0; k < n; ++k) {
                const Vector2d v = q[k] - q[current];
                if (v.lengthRect() <= eps_) {
                    continue;
                }
                const double t = turnValue(dir % v, dir.x * v.y - dir.y * v.x);
                const double d = v.lengthSqrd();
                if (best == n || beats(t, d, bestTurn, bestDist)) {
                    best = k;
                    bestTurn = t;
                    bestDist = d;
                }
            }
            if (best == n) {
                throw eAtLeast4NonCoplanarPointsRequired;
            }
            if (best == start || q[best].distRect(q[start]) <= eps_) {
                return loop;
            }
            dir = q[best] - q[current];
            current = best;
        }
    }

    Body& body_;
    // The distinct points, sorted by x, and their vertices.
    const std::vector<Point3d>& points_;
    std::vector<Vertex*> vertices_;
    // Points closer than this to a plane lie in it; closer to each other, they are one.
    double eps_;
    // The faces in order of creation with the planes they were made for.
    std::vector<Face*> faces_;
    std::vector<Plane> planes_;
    EdgePairing pairing_;
};

// The points in the given order (sorted by x), those within eps (summed over the coordinates)
// of a kept one counting once; sorted by x, only the kept points at most eps to the left need
// a look.
std::vector<Point3d> keptApart(const Point3d* points, const std::vector<int>& order, double eps) {
    std::vector<Point3d> kept;
    for (const int k : order) {
        const Point3d& p = points[k];
        bool duplicate = false;
        for (std::size_t m = kept.size(); m-- > 0 && kept[m].x >= p.x - eps;) {
            if (kept[m].distRect(p) <= eps) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            kept.push_back(p);
        }
    }
    return kept;
}

// The hull by incremental insertion (at 10 gEpsAbs, points that close counting once), one
// face per triangle: the fallback for points that gift wrapping cannot settle. Its faces are
// triangles even where several lie in one plane. Where rounding still defeats it (points a few
// tolerances off one another's planes over a large flat face), it runs again with coarser
// tolerances, like the wrapping, each within a few thousand gEpsAbs of the exact hull.
Body triangulatedHullBody(const Point3d* points, const std::vector<int>& order) {
    static const double kCoarsening[] = {10.0, 100.0, 1000.0};
    const int tries = static_cast<int>(sizeof kCoarsening / sizeof kCoarsening[0]);
    std::vector<Point3d> kept;
    std::vector<std::array<int, 3>> triangles;
    for (int attempt = 0;; ++attempt) {
        const double eps = kCoarsening[attempt] * gEpsAbs;
        kept = keptApart(points, order, eps);
        try {
            triangles = triangulatedHull(kept, eps);
            break;
        } catch (ErrorCode code) {
            if (code != ePointsDoNotDefineConvexPolyhedron || attempt + 1 == tries) {
                throw;
            }
        }
    }
    Body body;
    std::vector<Vertex*> vertices(kept.size(), nullptr);
    for (const std::array<int, 3>& t : triangles) {
        for (const int k : t) {
            if (vertices[k] == nullptr) {
                vertices[k] = new Vertex(kept[k], &body);
            }
        }
    }
    EdgePairing pairing;
    for (const std::array<int, 3>& t : triangles) {
        Vertex* loop[3] = {vertices[t[0]], vertices[t[1]], vertices[t[2]]};
        Face* const f = new Face(loop, nullptr, nullptr, 3, 0, false, &body, nullptr);
        f->setFlagOn(kFaceConvexFlag);
        if (!pairing.addFace(f)) {
            throw ePointsDoNotDefineConvexPolyhedron;
        }
    }
    if (pairing.waitingCount() != 0) {
        throw ePointsDoNotDefineConvexPolyhedron;
    }
    body.modified();
    return body;
}

}  // namespace

Body Body::convexHull(const Point3d* points, int count) {
    if (count < 4) {
        throw eAtLeast4NonCoplanarPointsRequired;
    }
    if (points == nullptr) {
        throw ePointerIsNull;
    }
    // Sorting needs comparable coordinates.
    for (int k = 0; k < count; ++k) {
        if (!points[k].isValid()) {
            throw eBadInput;
        }
    }
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [points](int a, int b) { return points[a].x < points[b].x; });
    // Points a hair apart (the corners of a sliver left by rounding) can keep the wrapped faces
    // from meeting; the hull is then wrapped again with coarser tolerances, each within a few
    // thousand gEpsAbs of the exact hull, before the points are declared unfit.
    static const double kCoarsening[] = {1.0, 10.0, 100.0, 1000.0};
    const int tries = static_cast<int>(sizeof kCoarsening / sizeof kCoarsening[0]);
    for (int attempt = 0;; ++attempt) {
        const double eps = kCoarsening[attempt] * gEpsAbs;
        const std::vector<Point3d> kept = keptApart(points, order, eps);
        try {
            if (kept.size() < 4) {
                throw eAtLeast4NonCoplanarPointsRequired;
            }
            Body body;
            HullBuilder(body, kept, eps).build();
            return body;
        } catch (ErrorCode code) {
            if (code == eAtLeast4NonCoplanarPointsRequired && kept.size() < 4) {
                throw;
            }
            if (attempt + 1 == tries) {
                // Wrapping cannot settle these points; insertion needs no supporting planes.
                return triangulatedHullBody(points, order);
            }
        }
    }
}

Body Body::convexHull() const {
    std::vector<Point3d> points;
    for (const Vertex* v = vertexList(); v != nullptr; v = v->next()) {
        points.push_back(v->point());
    }
    return convexHull(points.data(), static_cast<int>(points.size()));
}

}  // namespace Facetron
