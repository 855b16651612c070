#include "modeler/boolean/OperandSnapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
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

Box enlarged(const Interval3d& in, double by) {
    Box box;
    for (int k = 0; k < 3; ++k) {
        box.lower[k] = in.lower[k] - by;
        box.upper[k] = in.upper[k] + by;
    }
    return box;
}

// A uniform grid over the common box; each cell lists the things of A whose boxes, enlarged
// by the snapping distance, meet it. A point then needs only its own cell.
class SearchGrid {
public:
    SearchGrid(const Box& region, double distance) : region_(region) {
        double longest = 0.0;
        for (int k = 0; k < 3; ++k) {
            longest = std::max(longest, region.upper[k] - region.lower[k]);
        }
        cell_ = std::max(2.0 * distance, longest / kCellsAlongLongestSide);
        for (int k = 0; k < 3; ++k) {
            counts_[k] = static_cast<long long>((region.upper[k] - region.lower[k]) / cell_) + 1;
        }
    }

    void insert(const Box& box, int item) {
        long long lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            if (box.upper[k] < region_.lower[k] || box.lower[k] > region_.upper[k]) {
                return;
            }
            lo[k] = index(k, box.lower[k]);
            hi[k] = index(k, box.upper[k]);
        }
        for (long long i = lo[0]; i <= hi[0]; ++i) {
            for (long long j = lo[1]; j <= hi[1]; ++j) {
                for (long long l = lo[2]; l <= hi[2]; ++l) {
                    cells_[key(i, j, l)].push_back(item);
                }
            }
        }
    }

    const std::vector<int>* at(const Point3d& p) const {
        const auto found = cells_.find(key(index(0, p.x), index(1, p.y), index(2, p.z)));
        return found == cells_.end() ? nullptr : &found->second;
    }

private:
    long long index(int k, double c) const {
        const long long i = static_cast<long long>(std::floor((c - region_.lower[k]) / cell_));
        return std::min(std::max(i, 0LL), counts_[k] - 1);
    }
    long long key(long long i, long long j, long long l) const {
        return (i * counts_[1] + j) * counts_[2] + l;
    }

    Box region_;
    double cell_;
    long long counts_[3];
    std::unordered_map<long long, std::vector<int>> cells_;
};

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

struct Incidence {
    std::vector<Vector3d> edgeDirections;  // unit, of B's edges leaving or reaching the vertex
    std::vector<Vector3d> faceNormals;     // unit, of B's faces at the vertex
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
        for (const Vector3d& d : at.edgeDirections) {
            if (std::fabs(d % along) >= kAligned * length) {
                return true;
            }
        }
        return false;
    }
    for (const Vector3d& n : at.faceNormals) {
        if (std::fabs(n % t.plane.normal) >= kAligned) {
            return true;
        }
    }
    return false;
}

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

    // What of A lies near B, in the order vertices, edges, face planes.
    std::vector<Target> targets;
    SearchGrid grid(region, distance);
    auto add = [&](Target t) {
        grid.insert(t.box, static_cast<int>(targets.size()));
        targets.push_back(t);
    };
    for (const Vertex* v = a.vertexList(); v != nullptr; v = v->next()) {
        if (meets(region, v->point())) {
            add({v->point(), v->point(), Plane(), boxAround(v->point(), v->point(), distance), 0});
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
            add({p, q, Plane(), boxAround(p, q, distance), 1});
            e = e->next();
        } while (e != head);
    }
    for (const Face* f = a.faceList(); f != nullptr; f = f->next()) {
        if (f->edgeLoop() == nullptr) {
            continue;
        }
        const Interval3d& box = f->interval();
        add({Point3d(), Point3d(), f->plane(), enlarged(box, distance), 2});
    }

    // The directions of B's edges and the normals of B's faces at each of its vertices.
    std::unordered_map<const Vertex*, Incidence> incidence;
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
            if (meets(region, from->point()) || meets(region, to->point())) {
                const Vector3d along = to->point() - from->point();
                const double length = along.length();
                if (length > 0.0) {
                    const Vector3d unit = along * (1.0 / length);
                    incidence[from].edgeDirections.push_back(unit);
                    incidence[to].edgeDirections.push_back(unit);
                }
                if (plane.isValid()) {
                    incidence[from].faceNormals.push_back(plane.normal);
                }
            }
            e = e->next();
        } while (e != head);
    }

    // Where each vertex of B inside the region goes: the nearest vertex of A within the
    // distance, else the nearest point on an edge it runs along, else on a face plane it runs
    // along.
    std::vector<Move> moves;
    for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        const Point3d p = v->point();
        if (!meets(region, p)) {
            continue;
        }
        const std::vector<int>* near = grid.at(p);
        if (near == nullptr) {
            continue;
        }
        const Incidence& at = incidence[v];
        Point3d onto;
        int winner = -1;
        for (int kind = 0; kind < 3 && winner < 0; ++kind) {
            double bestSquared = distance * distance;
            for (int i : *near) {
                if (targets[i].kind == kind && runsAlong(targets[i], at) &&
                    nearestOn(targets[i], p, bestSquared, onto)) {
                    winner = i;
                }
            }
        }
        if (winner >= 0 && (onto.x != p.x || onto.y != p.y || onto.z != p.z)) {
            moves.push_back({v, p, targets[winner].kind == 2 ? &targets[winner].plane : nullptr});
            v->setPoint(onto);
        }
    }

    // A face of B laid onto a plane of A at some of its vertices goes onto that plane whole:
    // its other vertices follow when they are within the distance, also those beyond A's face
    // (outside the common box), so that the face stays flat.
    std::unordered_map<const Vertex*, const Plane*> onPlane;
    std::unordered_map<const Vertex*, bool> movedOnce;
    for (const Move& m : moves) {
        movedOnce[m.vertex] = true;
        if (m.plane != nullptr) {
            onPlane[m.vertex] = m.plane;
        }
    }
    if (!onPlane.empty()) {
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            const Edge* head = f->edgeLoop();
            if (head == nullptr || !f->plane().isValid()) {
                continue;
            }
            const Plane* plane = nullptr;
            const Edge* e = head;
            do {
                const auto found = onPlane.find(e->vertex());
                if (found != onPlane.end() &&
                    std::fabs(found->second->normal % f->plane().normal) >= kAligned) {
                    plane = found->second;
                }
                e = e->next();
            } while (e != head && plane == nullptr);
            if (plane == nullptr) {
                continue;
            }
            bool near = true;
            e = head;
            do {
                near = near && std::fabs(plane->dist(e->vertex()->point())) <= distance;
                e = e->next();
            } while (e != head);
            if (!near) {
                continue;
            }
            e = head;
            do {
                Vertex* v = e->vertex();
                const Point3d p = v->point();
                const double gap = plane->dist(p);
                if (gap != 0.0 && movedOnce.find(v) == movedOnce.end()) {
                    movedOnce[v] = true;
                    moves.push_back({v, p, plane});
                    v->setPoint(p - plane->normal * gap);
                    onPlane[v] = plane;
                }
                e = e->next();
            } while (e != head);
        }
    }
    if (moves.empty()) {
        return report;
    }

    // A move that bends a face of B or shrinks an edge of B to nothing is taken back, with
    // every other move of that face; taking moves back may bend other faces, so repeat until
    // nothing changes (each round takes back at least one move, so this ends).
    std::unordered_map<const Vertex*, std::size_t> movedAt;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        movedAt[moves[i].vertex] = i;
    }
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
