#include "modeler/boolean/OperandSnapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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
// Up to this many pairs of a vertex of B and a target of A are tried one by one, which is
// cheaper than a grid.
constexpr std::size_t kDirectPairs = 4096;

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

// A uniform grid over the common box; each cell lists the targets whose boxes meet it, in
// the targets' order. The lists sit in one array, cell after cell (counted first, then
// filled), so that the grid costs two allocations however many cells it has. A point then
// needs only the list of its own cell.
class SearchGrid {
public:
    SearchGrid(const Box& region, double distance, const std::vector<Target>& targets)
        : region_(region) {
        double longest = 0.0;
        for (int k = 0; k < 3; ++k) {
            longest = std::max(longest, region.upper[k] - region.lower[k]);
        }
        cell_ = std::max(2.0 * distance, longest / kCellsAlongLongestSide);
        for (int k = 0; k < 3; ++k) {
            counts_[k] = static_cast<int>((region.upper[k] - region.lower[k]) / cell_) + 1;
        }
        const std::size_t cells = static_cast<std::size_t>(counts_[0]) * counts_[1] * counts_[2];
        // first_[c + 1] counts the entries of cell c, then (summed) first_[c] is where c's
        // list starts; filling moves each start to the next cell's, and a shift puts it back.
        first_.assign(cells + 1, 0);
        for (const Target& t : targets) {
            forEachCell(t.box, [this](std::size_t c) { ++first_[c + 1]; });
        }
        for (std::size_t c = 0; c < cells; ++c) {
            first_[c + 1] += first_[c];
        }
        items_.resize(first_[cells]);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            forEachCell(targets[i].box,
                        [this, i](std::size_t c) { items_[first_[c]++] = static_cast<int>(i); });
        }
        for (std::size_t c = cells; c > 0; --c) {
            first_[c] = first_[c - 1];
        }
        first_[0] = 0;
    }

    // The targets listed in the cell of p: [begin, end).
    const int* begin(const Point3d& p) const { return items_.data() + first_[cell(p)]; }
    const int* end(const Point3d& p) const { return items_.data() + first_[cell(p) + 1]; }

private:
    template <typename Visit>
    void forEachCell(const Box& box, Visit visit) const {
        int lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            if (box.upper[k] < region_.lower[k] || box.lower[k] > region_.upper[k]) {
                return;
            }
            lo[k] = index(k, box.lower[k]);
            hi[k] = index(k, box.upper[k]);
        }
        for (int i = lo[0]; i <= hi[0]; ++i) {
            for (int j = lo[1]; j <= hi[1]; ++j) {
                for (int l = lo[2]; l <= hi[2]; ++l) {
                    visit((static_cast<std::size_t>(i) * counts_[1] + j) * counts_[2] + l);
                }
            }
        }
    }
    int index(int k, double c) const {
        const double i = std::floor((c - region_.lower[k]) / cell_);
        return i <= 0.0 ? 0 : i >= counts_[k] - 1 ? counts_[k] - 1 : static_cast<int>(i);
    }
    std::size_t cell(const Point3d& p) const {
        return (static_cast<std::size_t>(index(0, p.x)) * counts_[1] + index(1, p.y)) * counts_[2] +
               index(2, p.z);
    }

    Box region_;
    double cell_;
    int counts_[3];
    std::vector<std::size_t> first_;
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

