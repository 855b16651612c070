#include "modeler/boolean/OperandSnapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// A face of B keeps its moved vertices only when they stay this close to one plane: well
// inside the tolerance with which the engine decides sides of planes.
constexpr double kPlanarShare = 0.1;
// Cells of the search grid: at least twice the snapping distance, and no more than about this
// many along the longest side of the common box.
constexpr double kCellsAlongLongestSide = 32.0;
// The first search, over all of B's vertices in the common box, sizes its cells by their
// number: points spread over surfaces, so about half the square root of their number along
// the longest side keeps a few points in each cell a target covers (measured on two crossing
// spheres of 64 to 256 facets around), within these bounds (an empty cell still costs its
// count and its sum).
constexpr double kFewestCellsAlongLongestSide = kCellsAlongLongestSide;
constexpr double kMostCellsAlongLongestSide = 64.0;
// Up to this many points of B are tried against every target of A, which is cheaper than a
// grid.
constexpr std::size_t kOneCellPoints = 32;
constexpr double kHuge = std::numeric_limits<double>::max();

struct Box {
    Point3d lower, upper;
};

bool meets(const Box& box, const Point3d& p) {
    for (int k = 0; k < 3; ++k) {
        if (p[k] < box.lower[k] || p[k] > box.upper[k]) {
            return false;
        }
    }
    return true;
}

bool boxesMeet(const Box& x, const Box& y) {
    for (int k = 0; k < 3; ++k) {
        if (x.upper[k] < y.lower[k] || x.lower[k] > y.upper[k]) {
            return false;
        }
    }
    return true;
}

Box enlarged(const Interval3d& in, double by) {
    Box box;
    for (int k = 0; k < 3; ++k) {
        box.lower[k] = in.lower[k] - by;
        box.upper[k] = in.upper[k] + by;
    }
    return box;
}

// What of A a vertex of B may be moved onto: a vertex (a == b), an edge from a to b, or the
// plane of a face (plane set, within box).
struct Target {
    Point3d a, b;
    Plane plane;
    Box box;
    int kind;  // 0 vertex, 1 edge, 2 face plane
};

// A vertex of B goes onto an edge or a face plane of A only where B runs along it there: one
// of B's edges at the vertex parallel to A's edge, or one of B's faces at the vertex parallel
// to A's face. A corner of B that merely comes near A's face or edge stays where it is, so
// that snapping never makes a body touch itself at a point.
constexpr double kAligned = 1.0 - 1e-9;
// Normals that pass kAligned differ by less than this in every component.
constexpr double kNormalSpread = 1e-4;

// The unit directions of B's edges leaving or reaching a vertex, and the unit normals of B's
// faces at it: views into flat arrays.
struct Incidence {
    const Vector3d* edgeDirections;
    const Vector3d* edgeDirectionsEnd;
    const Vector3d* faceNormals;
    const Vector3d* faceNormalsEnd;
};

bool runsAlong(const Target& t, const Incidence& at) {
    if (t.kind == 0) {
        return true;
    }
    if (t.kind == 1) {
        const Vector3d along = t.b - t.a;
        const double length = along.length();
        if (!(length > 0.0)) {
            return false;
        }
        for (const Vector3d* d = at.edgeDirections; d != at.edgeDirectionsEnd; ++d) {
            if (std::fabs(*d % along) >= kAligned * length) {
                return true;
            }
        }
        return false;
    }
    for (const Vector3d* n = at.faceNormals; n != at.faceNormalsEnd; ++n) {
        if (std::fabs(*n % t.plane.normal) >= kAligned) {
            return true;
        }
    }
    return false;
}

// A uniform grid over the common box holding points of B (their indices, in the points' order,
// one array cell after cell: counted first, then filled, so that the grid costs two
// allocations however many cells it has). A target of A is tried only against the points in
// the cells its box covers: a target within the distance of a point has the point in its box,
// hence in those cells. With one cell (few points) every target whose box
// meets the region is tried against every point.
class PointGrid {
public:
    // The cells a box covers: an index range per axis.
    struct Cells {
        int lower[3], upper[3];
    };

