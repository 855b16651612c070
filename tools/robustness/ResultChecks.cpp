/*
 * Checks Boolean results beyond the engine's own yes-or-no validity test. checkStructure runs the
 * general body checker first. Where every partner ring is a pair, it groups faces into shells by
 * union-find and counts each shell's vertex fans, half-edges and faces to test its Euler
 * characteristic. isValidQuietly runs Body::isValid with standard output sent to /dev/null,
 * validityHint names which geometric rules the body breaks, and printOverlappingFaces dumps faces
 * whose triangles fold over. isNearSurface measures a point against faces and edges. Every loop
 * walk shares kWalkLimit, so a broken ring cannot hang it, and the runner calls checkStructure
 * before any other walk.
 */
#include "tools/robustness/ResultChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <unistd.h>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/tessellation/OutputTriangleCallback.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace robustness {

namespace {

// Loops and rings longer than this mean a broken body; the structural checker has vouched for
// them before any walk here, so this only keeps the walks finite.
constexpr int kWalkLimit = 1 << 20;

// Calls f on each half-edge of each face's loop, in face-list order, and skips faces with no loop.
// Each face gets at most kWalkLimit calls.
template <class F>
void forEachEdge(const Body& body, F f) {
    for (const Face* face = body.faceList(); face != nullptr; face = face->next()) {
        const Edge* e = face->edgeLoop();
        if (e == nullptr) {
            continue;
        }
        int steps = 0;
        do {
            f(e);
            e = e->next();
        } while (e != face->edgeLoop() && ++steps < kWalkLimit);
    }
}

// Faces joined through partner rings, by union-find.
class Shells {
public:
    // Each face gets an index in face-list order and starts as its own root. Joining every
    // half-edge's face with its partner's face then leaves one set per group of faces reachable
    // through partners.
    explicit Shells(const Body& body) {
        for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
            index_.emplace(f, static_cast<int>(parent_.size()));
            parent_.push_back(static_cast<int>(parent_.size()));
        }
        forEachEdge(body, [this](const Edge* e) { join(e->face(), e->partner()->face()); });
    }

    int of(const Face* f) { return find(index_.at(f)); }
    int size() const { return static_cast<int>(parent_.size()); }

private:
    // Path halving: each step points i at its grandparent, which keeps the trees shallow over
    // repeated lookups.
    int find(int i) {
        while (parent_[i] != i) {
            i = parent_[i] = parent_[parent_[i]];
        }
        return i;
    }
    // Puts a's root under b's root. Joining two faces already in one set only rewrites a root to
    // itself.
    void join(const Face* a, const Face* b) { parent_[find(index_.at(a))] = find(index_.at(b)); }

    std::unordered_map<const Face*, int> index_;
    std::vector<int> parent_;
};

// Whether every partner ring is a pair, as in a closed manifold body.
bool isClosedOfPairs(const Body& body) {
    bool pairs = true;
    // A ring of three or four partners always has some edge whose partner's partner is not itself,
    // so such a ring makes the body not closed of pairs.
    forEachEdge(body, [&](const Edge* e) { pairs = pairs && e->partner()->partner() == e; });
    return pairs;
}

