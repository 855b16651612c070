#include "modeler/boolean/BooleanResultCheck.h"

#include <algorithm>
#include <cmath>

#include "modeler/boolean/BooleanMarks.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/tessellation/TriangleCover.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/LoopSelfContact.h"
#include "modeler/topology/PointInBodyLocation.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Normals of manifold neighbours at least this opposite make a fold of zero thickness; the
// same limit as the validity check's.
constexpr double kFoldedFlat = -0.9999999999;

// An edge this close to the inside of another edge of its loop lies on it, in tolerances: the
// engine merges what lies within one, and the triangulation (and so the validity check) cannot
// cut apart edges a few tolerances apart; wider slivers are sound.
constexpr double kSelfContact = 3.0;

// A changed face whose loop lies farther than this (in tolerances) from its cached plane has
// its plane fitted again before the planarity check.
constexpr double kRefitPlane = 0.1;

// Changed faces of up to this many edges are cut into triangles to see that they cover the loop.
constexpr int kCoverCheckedEdges = 64;

// Loops of more edges than this are gathered into stretches with their boxes as they are
// walked, so that the look for a loop touching itself walks only the stretches near the change
// (a plate's top face holding every hole drilled so far, changed around the newest).
constexpr int kStretchedEdges = 4 * LoopStretches::kEdges;

// The area a loop encloses, by Newell's sums, without touching the face's cached plane: the
// result keeps the plane its face was made with.
double loopArea(const Edge* head, int n) {
    Vector3d twice(0, 0, 0);
    const Edge* e = head;
    for (int i = 0; i < n; ++i, e = e->next()) {
        const Point3d& p = e->vertex()->point();
        const Point3d& q = e->next()->vertex()->point();
        twice.x += (p.y - q.y) * (p.z + q.z);
        twice.y += (p.z - q.z) * (p.x + q.x);
        twice.z += (p.x - q.x) * (p.y + q.y);
    }
    return 0.5 * twice.length();
}

// The faults one edge e of a face on plane can show by itself and with its neighbour across
// it; before is the corner the edge before e starts at (null for the loop's first edge), and
// the edge's part of the face's change and of its distance from the plane is added to changed
// and farthest. Null when it shows none.
const char* edgeFault(const Edge* e, const Plane& plane, const Point3d*& before,
                      Interval3d& changed, double& farthest) {
    const Point3d& corner = e->vertex()->point();
    if (before != nullptr && !(corner.distSqrd(*before) > gEpsAbsSqrd)) {
        return "boolean: an edge shorter than the tolerance";
    }
    before = &corner;
    if (e->isFlagOn(kEdgeNew) && !e->isBridge()) {
        changed += e->vertex()->point();
        changed += e->next()->vertex()->point();
    }
    // A bridge joins a hole to the loop around it, so past it the loop runs along the hole's
    // own edges; one that turns straight back along itself leads to no hole. That is what is
    // left where the engine dropped a region next to an edge of B lying a hair off a face of A
    // and kept that region's rim as a hole of no area.
    if (e->isBridge() && e->next() == e->partner()) {
        return "boolean: a bridge to no hole";
    }
    const double off = std::fabs(plane.dist(corner));
    if (off > gEpsAbs) {
        return "boolean: a face bent out of its plane";
    }
    farthest = std::max(farthest, off);
    const Edge* p = e->partner();
    if (p != e && p->partner() == e && p->face() != nullptr) {
        // The cheap product first: the neighbour's plane is asked for its square root only
        // when the faces look folded.
        const Plane& other = p->face()->plane();
        if (!(plane.normal % other.normal > kFoldedFlat) && other.isValid()) {
            return "boolean: neighbours folded flat";
        }
    }
    return nullptr;
}

}  // namespace