    PointGrid(const Box& region, double distance, const std::vector<Point3d>& points, bool oneCell,
              double cellsAlongLongestSide = kCellsAlongLongestSide)
        : region_(region) {
        double longest = 0.0;
        for (int k = 0; k < 3; ++k) {
            longest = std::max(longest, region.upper[k] - region.lower[k]);
        }
        const double side = std::max(2.0 * distance, longest / cellsAlongLongestSide);
        perCell_ = oneCell || !(side > 0.0) ? 0.0 : 1.0 / side;
        for (int k = 0; k < 3; ++k) {
            counts_[k] = perCell_ > 0.0
                             ? static_cast<int>((region.upper[k] - region.lower[k]) * perCell_) + 1
                             : 1;
        }
        const std::size_t cells = static_cast<std::size_t>(counts_[0]) * counts_[1] * counts_[2];
        // first_[c + 1] counts the points of cell c, then (summed) first_[c] is where c's list
        // starts; filling moves each start to the next cell's, and a shift puts it back.
        first_.assign(cells + 1, 0);
        cellOf_.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            cellOf_[i] = cell(points[i]);
            ++first_[cellOf_[i] + 1];
        }
        for (std::size_t c = 0; c < cells; ++c) {
            first_[c + 1] += first_[c];
        }
        items_.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            items_[first_[cellOf_[i]]++] = static_cast<int>(i);
        }
        for (std::size_t c = cells; c > 0; --c) {
            first_[c] = first_[c - 1];
        }
        first_[0] = 0;
    }

    // The cells a box covers; false when it misses the region.
    bool cover(const Box& box, Cells& cells) const {
        for (int k = 0; k < 3; ++k) {
            if (box.upper[k] < region_.lower[k] || box.lower[k] > region_.upper[k]) {
                return false;
            }
            cells.lower[k] = index(k, box.lower[k]);
            cells.upper[k] = index(k, box.upper[k]);
        }
        return true;
    }

    // The side of a cell; infinite with one cell.
    double cellSide() const {
        return perCell_ > 0.0 ? 1.0 / perCell_ : std::numeric_limits<double>::infinity();
    }

    // Whether any point lies in the cells.
    bool holdsAny(const Cells& cells) const {
        bool any = false;
        forEachCell(cells, [&](std::size_t c) { any = any || first_[c + 1] > first_[c]; });
        return any;
    }

    // Visits the index of every point in the cells.
    template <typename Visit>
    void forEachPoint(const Cells& cells, Visit visit) const {
        forEachCell(cells, [&](std::size_t c) {
            for (int i = first_[c]; i < first_[c + 1]; ++i) {
                visit(items_[i]);
            }
        });
    }

private:
    template <typename Visit>
    void forEachCell(const Cells& cells, Visit visit) const {
        for (int i = cells.lower[0]; i <= cells.upper[0]; ++i) {
            for (int j = cells.lower[1]; j <= cells.upper[1]; ++j) {
                for (int l = cells.lower[2]; l <= cells.upper[2]; ++l) {
                    visit((static_cast<std::size_t>(i) * counts_[1] + j) * counts_[2] + l);
                }
            }
        }
    }
    // Monotone in c, which is all the search needs: a box holding a point covers its cell.
    int index(int k, double c) const {
        const double i = (c - region_.lower[k]) * perCell_;
        return !(i > 0.0) ? 0 : i >= counts_[k] - 1 ? counts_[k] - 1 : static_cast<int>(i);
    }
    std::size_t cell(const Point3d& p) const {
        return (static_cast<std::size_t>(index(0, p.x)) * counts_[1] + index(1, p.y)) * counts_[2] +
               index(2, p.z);
    }

    Box region_;
    double perCell_;
    int counts_[3];
    std::vector<int> first_;
    std::vector<std::size_t> cellOf_;
    std::vector<int> items_;
};