// For a body of pairs only: each shell's Euler characteristic is even and at most 2, unless a
// vertex of the shell is pinched.
std::string checkShells(const Body& body) {
    Shells shells(body);
    struct Count {
        int vertices = 0, halfEdges = 0, faces = 0;
        bool pinched = false;
    };
    std::vector<Count> count(shells.size());
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        ++count[shells.of(f)].faces;
    }
    // The fans around each vertex: edges leaving it, walked as e -> partner of e's predecessor.
    std::unordered_map<const Vertex*, std::vector<const Edge*>> leaving;
    forEachEdge(body, [&](const Edge* e) {
        ++count[shells.of(e->face())].halfEdges;
        leaving[e->vertex()].push_back(e);
    });
    // Marks half-edges already walked as part of a fan, so that each fan around a vertex is
    // counted once.
    std::unordered_map<const Edge*, bool> seen;
    for (const auto& entry : leaving) {
        std::unordered_map<int, int> fansPerShell;
        for (const Edge* start : entry.second) {
            if (seen[start]) {
                continue;
            }
            const Edge* x = start;
            int steps = 0;
            do {
                seen[x] = true;
                // x leaves the vertex and x's predecessor arrives at it, so the predecessor's
                // partner leaves the same vertex in the neighbouring face. Repeating this steps
                // around the vertex face by face.
                x = x->prev()->partner();
            } while (x != start && ++steps < kWalkLimit);
            // A vertex counts once for each shell it touches. More than one fan in the same shell
            // means the faces around it split into separate cycles, so it is pinched.
            ++fansPerShell[shells.of(start->face())];
        }
        for (const auto& fans : fansPerShell) {
            ++count[fans.first].vertices;
            count[fans.first].pinched = count[fans.first].pinched || fans.second > 1;
        }
    }
    for (int i = 0; i < shells.size(); ++i) {
        const Count& c = count[i];
        // Only root indices collect faces, so this also skips every non-root slot. Pinched shells
        // are skipped because their characteristic may take any value.
        if (c.faces == 0 || c.pinched) {
            continue;
        }
        // Pairs are assumed, so each edge is two half-edges. For a cube, V 8 minus 24/2 edges plus
        // F 6 gives 2, which passes; a torus gives 0, which also passes; an odd value or a value
        // above 2 fails.
        const int euler = c.vertices - c.halfEdges / 2 + c.faces;
        if (euler > 2 || euler % 2 != 0) {
            char text[120];
            std::snprintf(text, sizeof text,
                          "shell of %d faces with Euler characteristic %d (V %d, E %d)", c.faces,
                          euler, c.vertices, c.halfEdges / 2);
            return text;
        }
    }
    return "";
}

double segmentDistance(const Point3d& p, const Point3d& a, const Point3d& b) {
    const Vector3d ab = b - a;
    const double l2 = ab.lengthSqrd();
    // t is the position of p's projection along ab, clamped to [0, 1]. A zero-length segment falls
    // back to its end a.
    double t = l2 > 0.0 ? ((p - a) % ab) / l2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return p.dist(a + ab * t);
}

// Even-odd rule in the coordinate plane most across the normal; bridge edges run both ways and
// cancel.
bool projectsIntoLoop(const Face* f, const Point3d& q, const Vector3d& normal) {
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    // Drops the axis where the normal is largest, so the projected loop keeps the most area. For
    // normal (0, 0.1, -0.9), z is dropped, u is x and v is y.
    const int drop = ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2);
    const int u = drop == 0 ? 1 : 0;
    const int v = drop == 2 ? 1 : 2;
    bool inside = false;
    const Edge* e = f->edgeLoop();
    int steps = 0;
    do {
        const Point3d& a = e->vertex()->point();
        const Point3d& b = e->next()->vertex()->point();
        // The half-open comparison counts a vertex lying exactly on q's v line only once.
        // Straddling guarantees a[v] and b[v] differ, so the division is never by zero. Each
        // crossing to the right of q toggles the parity.
        if ((a[v] > q[v]) != (b[v] > q[v])) {
            const double cross = a[u] + (q[v] - a[v]) * (b[u] - a[u]) / (b[v] - a[v]);
            inside = cross > q[u] ? !inside : inside;
        }
        e = e->next();
    } while (e != f->edgeLoop() && ++steps < kWalkLimit);
    return inside;
}

// Unsigned triangle areas: triangles folding over each other show up as a surplus.
class TriangleAreaSum : public OutputTriangleCallback {
public:
    // Fans the polygon out from its first vertex. Each triangle adds half the length of the cross
    // product of its two sides, so folded triangles add area instead of cancelling.
    void outputTriangle(Edge* const* edges, int count) override {
        const Point3d& a = edges[0]->vertex()->point();
        for (int i = 1; i + 1 < count; ++i) {
            sum += 0.5 * ((edges[i]->vertex()->point() - a) * (edges[i + 1]->vertex()->point() - a))
                             .length();
        }
    }
    // Strips are ignored, since every caller here asks for eTriangles.
    void outputTriStrip(Edge* const*, int, bool) override {}

    double sum = 0.0;
};

}  // namespace

// The general checker's verdict decides null bodies and bodies with rings other than pairs, even
// when that verdict is "". Only closed bodies of pairs go on to the shell test.
std::string checkStructure(const Body& result) {
    const std::string problem = checkBodyOfAnyShape(result);
    if (!problem.empty() || result.isNull() || !isClosedOfPairs(result)) {
        return problem;
    }
    return checkShells(result);
}