const char* booleanResultFault(const Body& result, unsigned passedMark) {
    LoopStretches stretches;
    for (const Face* f = result.faceList(); f != nullptr; f = f->next()) {
        const Edge* head = f->edgeLoop();
        if (head == nullptr || (passedMark != 0 && f->isFlagOn(passedMark))) {
            continue;
        }
        const Plane& plane = f->plane();
        if (!plane.isValid()) {
            return "boolean: a face without a plane";
        }
        // The box of the edges the operation made in this face: where it changed. Bridges to
        // holes change nothing in the face's shape (and may run far).
        Interval3d changed;
        double farthest = 0.0;
        // Vertices within a tolerance are one to the engine; an edge between two it left apart
        // has no direction anything downstream can trust. Each edge is measured from the
        // previous corner, which the walk has at hand (the last edge once the walk is round).
        const Point3d* before = nullptr;
        // One walk both checks the edges and counts them, checking that the loop closes as
        // checkedLoopLength does (Brent's cycle detection): a loop that does not close is passed
        // over, as it always was, whatever its edges showed. The first fault in loop order is
        // the answer; past it the walk only counts.
        const char* fault = nullptr;
        bool stretched = false;
        stretches.clear();
        int n = 0;
        const Edge* mark = head;
        int power = 1;
        int sinceMark = 0;
        bool closes = false;
        for (const Edge* e = head;;) {
            if (fault == nullptr) {
                fault = edgeFault(e, plane, before, changed, farthest);
                // The stretches begin once the loop is known to be long.
                if (n == kStretchedEdges) {
                    stretched = true;
                    const Edge* s = head;
                    for (int i = 0; i < n; ++i, s = s->next()) {
                        stretches.add(s, s->vertex()->point());
                    }
                }
                if (stretched) {
                    stretches.add(e, e->vertex()->point());
                }
            }
            const Edge* const next = e->next();
            ++n;
            if (next == nullptr || (next == mark && next != head)) {
                break;
            }
            if (next == head) {
                closes = true;
                break;
            }
            if (++sinceMark == power) {
                mark = next;
                power *= 2;
                sinceMark = 0;
            }
            e = next;
        }
        if (!closes) {
            continue;
        }
        if (fault != nullptr) {
            return fault;
        }
        if (before != nullptr && !(head->vertex()->point().distSqrd(*before) > gEpsAbsSqrd)) {
            return "boolean: an edge shorter than the tolerance";
        }
        if (stretched) {
            stretches.close(head->vertex()->point());
        }
        // Only the faces the operation cut or joined can have come to touch themselves, and only
        // where it changed them. Their cached planes may be those of a face they were merged
        // from: fitted again to the loop as it is, a vertex may lie off it. Only a loop not
        // quite on its cached plane can be that far off a fresh fit.
        if (!changed.isNull()) {
            if (farthest > kRefitPlane * gEpsAbs) {
                f->evaluatePlane();
                if (!f->isPlanar(gEpsAbs)) {
                    return "boolean: a face bent out of its plane";
                }
            }
            if (stretched
                    ? loopTouchesItself(stretches.stretches(), kSelfContact * gEpsAbs, changed)
                    : loopTouchesItself(head, n, kSelfContact * gEpsAbs, changed)) {
                return "boolean: a face touching itself";
            }
            // The validity check's own test: the loop's area against the triangles it is cut
            // into. A triangle is its own cover. The faces it has caught have had up to a dozen
            // edges; a face of hundreds (a plate's top with the holes drilled so far) would be cut
            // into triangles at every operation, for the cost of the operation many times over.
            if (n > 3 && n <= kCoverCheckedEdges && !trianglesCoverLoop(f, loopArea(head, n))) {
                return "boolean: a face its triangles do not cover";
            }
        }
    }
    return nullptr;
}

bool emptyResultContradicts(BoolOperType type, const Body& a, const Body& b) {
    // The vertices and edge midpoints of one body, asked against the other: points of the
    // first's boundary, so any of them strictly inside or outside the other says where that
    // part of the boundary lies.
    auto anyPoint = [](const Body& of, const Body& in, PointInBodyLocation where) {
        for (const Face* f = of.faceList(); f != nullptr; f = f->next()) {
            const Edge* head = f->edgeLoop();
            const int n = checkedLoopLength(head);
            const Edge* e = head;
            for (int i = 0; i < n; ++i, e = e->next()) {
                const Point3d& p = e->vertex()->point();
                const Point3d& q = e->next()->vertex()->point();
                if (in.contains(p) == where || in.contains(p + (q - p) * 0.5) == where) {
                    return true;
                }
            }
        }
        return false;
    };
    // Boundary points say nothing where every one of them lies on the other's boundary (two
    // boxes sharing their side faces, say). Points a little inside `of`, behind the centre of
    // each face, fill that gap: any of them strictly inside `of` and at `where` in `in` tells.
    // The step is far larger than any snapping move, so that near-coincident faces cannot
    // blur the answer; a point that misses `of` (a face smaller than the step) is not used.
    auto anyInnerPoint = [](const Body& of, const Body& in, PointInBodyLocation where) {
        const double step = 1e-3 * of.interval().length();
        for (const Face* f = of.faceList(); f != nullptr; f = f->next()) {
            const Edge* head = f->edgeLoop();
            const Plane& plane = f->plane();
            if (head == nullptr || !plane.isValid()) {
                continue;
            }
            const int n = checkedLoopLength(head);
            Vector3d sum(0, 0, 0);
            const Edge* e = head;
            for (int i = 0; i < n; ++i, e = e->next()) {
                const Point3d& p = e->vertex()->point();
                sum = sum + Vector3d(p.x, p.y, p.z);
            }
            const Vector3d centre = sum * (1.0 / n);
            const Point3d inner = Point3d(centre.x, centre.y, centre.z) - plane.normal * step;
            if (of.contains(inner) == eInside && in.contains(inner) == where) {
                return true;
            }
        }
        return false;
    };
    switch (type) {
        case eDifference:
            return anyPoint(a, b, eOutside) || anyInnerPoint(a, b, eOutside);
        case eIntersection:
            return anyPoint(a, b, eInside) || anyPoint(b, a, eInside) ||
                   anyInnerPoint(a, b, eInside) || anyInnerPoint(b, a, eInside);
        default:
            return false;
    }
}

}  // namespace Facetron