Box boxAround(const Point3d& p, const Point3d& q, double by) {
    Box box;
    for (int k = 0; k < 3; ++k) {
        box.lower[k] = std::min(p[k], q[k]) - by;
        box.upper[k] = std::max(p[k], q[k]) + by;
    }
    return box;
}

// The point of A's target nearest to p when it lies within distance (squared: best so far).
bool nearestOn(const Target& t, const Point3d& p, double& bestSquared, Point3d& onto) {
    Point3d q;
    if (t.kind == 0) {
        q = t.a;
    } else if (t.kind == 1) {
        const Vector3d along = t.b - t.a;
        const double lengthSquared = along % along;
        if (lengthSquared <= 0.0) {
            return false;
        }
        const double s = ((p - t.a) % along) / lengthSquared;
        if (s <= 0.0 || s >= 1.0) {
            return false;  // the ends are A's vertices, tried first
        }
        q = t.a + along * s;
    } else {
        if (!meets(t.box, p)) {
            return false;
        }
        q = p - t.plane.normal * t.plane.dist(p);
    }
    const Vector3d gap = q - p;
    const double squared = gap % gap;
    if (squared >= bestSquared) {
        return false;
    }
    bestSquared = squared;
    onto = q;
    return true;
}

// The largest distance of a face's loop points from the plane through their centre with the
// loop's Newell normal; 0 for a degenerate loop (its edges are checked elsewhere).
double planarityGap(const Face* f) {
    const Edge* head = f->edgeLoop();
    if (head == nullptr) {
        return 0.0;
    }
    Vector3d normal(0, 0, 0);
    Vector3d centre(0, 0, 0);
    int n = 0;
    const Edge* e = head;
    do {
        const Point3d& p = e->vertex()->point();
        const Point3d& q = e->next()->vertex()->point();
        normal.x += (p.y - q.y) * (p.z + q.z);
        normal.y += (p.z - q.z) * (p.x + q.x);
        normal.z += (p.x - q.x) * (p.y + q.y);
        centre = centre + Vector3d(p.x, p.y, p.z);
        ++n;
        e = e->next();
    } while (e != head && n < 1000000);
    const double length = normal.length();
    if (length <= 0.0 || n == 0) {
        return 0.0;
    }
    normal = normal * (1.0 / length);
    centre = centre * (1.0 / n);
    double gap = 0.0;
    e = head;
    do {
        const Point3d& p = e->vertex()->point();
        gap = std::max(gap, std::fabs(normal % (Vector3d(p.x, p.y, p.z) - centre)));
        e = e->next();
    } while (e != head);
    return gap;
}

// A face of A whose box (enlarged by the distance) meets the common box: its plane is a target,
// and the boxes of its edges' targets lie inside its box.
struct FacePlane {
    const Face* face;
    Plane plane;
    Box box;
};

// A's faces whose boxes meet the region, in list order.
std::vector<FacePlane> facePlanesNear(const Body& a, const Box& region, double distance) {
    std::vector<FacePlane> faces;
    for (const Face* f = a.faceList(); f != nullptr; f = f->next()) {
        if (f->edgeLoop() == nullptr) {
            continue;
        }
        const Box box = enlarged(f->interval(), distance);
        if (boxesMeet(box, region)) {
            faces.push_back({f, f->plane(), box});
        }
    }
    return faces;
}

// Visits the targets of A in a fixed order: A's vertices in the region (their points, gathered
// once in list order), then the edges of the
// loops of the faces listed, then their planes (with their faces; none for the others). Edges whose
// boxes miss the region are visited too; the search passes them over. `edgesWanted(face)` may pass
// over a face's edges, when nothing lies in its box; its plane (whose box is the face's) is then
// passed over as well.
template <typename EdgesWanted, typename Visit>
void forEachTarget(const std::vector<Point3d>& vertices, double distance,
                   const std::vector<FacePlane>& faces, EdgesWanted edgesWanted, Visit visit) {
    for (const Point3d& p : vertices) {
        visit(Target{p, p, Plane(), boxAround(p, p, distance), 0},
              static_cast<const FacePlane*>(nullptr));
    }
    std::vector<bool> wanted(faces.size(), false);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const FacePlane& face = faces[i];
        if (!edgesWanted(face)) {
            continue;
        }
        wanted[i] = true;
        const Edge* head = face.face->edgeLoop();
        const Edge* e = head;
        do {
            const Point3d& p = e->vertex()->point();
            const Point3d& q = e->next()->vertex()->point();
            visit(Target{p, q, Plane(), boxAround(p, q, distance), 1},
                  static_cast<const FacePlane*>(nullptr));
            e = e->next();
        } while (e != head);
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (wanted[i]) {
            visit(Target{Point3d(), Point3d(), faces[i].plane, faces[i].box, 2}, &faces[i]);
        }
    }
}

