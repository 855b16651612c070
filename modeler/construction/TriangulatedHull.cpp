#include "modeler/construction/TriangulatedHull.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

namespace {

// Every point lies behind every triangle of the result to within this many tolerances: a
// point within the tolerance of the hull is passed over, and later triangles lean over it by
// no more than rounding adds.
constexpr double kHeldWithin = 10.0;
// Rounds in which the points left in front of the hull go in again; each round leaves fewer
// (the tool's point sets need one).
constexpr int kReinsertRounds = 8;
// Orders of insertion tried before the points are refused.
constexpr int kOrders = 4;

// A triangle of the hull: corners v, the triangle across the edge from v[i] to v[i + 1] in
// across[i], and its outward plane (unit normal n, n·p + d the signed distance).
struct Triangle {
    int v[3];
    int across[3];
    Vector3d n;
    double d;
    bool alive;
};

class Hull {
public:
    Hull(const std::vector<Point3d>& points, double eps) : points_(points), eps_(eps) {}

    // The points go in in the order `order` names (kOrders).
    std::vector<std::array<int, 3>> build(int order) {
        start();
        for (const int k : insertionOrder(order)) {
            if (k != first_[0] && k != first_[1] && k != first_[2] && k != first_[3]) {
                insert(k);
            }
        }
        // Growing a patch over a triangle the point does not see (to keep the fan convex next
        // to a sliver) cuts a little off the hull, and points passed over before, or corners
        // of the cut triangles, may then lie in front of it: they go in again, until every
        // point lies behind every triangle.
        for (int round = 0; round < kReinsertRounds; ++round) {
            bool again = false;
            for (std::size_t k = 0; k < points_.size(); ++k) {
                if (inFront(static_cast<int>(k))) {
                    insert(static_cast<int>(k));
                    again = true;
                }
            }
            if (!again) {
                break;
            }
        }
        // A point left in front of a triangle (rounding in a sliver's plane can do that) means
        // the triangles are not the hull: refused rather than handed on.
        std::vector<std::array<int, 3>> result;
        for (const Triangle& t : triangles_) {
            if (!t.alive) {
                continue;
            }
            for (const Point3d& p : points_) {
                if (dist(t, p) > kHeldWithin * eps_) {
                    throw ePointsDoNotDefineConvexPolyhedron;
                }
            }
            result.push_back({t.v[0], t.v[1], t.v[2]});
        }
        return result;
    }

private:
    // The points' indices in the order given (0), backwards (1), farthest from the first
    // tetrahedron's centre first (2), or nearest first (3); equals keep their given order.
    std::vector<int> insertionOrder(int order) const {
        std::vector<int> indices(points_.size());
        for (std::size_t k = 0; k < indices.size(); ++k) {
            indices[k] = static_cast<int>(k);
        }
        if (order >= 2) {
            std::stable_sort(indices.begin(), indices.end(), [this](int a, int b) {
                return points_[a].distSqrd(inside_) > points_[b].distSqrd(inside_);
            });
        }
        if (order % 2 == 1) {
            std::reverse(indices.begin(), indices.end());
        }
        return indices;
    }

    double dist(const Triangle& t, const Point3d& p) const {
        return t.n % Vector3d(p.x, p.y, p.z) + t.d;
    }

    // Whether point k lies in front of some triangle by more than the tolerance.
    bool inFront(int k) const {
        for (const Triangle& t : triangles_) {
            if (t.alive && dist(t, points_[k]) > eps_) {
                return true;
            }
        }
        return false;
    }

    struct RimEdge {
        int from, to, outside, outsideEdge;
    };

    // Whether the triangle from the rim edge (from, to) to p faces outwards (the first
    // tetrahedron's centre behind it) and is convex with the kept triangle beyond the edge,
    // whose far corner is `far`.
    bool fitsRim(const Point3d& p, int from, int to, int far) const {
        const Point3d& a = points_[from];
        const Point3d& b = points_[to];
        if (nearLine(p, a, b)) {
            return false;
        }
        const Vector3d normal = (b - a) * (p - a);
        const double length = normal.length();
        if (!(length > 0.0) || !(normal % (inside_ - a) < 0.0)) {
            return false;
        }
        return (normal % (points_[far] - a)) / length <= eps_;
    }

