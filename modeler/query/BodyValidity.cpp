#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modeler/geometry/Tolerances.h"
#include "modeler/tessellation/TriangleCover.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

// Set while a validity check runs. The check calls into code that may call back (the report
// prints surfaces through their own print); a check started from there answers true at once
// instead of reporting again, or forever.
bool gValidityCheckRunning = false;

class RunningCheck {
public:
    RunningCheck() { gValidityCheckRunning = true; }
    ~RunningCheck() { gValidityCheckRunning = false; }
    RunningCheck(const RunningCheck&) = delete;
    RunningCheck& operator=(const RunningCheck&) = delete;
};

constexpr double kUnitNormalTolerance = 1e-10;
constexpr double kSamePlaneNormalSqrd = 1e-20;
constexpr double kOppositeNormalsDot = -0.9999999999;
constexpr double kVertexNormalSqrd = 1e-20;

// Walks a singly linked list into an ordered list and a set; false when the list runs into
// itself.
template <class T>
bool collectList(T* head, std::vector<const T*>& order, std::unordered_set<const T*>& members) {
    for (const T* x = head; x != nullptr; x = x->next()) {
        if (!members.insert(x).second) {
            return false;
        }
        order.push_back(x);
    }
    return true;
}

// What the body owns, gathered so that the checks follow no pointer before it is known to be
// one of the body's own: a broken body must answer false, never crash or hang. Pointers into
// freed memory cannot be recognised by anyone; pointers to entities of other bodies, null
// links, loops and rings that do not close, and lists that run into themselves are.
class BodyParts {
public:
    // Fills the lists; false when a list runs into itself, so that nothing can walk them.
    bool collectLists(const Body& body) {
        facesAndVerticesEnd = collectList(body.faceList(), faces, faceSet) &&
                              collectList(body.vertexList(), vertices, vertexSet);
        return facesAndVerticesEnd && collectList(body.surfaceList(), surfaces, surfaceSet) &&
               collectList(body.curveList(), curves, curveSet);
    }

    // The loops and rings: every loop closes along next with matching prev links; each of its
    // edges names the face, starts at a vertex of the body, uses a curve of the body (or
    // none) and lies in no other loop; every partner ring closes over edges of the body.
    bool collectLoops() {
        for (const Face* f : faces) {
            const Edge* head = f->edgeLoop();
            if (head == nullptr) {
                continue;  // answered by the face's own check
            }
            if (!isConsistentLoop(head)) {
                return false;
            }
            const int n = checkedLoopLength(head);
            const Edge* e = head;
            for (int i = 0; i < n; ++i, e = e->next()) {
                if (e->face() != f || e->vertex() == nullptr || vertexSet.count(e->vertex()) == 0 ||
                    (e->curve() != nullptr && curveSet.count(e->curve()) == 0) ||
                    !owner.emplace(e, f).second) {
                    return false;
                }
            }
        }
        const std::size_t total = owner.size();
        for (const auto& entry : owner) {
            const Edge* e = entry.first;
            std::size_t steps = 1;
            for (const Edge* m = e->partner(); m != e; m = m->partner()) {
                if (m == nullptr || owner.count(m) == 0 || ++steps > total) {
                    return false;
                }
            }
        }
        return true;
    }

    std::vector<const Face*> faces;
    std::vector<const Vertex*> vertices;
    std::vector<const Surface*> surfaces;
    std::vector<const Curve*> curves;
    std::unordered_set<const Face*> faceSet;
    std::unordered_set<const Vertex*> vertexSet;
    std::unordered_set<const Surface*> surfaceSet;
    std::unordered_set<const Curve*> curveSet;
    // Every edge of a loop, with the face whose loop holds it.
    std::unordered_map<const Edge*, const Face*> owner;
    bool facesAndVerticesEnd = false;
};

bool hasUnitNormal(const Face* f) {
    return std::fabs(f->plane().normal.length() - 1.0) <= kUnitNormalTolerance;
}

class ValidityCheck {
public:
    explicit ValidityCheck(const Body& body) : body_(body) {}

    // True when every check passes; false at the first one that fails. May throw what the
    // geometric queries throw on input they cannot handle.
    bool run() {
        if (!parts_.collectLists(body_)) {
            return false;
        }
        if (parts_.faces.empty()) {
            return parts_.vertices.empty() && parts_.surfaces.empty();
        }
        if (!parts_.collectLoops()) {
            return false;
        }
        if (parts_.faces.size() < 4 || parts_.owner.size() < 12 || parts_.vertices.size() < 4) {
            return false;
        }
        if (!cachedIntervalIsCurrent()) {
            return false;
        }
        for (const Face* f : parts_.faces) {
            if (!faceIsValid(f)) {
                return false;
            }
        }
        return verticesAreUsed() && surfacesAreUsed() && enclosesVolume();
    }