// A's face planes as (normal x, place in the list) pairs in ascending order, and the first
// pair at or above a value: a counting sort into about one bucket per plane by x (monotone in
// x, so the buckets come in order), each bucket sorted on its own, gives the very order a sort
// of all pairs gives, and a bucket tells where to start looking. Normals that are not numbers
// fall back to a sort and a binary search.
class PlanesByNormalX {
public:
    explicit PlanesByNormalX(const std::vector<FacePlane>& faces) : pairs_(faces.size()) {
        lower_ = kHuge;
        double upper = -kHuge;
        bool numbers = true;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const double x = faces[i].plane.normal.x;
            pairs_[i] = {x, static_cast<int>(i)};
            numbers = numbers && std::isfinite(x);
            lower_ = std::min(lower_, x);
            upper = std::max(upper, x);
        }
        buckets_ = numbers && !pairs_.empty() ? static_cast<int>(pairs_.size()) : 0;
        if (buckets_ == 0) {
            std::sort(pairs_.begin(), pairs_.end());
            return;
        }
        perBucket_ = upper > lower_ ? buckets_ / (upper - lower_) : 0.0;
        start_.assign(buckets_ + 1, 0);
        for (const auto& p : pairs_) {
            ++start_[bucket(p.first) + 1];
        }
        for (int b = 0; b < buckets_; ++b) {
            start_[b + 1] += start_[b];
        }
        std::vector<std::pair<double, int>> sorted(pairs_.size());
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (const auto& p : pairs_) {
            sorted[fill[bucket(p.first)]++] = p;
        }
        for (int b = 0; b < buckets_; ++b) {
            if (start_[b + 1] - start_[b] > 1) {
                std::sort(sorted.begin() + start_[b], sorted.begin() + start_[b + 1]);
            }
        }
        pairs_.swap(sorted);
    }

    const std::vector<std::pair<double, int>>& pairs() const { return pairs_; }

    // The first pair whose x is not below v.
    std::vector<std::pair<double, int>>::const_iterator lowerBound(double v) const {
        const auto below = [](const std::pair<double, int>& i, double w) { return i.first < w; };
        if (buckets_ == 0 || !(v > lower_)) {
            return buckets_ == 0 ? std::lower_bound(pairs_.begin(), pairs_.end(), v, below)
                                 : pairs_.begin();
        }
        // Every pair in an earlier bucket than v's lies below v.
        auto it = pairs_.begin() + start_[bucket(v)];
        while (it != pairs_.end() && it->first < v) {
            ++it;
        }
        return it;
    }

private:
    int bucket(double x) const {
        const double b = (x - lower_) * perBucket_;
        return b >= buckets_ - 1 ? buckets_ - 1 : static_cast<int>(b);
    }

    std::vector<std::pair<double, int>> pairs_;
    double lower_ = 0.0;
    double perBucket_ = 0.0;
    int buckets_ = 0;
    std::vector<int> start_;
};

struct Move {
    Vertex* vertex;
    Point3d from;
    // The plane of A's face the vertex went onto, when it went onto one.
    const Plane* plane;
};

}  // namespace