    // Whether p lies within the tolerance of the line through a and b.
    bool nearLine(const Point3d& p, const Point3d& a, const Point3d& b) const {
        const Vector3d along = b - a;
        const double lengthSqrd = along % along;
        const Vector3d r = p - a;
        if (!(lengthSqrd > 0.0)) {
            return true;
        }
        const Vector3d off = r - along * ((r % along) / lengthSqrd);
        return off % off <= eps_ * eps_;
    }

    // A triangle with its plane; throws when its corners are too close to a line to have one.
    int add(int a, int b, int c) {
        const Point3d& pa = points_[a];
        const Vector3d normal = (points_[b] - pa) * (points_[c] - pa);
        const double length = normal.length();
        if (!(length > 0.0)) {
            throw ePointsDoNotDefineConvexPolyhedron;
        }
        Triangle t;
        t.v[0] = a;
        t.v[1] = b;
        t.v[2] = c;
        t.across[0] = t.across[1] = t.across[2] = -1;
        t.n = normal * (1.0 / length);
        t.d = -(t.n % Vector3d(pa.x, pa.y, pa.z));
        t.alive = true;
        triangles_.push_back(t);
        visited_.push_back(0);
        return static_cast<int>(triangles_.size()) - 1;
    }

    // The first tetrahedron: the first point, the one farthest from it, the one farthest from
    // the line through both, the one farthest from the plane through the three.
    void start() {
        const std::size_t count = points_.size();
        if (count < 4) {
            throw eAtLeast4NonCoplanarPointsRequired;
        }
        const Point3d& p0 = points_[0];
        int i1 = -1;
        double far = eps_;
        for (std::size_t k = 1; k < count; ++k) {
            const double d = p0.dist(points_[k]);
            if (d > far) {
                far = d;
                i1 = static_cast<int>(k);
            }
        }
        if (i1 < 0) {
            throw eAtLeast4NonCoplanarPointsRequired;
        }
        const Vector3d u = (points_[i1] - p0).normalize();
        int i2 = -1;
        far = eps_;
        for (std::size_t k = 1; k < count; ++k) {
            const Vector3d r = points_[k] - p0;
            const double d = (r - u * (u % r)).length();
            if (d > far) {
                far = d;
                i2 = static_cast<int>(k);
            }
        }
        if (i2 < 0) {
            throw eAtLeast4NonCoplanarPointsRequired;
        }
        const Vector3d n = ((points_[i1] - p0) * (points_[i2] - p0)).normalize();
        int i3 = -1;
        far = eps_;
        for (std::size_t k = 1; k < count; ++k) {
            const double d = std::fabs(n % (points_[k] - p0));
            if (d > far) {
                far = d;
                i3 = static_cast<int>(k);
            }
        }
        if (i3 < 0) {
            throw eAtLeast4NonCoplanarPointsRequired;
        }
        first_[0] = 0;
        first_[1] = i1;
        first_[2] = i2;
        first_[3] = i3;
        inside_ = Point3d((p0.x + points_[i1].x + points_[i2].x + points_[i3].x) / 4,
                          (p0.y + points_[i1].y + points_[i2].y + points_[i3].y) / 4,
                          (p0.z + points_[i1].z + points_[i2].z + points_[i3].z) / 4);
        // Seen from outside, (0, 1, 2) turns counter-clockwise when the fourth point lies
        // behind it.
        int a = 0, b = i1, c = i2;
        if (n % (points_[i3] - p0) > 0.0) {
            b = i2;
            c = i1;
        }
        const int t0 = add(a, b, c);
        const int t1 = add(a, i3, b);
        const int t2 = add(b, i3, c);
        const int t3 = add(c, i3, a);
        link(t0, 0, t1, 2);
        link(t0, 1, t2, 2);
        link(t0, 2, t3, 2);
        link(t1, 0, t3, 1);
        link(t1, 1, t2, 0);
        link(t2, 1, t3, 0);
    }

    void link(int t, int i, int u, int j) {
        triangles_[t].across[i] = u;
        triangles_[u].across[j] = t;
    }

