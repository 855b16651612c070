/*
 * Finds vertices and faces of a body by point or plane, gathers the fan of edges that leave a
 * vertex, and splits edges so that given points become vertices. Point tests use the gEpsAbs
 * tolerance, comparing squared distances where possible. Each ring walk first counts the partner
 * ring with checkedRingLength and refuses a broken ring with eBadInput. The two-point breakEdge
 * chains the other functions: it makes p and q vertices, then searches p's fan for an edge whose
 * successor starts at q's vertex.
 */
#include "modeler/topology/BodySearch.h"

#include <algorithm>

#include "modeler/geometry/Darray.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Turns checkedRingLength's negative result for a broken ring into eBadInput.
int ringLength(const Edge* e) {
    const int n = checkedRingLength(e);
    if (n < 0) {
        throw eBadInput;
    }
    return n;
}

// Merges into out every member of e's ring that starts at v.
void mergeRingMembersStartingAt(const Edge* e, const Vertex* v, Darray& out) {
    const int n = ringLength(e);
    Edge* m = const_cast<Edge*>(e);
    // The ring is walked through partner() for exactly its counted length, so e itself is also
    // tested.
    for (int i = 0; i < n; ++i, m = m->partner()) {
        if (m->vertex() == v) {
            out.merge(m);
        }
    }
}

// A null edge, or an edge with no vertex, throws eVertexPointerIsNull, so breakEdge never reads a
// missing point.
const Point3d& startPoint(const Edge* e) {
    if (e == nullptr || e->vertex() == nullptr) {
        throw eVertexPointerIsNull;
    }
    return e->vertex()->point();
}

}  // namespace

Vertex* findVertex(const Body& b, const Point3d& p) {
    for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        // The first match in list order wins, even when a later vertex lies closer to p.
        if (v->point().distSqrd(p) <= gEpsAbsSqrd) {
            return v;
        }
    }
    return nullptr;
}

void findFace(const Body& b, const Plane& pl, Darray& out) {
    out.init();
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        if (f->plane().isEqual(pl)) {
            out.add(f);
        }
    }
}

void getAllConnectedEdgesSharingVertex(const Edge* e, Darray& out) {
    out.init();
    if (e == nullptr) {
        throw eEdgePointerIsNull;
    }
    const Vertex* v = e->vertex();
    out.add(const_cast<Edge*>(e));
    mergeRingMembersStartingAt(e, v, out);
    // The array grows while it is walked: every new edge opens the next face around v.
    for (int i = 0; i < out.length(); ++i) {
        // prev() ends at v, so its ring members that start at v are the edges leaving v in
        // neighbouring faces. A null prev adds nothing in that direction.
        const Edge* before = static_cast<Edge*>(out[i])->prev();
        if (before != nullptr) {
            mergeRingMembersStartingAt(before, v, out);
        }
    }
}

Edge* breakEdge(Body& b, const Point3d& p) {
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        const int n = f->edgeCount();
        Edge* e = f->edgeLoop();
        for (int i = 0; i < n; ++i, e = e->next()) {
            if (!e->isEulerEdge()) {
                continue;
            }
            const Point3d& a = startPoint(e);
            const Point3d& c = startPoint(e->next());
            const Vector3d d = c - a;
            // Distance to the infinite line through the edge; only points within gEpsAbs of that
            // line are tested further.
            if (Line3d(a, d).dist(p) >= gEpsAbs) {
                continue;
            }
            // A point at either end returns the edge that starts there, without splitting: e
            // itself, or e's successor for the far end.
            if (a.distSqrd(p) <= gEpsAbsSqrd) {
                return e;
            }
            if (c.distSqrd(p) <= gEpsAbsSqrd) {
                return e->next();
            }
            // k is used as a coordinate index to test whether p lies between the ends. Example
            // with k picking x: a = (0,0,0), c = (4,1,0) and p = (2,0.5,0) give 0 <= 2 <= 4, so
            // the edge is split.
            int i0, i1, k;
            d.orthoPlane(i0, i1, k);
            if (std::min(a[k], c[k]) <= p[k] && p[k] <= std::max(a[k], c[k])) {
                // The new vertex is made in b; the edge returned is the piece that starts at p.
                e->split(new Vertex(p, &b));
                return e->next();
            }
        }
    }
    return nullptr;
}

Edge* breakEdge(Body& b, const Point3d& p, const Point3d& q) {
    Edge* const atP = breakEdge(b, p);
    if (atP == nullptr) {
        return nullptr;
    }
    // Splitting at q keeps every existing edge, atP included, at its start vertex.
    const Edge* const atQ = breakEdge(b, q);
    if (atQ == nullptr) {
        return nullptr;
    }
    const Vertex* vq = atQ->vertex();
    Darray fan;
    getAllConnectedEdgesSharingVertex(atP, fan);
    // The fan is searched in its own order. The result is null when no edge around p's vertex runs
    // directly to q's vertex.
    for (int i = 0; i < fan.length(); ++i) {
        const Edge* e = static_cast<Edge*>(fan[i]);
        if (e->next() != nullptr && e->next()->vertex() == vq) {
            return const_cast<Edge*>(e);
        }
    }
    return nullptr;
}

}  // namespace Facetron