bool isWalkableOperand(const Body& body) {
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const int n = checkedWalkLength(
            f->edgeLoop(), [](const Edge* e) { return e->next(); },
            [f](const Edge* before, const Edge* e) {
                return e->prev() == before && e->face() == f && e->vertex() != nullptr &&
                       e->vertex()->point().isValid() && checkedRingLength(e) > 0;
            });
        if (n < 0) {
            return false;
        }
    }
    return true;
}

SnapReport snapOperand(Body& b, const Body& a, double distance, bool apply) {
    SnapReport report;
    report.nearestGap = distance;
    if (distance <= 0.0 || a.isNull() || b.isNull()) {
        return report;
    }
    const Box boxA = enlarged(a.interval(), distance);
    const Box boxB = enlarged(b.interval(), distance);
    Box region;
    for (int k = 0; k < 3; ++k) {
        region.lower[k] = std::max(boxA.lower[k], boxB.lower[k]);
        region.upper[k] = std::min(boxA.upper[k], boxB.upper[k]);
        if (region.lower[k] > region.upper[k]) {
            return report;
        }
    }

    // B's vertices in the common box, in list order: only they can come near A.
    std::vector<Vertex*> candidates;
    std::vector<Point3d> points;
    for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        if (meets(region, v->point())) {
            candidates.push_back(v);
            points.push_back(v->point());
        }
    }
    const std::vector<FacePlane> faces = facePlanesNear(a, region, distance);
    // A's vertices in the common box, in list order: both searches below stream them (neither
    // runs without a vertex of B in the box).
    std::vector<Point3d> vertexTargets;
    for (const Vertex* v = points.empty() ? nullptr : a.vertexList(); v != nullptr; v = v->next()) {
        if (meets(region, v->point())) {
            vertexTargets.push_back(v->point());
        }
    }

    // The vertices of B within the distance of some target, whatever their alignment; most
    // operations stop here, having found none. Each target is tried only against the vertices
    // in the cells its box covers; a face none of whose cells holds a vertex has its edges
    // passed over (their boxes lie inside the face's).
    std::vector<double> nearestSquared(points.size(), distance * distance);
    const bool oneCell = points.size() <= kOneCellPoints;
    if (!points.empty()) {
        const PointGrid grid(region, distance, points, oneCell,
                             std::clamp(0.5 * std::sqrt(static_cast<double>(points.size())),
                                        kFewestCellsAlongLongestSide, kMostCellsAlongLongestSide));
        forEachTarget(
            vertexTargets, distance, faces,
            [&grid](const FacePlane& face) {
                PointGrid::Cells cells;
                return grid.cover(face.box, cells) && grid.holdsAny(cells);
            },
            [&](const Target& t, const FacePlane*) {
                PointGrid::Cells cells;
                if (!grid.cover(t.box, cells)) {
                    return;
                }
                grid.forEachPoint(cells, [&](int i) {
                    Point3d onto;
                    nearestOn(t, points[i], nearestSquared[i], onto);
                });
            });
    }
    std::vector<Vertex*> close;
    std::vector<Point3d> closePoints;
    double gapSquared = distance * distance;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (nearestSquared[i] < distance * distance) {
            close.push_back(candidates[i]);
            closePoints.push_back(points[i]);
            gapSquared = std::min(gapSquared, nearestSquared[i]);
        }
    }
    report.nearVertices = static_cast<int>(close.size());
    report.nearestGap = std::sqrt(gapSquared);

    // Faces of B that lie along a face of A: parallel, every corner within the distance of A's
    // plane, boxes meeting. Where such faces overlap without a corner of either inside the
    // other's box, no vertex above is near anything, yet the two planes cross at a tiny angle
    // over the overlap; the face goes onto A's plane whole (below). A's planes are sorted by
    // the x component of their normals, so that each face of B looks only at nearly parallel
    // ones.
    // The same walk keeps B's faces whose boxes meet the common box, in list order: only they
    // can hold a close vertex (below).
    std::vector<std::pair<const Face*, int>> alongFaces;
    std::vector<const Face*> facesNearB;
    {
        // (normal x, place): sorted by x, then by place in `faces`.
        const PlanesByNormalX byX(faces);
        const std::vector<std::pair<double, int>>& planes = byX.pairs();
        const bool anyClose = !close.empty();
        for (const Face* f = b.faceList(); f != nullptr && (anyClose || !planes.empty());
             f = f->next()) {
            const Edge* head = f->edgeLoop();
            if (head == nullptr) {
                continue;
            }
            const bool tryAlong = !planes.empty() && f->plane().isValid();
            if (!tryAlong && !anyClose) {
                continue;
            }
            const Box box = enlarged(f->interval(), distance);
            if (!boxesMeet(box, region)) {
                continue;
            }
            if (anyClose) {
                facesNearB.push_back(f);
            }
            if (!tryAlong) {
                continue;
            }
            const Vector3d& m = f->plane().normal;
            int best = -1;
            double bestGap = distance;
            for (const double sign : {1.0, -1.0}) {
                const double x = sign * m.x;
                const auto first = byX.lowerBound(x - kNormalSpread);
                for (auto it = first; it != planes.end() && it->first <= x + kNormalSpread; ++it) {
                    const FacePlane& t = faces[it->second];
                    if (std::fabs(m % t.plane.normal) < kAligned || !boxesMeet(box, t.box)) {
                        continue;
                    }
                    double gap = 0.0;
                    const Edge* e = head;
                    do {
                        gap = std::max(gap, std::fabs(t.plane.dist(e->vertex()->point())));
                        e = e->next();
                    } while (e != head && gap <= distance);
                    if (gap > 0.0 && (gap < bestGap || (gap == bestGap && it->second < best))) {
                        best = it->second;
                        bestGap = gap;
                    }
                }
            }
            if (best >= 0) {
                alongFaces.push_back({f, best});
                report.nearVertices += checkedLoopLength(head);
                report.nearestGap = 0.0;
            }
        }
    }
    if (close.empty() && alongFaces.empty()) {
        return report;
    }

    // The directions of B's edges and the normals of B's faces at each close vertex, in flat
    // arrays by the vertex's place in `close` (counted, then filled).
    std::vector<std::pair<const Vertex*, int>> place(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) {
        place[i] = {close[i], static_cast<int>(i)};
    }
    std::sort(place.begin(), place.end());
    auto placeOf = [&place](const Vertex* v) {
        const auto found =
            std::lower_bound(place.begin(), place.end(), std::pair<const Vertex*, int>(v, -1));
        return found != place.end() && found->first == v ? found->second : -1;
    };
    std::vector<int> firstDirection(close.size() + 1, 0);
    std::vector<int> firstNormal(close.size() + 1, 0);
    // Visits (place, unit direction) for every edge at a close vertex and (place, normal) for
    // every face at one.
    // Only faces whose boxes hold some close vertex can have one in their loops.
    Box closeBox{Point3d(kHuge, kHuge, kHuge), Point3d(-kHuge, -kHuge, -kHuge)};
    for (const Point3d& p : closePoints) {
        for (int k = 0; k < 3; ++k) {
            closeBox.lower[k] = std::min(closeBox.lower[k], p[k]);
            closeBox.upper[k] = std::max(closeBox.upper[k], p[k]);
        }
    }
    auto forEachIncidence = [&](auto direction, auto normal) {
        for (const Face* f : facesNearB) {
            const Edge* head = f->edgeLoop();
            if (!boxesMeet(enlarged(f->interval(), 0.0), closeBox)) {
                continue;
            }
            const Plane& plane = f->plane();
            const Edge* e = head;
            do {
                const Vertex* from = e->vertex();
                const Vertex* to = e->next()->vertex();
                const int atFrom = placeOf(from);
                const int atTo = placeOf(to);
                if (atFrom >= 0 || atTo >= 0) {
                    const Vector3d along = to->point() - from->point();
                    const double length = along.length();
                    if (length > 0.0) {
                        const Vector3d unit = along * (1.0 / length);
                        if (atFrom >= 0) {
                            direction(atFrom, unit);
                        }
                        if (atTo >= 0) {
                            direction(atTo, unit);
                        }
                    }
                    if (atFrom >= 0 && plane.isValid()) {
                        normal(atFrom, plane.normal);
                    }
                }
                e = e->next();
            } while (e != head);
        }
    };
    forEachIncidence([&](int at, const Vector3d&) { ++firstDirection[at + 1]; },
                     [&](int at, const Vector3d&) { ++firstNormal[at + 1]; });
    for (std::size_t i = 0; i < close.size(); ++i) {
        firstDirection[i + 1] += firstDirection[i];
        firstNormal[i + 1] += firstNormal[i];
    }
    std::vector<Vector3d> directions(firstDirection.back());
    std::vector<Vector3d> normals(firstNormal.back());
    {
        std::vector<int> nextDirection(firstDirection.begin(), firstDirection.end() - 1);
        std::vector<int> nextNormal(firstNormal.begin(), firstNormal.end() - 1);
        forEachIncidence([&](int at, const Vector3d& d) { directions[nextDirection[at]++] = d; },
                         [&](int at, const Vector3d& n) { normals[nextNormal[at]++] = n; });
    }

    // Where each close vertex of B goes: the nearest vertex of A within the distance, else the
    // nearest point on an edge it runs along, else on a face plane it runs along. The targets
    // are visited in their order, each close vertex keeping the nearest of each kind (the first
    // of equals), with the same cells as above.
    struct Nearest {
        double squared;
        Point3d onto;
        const Plane* plane;
        bool found;
    };
    std::vector<Nearest> nearest(3 * close.size(),
                                 Nearest{distance * distance, Point3d(), nullptr, false});
    if (!close.empty()) {
        const PointGrid grid(region, distance, closePoints, oneCell);
        // A box two cells clear of every close vertex covers none of their cells: such targets
        // (most, when few vertices are close) are passed over before their cells are found.
        const double margin = 2.0 * grid.cellSide();
        const Box reach = std::isfinite(margin)
                              ? Box{closeBox.lower - Vector3d(margin, margin, margin),
                                    closeBox.upper + Vector3d(margin, margin, margin)}
                              : region;
        forEachTarget(
            vertexTargets, distance, faces,
            [&](const FacePlane& face) {
                PointGrid::Cells cells;
                return boxesMeet(face.box, reach) && grid.cover(face.box, cells) &&
                       grid.holdsAny(cells);
            },
            [&](const Target& t, const FacePlane* face) {
                PointGrid::Cells cells;
                if (!boxesMeet(t.box, reach) || !grid.cover(t.box, cells)) {
                    return;
                }
                grid.forEachPoint(cells, [&](int c) {
                    const Incidence at{directions.data() + firstDirection[c],
                                       directions.data() + firstDirection[c + 1],
                                       normals.data() + firstNormal[c],
                                       normals.data() + firstNormal[c + 1]};
                    Nearest& n = nearest[3 * c + t.kind];
                    if (runsAlong(t, at) && nearestOn(t, closePoints[c], n.squared, n.onto)) {
                        n.found = true;
                        n.plane = face != nullptr ? &face->plane : nullptr;
                    }
                });
            });
    }
    std::vector<Move> moves;
    for (std::size_t c = 0; c < close.size(); ++c) {
        const Point3d& p = closePoints[c];
        for (int kind = 0; kind < 3; ++kind) {
            const Nearest& n = nearest[3 * c + kind];
            if (!n.found) {
                continue;
            }
            if (n.onto.x != p.x || n.onto.y != p.y || n.onto.z != p.z) {
                moves.push_back({close[c], p, n.plane});
                close[c]->setPoint(n.onto);
            }
            break;
        }
    }
    // Which move (by its place in `moves`) took a vertex; the plane it went onto is the move's.
    std::unordered_map<const Vertex*, std::size_t> movedAt;
    movedAt.reserve(2 * moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        movedAt[moves[i].vertex] = i;
    }
    // The faces of B along faces of A go onto their planes, but for corners already moved.
    for (const auto& along : alongFaces) {
        const Plane& plane = faces[along.second].plane;
        const Edge* head = along.first->edgeLoop();
        const Edge* e = head;
        do {
            Vertex* v = e->vertex();
            const Point3d p = v->point();
            const double gap = plane.dist(p);
            if (gap != 0.0 && movedAt.find(v) == movedAt.end()) {
                movedAt[v] = moves.size();
                moves.push_back({v, p, &plane});
                v->setPoint(p - plane.normal * gap);
            }
            e = e->next();
        } while (e != head);
    }
    if (moves.empty()) {
        return report;
    }
    auto planeOf = [&](const Vertex* v) -> const Plane* {
        const auto found = movedAt.find(v);
        return found == movedAt.end() ? nullptr : moves[found->second].plane;
    };

    // A face of B laid onto a plane of A at some of its vertices goes onto that plane whole:
    // its other vertices follow when they are within the distance, also those beyond A's face
    // (outside the common box), so that the face stays flat.
    bool anyOnPlane = false;
    for (const Move& m : moves) {
        anyOnPlane = anyOnPlane || m.plane != nullptr;
    }
    if (anyOnPlane) {
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            const Edge* head = f->edgeLoop();
            if (head == nullptr || !f->plane().isValid()) {
                continue;
            }
            const Plane* plane = nullptr;
            const Edge* e = head;
            do {
                const Plane* found = planeOf(e->vertex());
                if (found != nullptr && std::fabs(found->normal % f->plane().normal) >= kAligned) {
                    plane = found;
                }
                e = e->next();
            } while (e != head && plane == nullptr);
            if (plane == nullptr) {
                continue;
            }
            bool within = true;
            e = head;
            do {
                within = within && std::fabs(plane->dist(e->vertex()->point())) <= distance;
                e = e->next();
            } while (e != head);
            if (!within) {
                continue;
            }
            e = head;
            do {
                Vertex* v = e->vertex();
                const Point3d p = v->point();
                const double gap = plane->dist(p);
                if (gap != 0.0 && movedAt.find(v) == movedAt.end()) {
                    movedAt[v] = moves.size();
                    moves.push_back({v, p, plane});
                    v->setPoint(p - plane->normal * gap);
                }
                e = e->next();
            } while (e != head);
        }
    }

    // A move that bends a face of B or shrinks an edge of B to nothing is taken back, with
    // every other move of that face; taking moves back may bend other faces, so repeat until
    // nothing changes (each round takes back at least one move, so this ends).
    std::vector<bool> undone(moves.size(), false);
    const double planarLimit = kPlanarShare * gEpsAbs;
    for (bool changed = true; changed;) {
        changed = false;
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            const Edge* head = f->edgeLoop();
            if (head == nullptr) {
                continue;
            }
            bool touched = false;
            bool shrunk = false;
            const Edge* e = head;
            do {
                const auto m = movedAt.find(e->vertex());
                touched = touched || (m != movedAt.end() && !undone[m->second]);
                const Vector3d along = e->next()->vertex()->point() - e->vertex()->point();
                shrunk = shrunk || along % along <= gEpsAbsSqrd;
                e = e->next();
            } while (e != head);
            if (!touched || (!shrunk && planarityGap(f) <= planarLimit)) {
                continue;
            }
            e = head;
            do {
                const auto m = movedAt.find(e->vertex());
                if (m != movedAt.end() && !undone[m->second]) {
                    undone[m->second] = true;
                    moves[m->second].vertex->setPoint(moves[m->second].from);
                    changed = true;
                }
                e = e->next();
            } while (e != head);
        }
    }

    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!undone[i]) {
            ++report.movedVertices;
            report.largestMove =
                std::max(report.largestMove, moves[i].vertex->point().dist(moves[i].from));
        }
    }
    if (!apply) {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            moves[i].vertex->setPoint(moves[i].from);
        }
        return report;
    }
    if (report.movedVertices > 0) {
        b.deleteFaceIntervalsAndPlanes();
        b.modified();
    }
    return report;
}

}  // namespace Facetron