// Visits the targets of A whose boxes meet the region: A's vertices, then the edges of its
// face loops, then its face planes.
template <typename Visit>
void forEachTarget(const Body& a, const Box& region, double distance, Visit visit) {
    auto meetsRegion = [&region](const Box& box) {
        for (int k = 0; k < 3; ++k) {
            if (box.upper[k] < region.lower[k] || box.lower[k] > region.upper[k]) {
                return false;
            }
        }
        return true;
    };
    for (const Vertex* v = a.vertexList(); v != nullptr; v = v->next()) {
        if (meets(region, v->point())) {
            visit(Target{v->point(), v->point(), Plane(),
                         boxAround(v->point(), v->point(), distance), 0});
        }
    }
    for (const Face* f = a.faceList(); f != nullptr; f = f->next()) {
        const Edge* head = f->edgeLoop();
        if (head == nullptr) {
            continue;
        }
        const Edge* e = head;
        do {
            const Point3d& p = e->vertex()->point();
            const Point3d& q = e->next()->vertex()->point();
            const Box box = boxAround(p, q, distance);
            if (meetsRegion(box)) {
                visit(Target{p, q, Plane(), box, 1});
            }
            e = e->next();
        } while (e != head);
    }
    for (const Face* f = a.faceList(); f != nullptr; f = f->next()) {
        if (f->edgeLoop() == nullptr) {
            continue;
        }
        const Box box = enlarged(f->interval(), distance);
        if (meetsRegion(box)) {
            visit(Target{Point3d(), Point3d(), f->plane(), box, 2});
        }
    }
}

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

    // What of A lies near the common box, in the order vertices, edges, face planes; counted
    // first so that the list is one allocation.
    std::size_t targetCount = 0;
    std::size_t candidateCount = 0;
    forEachTarget(a, region, distance, [&targetCount](const Target&) { ++targetCount; });
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        candidateCount += meets(region, v->point()) ? 1 : 0;
    }
    if (targetCount == 0) {
        return report;
    }
    std::vector<Target> targets;
    targets.reserve(targetCount);
    forEachTarget(a, region, distance, [&targets](const Target& t) { targets.push_back(t); });

    // Few pairs are tried directly; many go through a grid, which finds the same targets (a
    // target within the distance of a point has the point in its box, hence in its cells).
    std::unique_ptr<SearchGrid> grid;
    if (targetCount * candidateCount > kDirectPairs) {
        grid = std::make_unique<SearchGrid>(region, distance, targets);
    }
    auto near = [&](const Point3d& p, auto visit) {
        if (grid) {
            for (const int* i = grid->begin(p); i != grid->end(p); ++i) {
                visit(*i);
            }
        } else {
            for (std::size_t i = 0; i < targets.size(); ++i) {
                visit(static_cast<int>(i));
            }
        }
    };

    // The vertices of B within the distance of some target, whatever their alignment; most
    // operations stop here, having found none.
    std::vector<Vertex*> close;
    for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        const Point3d p = v->point();
        if (!meets(region, p)) {
            continue;
        }
        bool found = false;
        double bestSquared = distance * distance;
        Point3d onto;
        near(p, [&](int i) { found = nearestOn(targets[i], p, bestSquared, onto) || found; });
        if (found) {
            close.push_back(v);
        }
    }
    report.nearVertices = static_cast<int>(close.size());

    // Faces of B that lie along a face of A: parallel, every corner within the distance of A's
    // plane, boxes meeting. Where such faces overlap without a corner of either inside the
    // other's box, no vertex above is near anything, yet the two planes cross at a tiny angle
    // over the overlap; the face goes onto A's plane whole (below). A's planes are sorted by
    // the x component of their normals, so that each face of B looks only at nearly parallel
    // ones.
    std::vector<std::pair<const Face*, int>> alongFaces;
    {
        std::vector<int> planes;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].kind == 2) {
                planes.push_back(static_cast<int>(i));
            }
        }
        auto normalX = [&targets](int i) { return targets[i].plane.normal.x; };
        std::sort(planes.begin(), planes.end(), [&](int i, int j) {
            return normalX(i) < normalX(j) || (normalX(i) == normalX(j) && i < j);
        });
        for (const Face* f = b.faceList(); f != nullptr && !planes.empty(); f = f->next()) {
            const Edge* head = f->edgeLoop();
            if (head == nullptr || !f->plane().isValid()) {
                continue;
            }
            const Box box = enlarged(f->interval(), distance);
            if (!boxesMeet(box, region)) {
                continue;
            }
            const Vector3d& m = f->plane().normal;
            int best = -1;
            double bestGap = distance;
            for (const double sign : {1.0, -1.0}) {
                const double x = sign * m.x;
                auto first = std::lower_bound(planes.begin(), planes.end(), x - kNormalSpread,
                                              [&](int i, double v) { return normalX(i) < v; });
                for (auto it = first; it != planes.end() && normalX(*it) <= x + kNormalSpread;
                     ++it) {
                    const Target& t = targets[*it];
                    if (std::fabs(m % t.plane.normal) < kAligned || !boxesMeet(box, t.box)) {
                        continue;
                    }
                    double gap = 0.0;
                    const Edge* e = head;
                    do {
                        gap = std::max(gap, std::fabs(t.plane.dist(e->vertex()->point())));
                        e = e->next();
                    } while (e != head && gap <= distance);
                    if (gap > 0.0 && (gap < bestGap || (gap == bestGap && *it < best))) {
                        best = *it;
                        bestGap = gap;
                    }
                }
            }
            if (best >= 0) {
                alongFaces.push_back({f, best});
                report.nearVertices += checkedLoopLength(head);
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
    auto forEachIncidence = [&](auto direction, auto normal) {
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            const Edge* head = f->edgeLoop();
            if (head == nullptr) {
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
    // nearest point on an edge it runs along, else on a face plane it runs along.
    std::vector<Move> moves;
    for (std::size_t c = 0; c < close.size(); ++c) {
        Vertex* v = close[c];
        const Point3d p = v->point();
        const Incidence at{directions.data() + firstDirection[c],
                           directions.data() + firstDirection[c + 1],
                           normals.data() + firstNormal[c], normals.data() + firstNormal[c + 1]};
        Point3d onto;
        int winner = -1;
        for (int kind = 0; kind < 3 && winner < 0; ++kind) {
            double bestSquared = distance * distance;
            near(p, [&](int i) {
                if (targets[i].kind == kind && runsAlong(targets[i], at) &&
                    nearestOn(targets[i], p, bestSquared, onto)) {
                    winner = i;
                }
            });
        }
        if (winner >= 0 && (onto.x != p.x || onto.y != p.y || onto.z != p.z)) {
            moves.push_back({v, p, targets[winner].kind == 2 ? &targets[winner].plane : nullptr});
            v->setPoint(onto);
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
        const Plane& plane = targets[along.second].plane;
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