    // Whether the report can be printed: the printer walks the face and vertex lists without
    // guarding against a list that runs into itself.
    bool canReport() const { return parts_.facesAndVerticesEnd; }

private:
    bool cachedIntervalIsCurrent() {
        if (body_.isFlagOff(kBodyIntervalValidFlag)) {
            return true;
        }
        const Interval3d cached = body_.interval();
        // The box is a cache of the body, refreshed here like any query on a const body would.
        const_cast<Body&>(body_).setFlagOff(kBodyIntervalValidFlag);
        const Interval3d& fresh = body_.interval();
        return cached.lower.distSqrd(fresh.lower) <= gEpsAbsSqrd &&
               cached.upper.distSqrd(fresh.upper) <= gEpsAbsSqrd;
    }

    bool faceIsValid(const Face* f) {
        const Edge* head = f->edgeLoop();
        if (head == nullptr || !hasUnitNormal(f) || !f->isPlanar(gEpsAbs)) {
            return false;
        }
        if (f->surface() != nullptr) {
            if (parts_.surfaceSet.count(f->surface()) == 0) {
                return false;
            }
            usedSurfaces_.insert(f->surface());
        }
        const int n = checkedLoopLength(head);
        const Edge* e = head;
        for (int i = 0; i < n; ++i, e = e->next()) {
            if (!edgeIsValid(e, f)) {
                return false;
            }
        }
        if (n < 3) {
            return false;
        }
        double perimeter = 0.0;
        double area = 0.0;
        Point3d centroid;
        f->massProperties(body_, true, true, perimeter, area, centroid);
        if (!(perimeter > gEpsAbs) || !(area > gEpsAbsSqrd)) {
            return false;
        }
        return trianglesCoverLoop(f, area);
    }

    // The loop links, vertex, face and ring membership were made sure of while the parts were
    // gathered; what is left is the geometry and the agreement within the ring.
    bool edgeIsValid(const Edge* e, const Face* f) {
        const Vertex* start = e->vertex();
        usedVertices_.insert(start);
        if (!(e->vector().lengthSqrd() > gEpsAbsSqrd) || e->partner() == e) {
            return false;
        }
        int along = 1;
        int against = 0;
        for (const Edge* r = e->partner(); r != e; r = r->partner()) {
            if (r->vertex() == start) {
                ++along;
            } else if (r->next()->vertex() == start) {
                ++against;
            } else {
                return false;
            }
            if (r->isApprox() != e->isApprox() || r->isBridge() != e->isBridge()) {
                return false;
            }
            const Face* g = parts_.owner.at(r);
            if (e->isBridge() && !haveSamePlane(f, g)) {
                return false;
            }
            if (e->isManifold() && !(f->plane().normal % g->plane().normal > kOppositeNormalsDot)) {
                return false;
            }
        }
        return along == against;
    }

    static bool haveSamePlane(const Face* f, const Face* g) {
        const Plane& a = f->plane();
        const Plane& b = g->plane();
        return a.normal.distSqrd(b.normal) <= kSamePlaneNormalSqrd &&
               std::fabs(a.d - b.d) <= gEpsAbs;
    }

    bool verticesAreUsed() const {
        for (const Vertex* v : parts_.vertices) {
            if (usedVertices_.count(v) == 0) {
                return false;
            }
            std::unordered_set<const VertexSurfaceData*> seen;
            for (const VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr;
                 d = d->next()) {
                if (!seen.insert(d).second || parts_.surfaceSet.count(d->surface()) == 0 ||
                    !(d->normal().lengthSqrd() > kVertexNormalSqrd)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool surfacesAreUsed() const {
        for (const Surface* s : parts_.surfaces) {
            if (usedSurfaces_.count(s) == 0) {
                return false;
            }
        }
        return true;
    }

    bool enclosesVolume() const {
        double area = 0.0;
        double volume = 0.0;
        Point3d centroid, moments, products;
        body_.massProperties(area, volume, centroid, moments, products);
        if (!(volume > gEpsAbsSqrd) || !(area > gEpsAbsSqrd)) {
            return false;
        }
        return !body_.convexHull().isNull();
    }

    const Body& body_;
    BodyParts parts_;
    std::unordered_set<const Vertex*> usedVertices_;
    std::unordered_set<const Surface*> usedSurfaces_;
};

}  // namespace

bool Body::isValid() const {
    if (gValidityCheckRunning) {
        return true;
    }
    RunningCheck running;
    ValidityCheck check(*this);
    bool valid = false;
    try {
        valid = check.run();
    } catch (...) {
        // A body the geometric queries refuse is not valid either.
        valid = false;
    }
    if (!valid && check.canReport()) {
        print(nullptr);
    }
    return valid;
}

}  // namespace Facetron