    void insert(int k) {
        const Point3d& p = points_[k];
        int seed = -1;
        double farthest = eps_;
        for (std::size_t t = 0; t < triangles_.size(); ++t) {
            if (triangles_[t].alive) {
                const double d = dist(triangles_[t], p);
                if (d > farthest) {
                    farthest = d;
                    seed = static_cast<int>(t);
                }
            }
        }
        if (seed < 0) {
            return;  // inside, or within the tolerance of the hull
        }
        // The connected patch of triangles the point sees by more than the tolerance, and the
        // rim around it: edges from a seen triangle to an unseen one, in the seen triangle's
        // direction.
        ++stamp_;
        std::vector<int> seen{seed};
        visited_[seed] = stamp_;
        for (std::size_t s = 0; s < seen.size(); ++s) {
            for (const int u : triangles_[seen[s]].across) {
                if (visited_[u] != stamp_ && dist(triangles_[u], p) > eps_) {
                    visited_[u] = stamp_;
                    seen.push_back(u);
                }
            }
        }
        // The fan from the point to the rim must be convex where it meets the triangles kept:
        // a rim edge whose fan triangle would be flat (the point on the edge's line), face
        // inwards (the point beyond the edge in the seen triangle's plane) or would fold in
        // (the kept triangle's far corner in front of it) takes the kept triangle into the
        // patch, and the rim is found again. A point a tolerance in front of a kept triangle
        // next to a short edge would otherwise make a steep sliver with far points in front.
        std::vector<RimEdge> kept;
        for (bool grown = true; grown;) {
            grown = false;
            kept.clear();
            for (std::size_t s = 0; s < seen.size() && !grown; ++s) {
                const Triangle& t = triangles_[seen[s]];
                for (int i = 0; i < 3 && !grown; ++i) {
                    const int u = t.across[i];
                    if (visited_[u] == stamp_) {
                        continue;
                    }
                    const Triangle& o = triangles_[u];
                    int j = 0;
                    while (j < 3 && o.across[j] != seen[s]) {
                        ++j;
                    }
                    if (j == 3) {
                        throw ePointsDoNotDefineConvexPolyhedron;
                    }
                    const int from = t.v[i];
                    const int to = t.v[(i + 1) % 3];
                    if (!fitsRim(p, from, to, o.v[(j + 2) % 3])) {
                        visited_[u] = stamp_;
                        seen.push_back(u);
                        grown = true;
                    } else {
                        kept.push_back({from, to, u, j});
                    }
                }
            }
        }
        // The rim must be one simple cycle: each corner starts exactly one rim edge.
        const std::size_t n = kept.size();
        if (n < 3) {
            throw ePointsDoNotDefineConvexPolyhedron;
        }
        std::vector<int> order;
        order.reserve(n);
        order.push_back(0);
        std::vector<bool> used(n, false);
        used[0] = true;
        for (std::size_t step = 1; step < n; ++step) {
            const int to = kept[order.back()].to;
            int next = -1;
            for (std::size_t m = 0; m < n; ++m) {
                if (kept[m].from == to) {
                    if (next >= 0) {
                        throw ePointsDoNotDefineConvexPolyhedron;
                    }
                    next = static_cast<int>(m);
                }
            }
            if (next < 0 || used[next]) {
                throw ePointsDoNotDefineConvexPolyhedron;
            }
            used[next] = true;
            order.push_back(next);
        }
        if (kept[order.back()].to != kept[0].from) {
            throw ePointsDoNotDefineConvexPolyhedron;
        }
        for (const int t : seen) {
            triangles_[t].alive = false;
        }
        // The fan from the point to the rim, in rim order: each new triangle shares its first
        // edge with the triangle outside the rim, its second with the next fan triangle.
        std::vector<int> fan(n);
        for (std::size_t m = 0; m < n; ++m) {
            const RimEdge& r = kept[order[m]];
            fan[m] = add(r.from, r.to, k);
            link(fan[m], 0, r.outside, r.outsideEdge);
        }
        for (std::size_t m = 0; m < n; ++m) {
            link(fan[m], 1, fan[(m + 1) % n], 2);
        }
    }

    const std::vector<Point3d>& points_;
    double eps_;
    int first_[4] = {-1, -1, -1, -1};
    // A point inside every hull built from the first tetrahedron on.
    Point3d inside_;
    std::vector<Triangle> triangles_;
    // Per triangle, the stamp of the last insertion that looked at it.
    std::vector<unsigned> visited_;
    unsigned stamp_ = 0;
};

}  // namespace

std::vector<std::array<int, 3>> triangulatedHull(const std::vector<Point3d>& points, double eps) {
    // Where rounding bites depends on the order the points go in; each hull is checked before it
    // is returned, so one from another order is as good.
    for (int order = 0;; ++order) {
        try {
            return Hull(points, eps).build(order);
        } catch (ErrorCode code) {
            if (code != ePointsDoNotDefineConvexPolyhedron || order + 1 == kOrders) {
                throw;
            }
        }
    }
}

}  // namespace Facetron