// Flushing before the redirect keeps earlier buffered output out of /dev/null, and flushing after
// it sends isValid's buffered report there. If the descriptor cannot be duplicated or /dev/null
// opened, the check runs with its report shown.
bool isValidQuietly(const Body& result, bool report) {
    if (report) {
        return result.isValid();
    }
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    FILE* sink = std::fopen("/dev/null", "w");
    if (saved < 0 || sink == nullptr) {
        if (sink != nullptr) {
            std::fclose(sink);
        }
        return result.isValid();
    }
    dup2(fileno(sink), STDOUT_FILENO);
    const bool valid = result.isValid();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(sink);
    return valid;
}

std::string validityHint(const Body& result) {
    std::string hint;
    // Adds each phrase once, separated by commas, so many faces breaking one rule give a short
    // hint.
    auto note = [&hint](const char* text) {
        if (hint.find(text) == std::string::npos) {
            hint += hint.empty() ? text : std::string(", ") + text;
        }
    };
    for (const Face* f = result.faceList(); f != nullptr; f = f->next()) {
        if (f->edgeLoop() == nullptr) {
            continue;
        }
        // A normal that is not of unit length within 1e-10 is taken to mean the face has no plane.
        if (std::fabs(f->plane().normal.length() - 1.0) > 1e-10) {
            note("face without a plane");
        } else if (!f->isPlanar(gEpsAbs)) {
            note("face not planar within gEpsAbs");
        }
        // Catches loops of one or two edges: in both, two steps forward return to the start.
        if (f->edgeLoop()->next()->next() == f->edgeLoop()) {
            note("face of fewer than three edges");
        }
        double perimeter = 0.0, area = 0.0;
        Point3d centroid;
        f->massProperties(result, true, true, perimeter, area, centroid);
        // The negated form also treats a NaN area as having no area.
        if (!(area > gEpsAbsSqrd)) {
            note("face without area");
        } else {
            TriangleAreaSum triangles;
            try {
                f->triangulate(&triangles, eTriangles);
                // The tolerance is relative: a loop area of 2 with a triangle sum of 2.0003
                // differs by 3e-4, which exceeds 2e-4, so the face counts as overlapping.
                if (std::fabs(triangles.sum - area) > 1e-4 * area) {
                    note("face triangles overlap");
                }
            } catch (ErrorCode) {
                note("face cannot be triangulated");
            }
        }
        const Edge* e = f->edgeLoop();
        int steps = 0;
        do {
            if (e->isApprox() != e->partner()->isApprox() ||
                e->isBridge() != e->partner()->isBridge()) {
                note("partners with different flags");
            }
            if (!(e->vector().lengthSqrd() > gEpsAbsSqrd)) {
                note("edge not longer than gEpsAbs");
            }
            const Face* g = e->partner()->face();
            // Manifold neighbours with normals whose dot product is at most -0.9999999999 face
            // almost exactly opposite ways, that is, they are folded flat onto each other.
            if (e->isManifold() && std::fabs(g->plane().normal.length() - 1.0) <= 1e-10 &&
                !(f->plane().normal % g->plane().normal > -0.9999999999)) {
                note("manifold neighbours folded flat onto each other");
            }
            e = e->next();
        } while (e != f->edgeLoop() && ++steps < kWalkLimit);
    }
    std::unordered_set<const Vertex*> usedVertices;
    std::unordered_set<const Surface*> usedSurfaces;
    for (const Face* f = result.faceList(); f != nullptr; f = f->next()) {
        usedSurfaces.insert(f->surface());
    }
    forEachEdge(result, [&](const Edge* e) {
        usedVertices.insert(e->vertex());
        const Edge* r = e->partner();
        if (r == e) {
            note("edge without partner");
        } else if (r->vertex() != e->vertex() && r->next()->vertex() != e->vertex()) {
            note("partners between different vertices");
        }
        if (e->isBridge() && !e->partner()->face()->plane().isEqual(e->face()->plane())) {
            note("bridge between faces of different planes");
        }
    });
    for (const Vertex* v = result.vertexList(); v != nullptr; v = v->next()) {
        if (usedVertices.count(v) == 0) {
            note("vertex on no loop");
        }
    }
    for (const Surface* s = result.surfaceList(); s != nullptr; s = s->next()) {
        if (usedSurfaces.count(s) == 0) {
            note("surface of no face");
        }
    }
    // Rebuilds the vertices' box, widened by 10 gEpsAbs on every side. The cached box must match
    // it to within gEpsAbs at both corners.
    if (result.isFlagOn(kBodyIntervalValidFlag)) {
        Point3d lower(kMaxReal, kMaxReal, kMaxReal), upper(kMinReal, kMinReal, kMinReal);
        for (const Vertex* v = result.vertexList(); v != nullptr; v = v->next()) {
            for (int k = 0; k < 3; ++k) {
                lower[k] = std::min(lower[k], v->point()[k] - 10 * gEpsAbs);
                upper[k] = std::max(upper[k], v->point()[k] + 10 * gEpsAbs);
            }
        }
        const Interval3d& cached = result.interval();
        if (cached.lower.distSqrd(lower) > gEpsAbsSqrd ||
            cached.upper.distSqrd(upper) > gEpsAbsSqrd) {
            note("cached box out of date");
        }
    }
    // Also flags a NaN volume.
    if (!(result.volume() > gEpsAbsSqrd)) {
        note("no enclosed volume");
    }
    try {
        if (result.convexHull().isNull()) {
            note("empty convex hull");
        }
    } catch (ErrorCode code) {
        // Appended directly rather than through note, and carries the thrown code's text.
        hint += (hint.empty() ? "" : ", ") + std::string("convex hull of the vertices throws ") +
                errorString(code);
    }
    return hint;
}

// Uses the same overlap test as validityHint. Faces without a plane, without area, or that cannot
// be triangulated are skipped.
void printOverlappingFaces(const Body& result) {
    for (const Face* f = result.faceList(); f != nullptr; f = f->next()) {
        if (f->edgeLoop() == nullptr || std::fabs(f->plane().normal.length() - 1.0) > 1e-10) {
            continue;
        }
        double perimeter = 0.0, area = 0.0;
        Point3d centroid;
        f->massProperties(result, true, true, perimeter, area, centroid);
        TriangleAreaSum triangles;
        try {
            f->triangulate(&triangles, eTriangles);
        } catch (ErrorCode) {
            continue;
        }
        if (!(area > gEpsAbsSqrd) || std::fabs(triangles.sum - area) <= 1e-4 * area) {
            continue;
        }
        // The loop in the face's plane: u along the first edge's direction, v = n × u.
        const Vector3d n = f->plane().normal;
        Vector3d u = f->edgeLoop()->vector();
        // Removes u's normal component before normalizing, so that u and v = n × u form an
        // orthonormal frame in the face's plane.
        u = (u - n * (u % n)).normalize();
        const Vector3d v = n * u;
        const Point3d& o = f->edgeLoop()->vertex()->point();
        std::printf("  face %p: loop area %.17g, triangles %.17g, normal (%.17g, %.17g, %.17g)\n",
                    static_cast<const void*>(f), area, triangles.sum, n.x, n.y, n.z);
        const Edge* e = f->edgeLoop();
        int steps = 0;
        do {
            const Vector3d d = e->vertex()->point() - o;
            // Each vertex is printed with its in-plane coordinates relative to the loop's first
            // vertex, its distance off the plane and its edge's flags.
            std::printf("    %p (%.17g, %.17g) off %.3g%s%s\n",
                        static_cast<const void*>(e->vertex()), d % u, d % v,
                        f->plane().dist(e->vertex()->point()), e->isBridge() ? " bridge" : "",
                        e->isApprox() ? " approx" : "");
            e = e->next();
        } while (e != f->edgeLoop() && ++steps < kWalkLimit);
    }
}

// A face with a valid plane that lies farther than distance from p is skipped entirely, edges
// included. Otherwise p is near if its projection falls inside the loop. Faces without a valid
// plane are tested only through their edges.
bool isNearSurface(const Body& body, const Point3d& p, double distance) {
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Edge* head = f->edgeLoop();
        if (head == nullptr) {
            continue;
        }
        const Plane& plane = f->plane();
        if (plane.isValid()) {
            const double above = plane.dist(p);
            if (std::fabs(above) > distance) {
                continue;
            }
            if (projectsIntoLoop(f, plane.project(p), plane.normal)) {
                return true;
            }
        }
        const Edge* e = head;
        int steps = 0;
        do {
            if (segmentDistance(p, e->vertex()->point(), e->next()->vertex()->point()) <=
                distance) {
                return true;
            }
            e = e->next();
        } while (e != head && ++steps < kWalkLimit);
    }
    return false;
}

}  // namespace robustness
}  // namespace Facetron
