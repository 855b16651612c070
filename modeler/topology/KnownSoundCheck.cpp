#include "modeler/topology/KnownSoundCheck.h"

#include <cmath>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Normals of manifold neighbours at least this opposite make a fold of zero thickness: the
// limit the last look at a Boolean's result applies.
constexpr double kFoldedFlat = -0.9999999999;

// The loop of f closes through consistent links, names f and finite vertices, and each of its
// edges' partner rings closes and is balanced. Adds the loop's fan terms to sixVolume.
bool isSoundLoop(const Face* f, double& sixVolume) {
    const Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        return true;
    }
    if (head->vertex() == nullptr) {
        return false;
    }
    const Point3d& apex = head->vertex()->point();
    double fan = 0.0;
    const int n = checkedWalkLength(
        head, [](const Edge* e) { return e->next(); },
        [&](const Edge* before, const Edge* e) {
            if (e->face() != f || e->vertex() == nullptr || e->prev() != before ||
                !e->vertex()->point().isValid()) {
                return false;
            }
            fan += sixFanTerm(apex, before->vertex()->point(), e->vertex()->point());
            const int members = checkedRingLength(e);
            if (members < 1) {
                return false;
            }
            int sameWay = 0;
            const Edge* r = e;
            for (int i = 0; i < members; ++i, r = r->partner()) {
                sameWay += r->vertex() == e->vertex();
            }
            return 2 * sameWay == members;
        });
    if (n < 0) {
        return false;
    }
    sixVolume += fan;
    return true;
}

// The face's plane is valid and its loop lies on it; no manifold neighbour is folded flat onto
// it. Leaves the plane and the box evaluated in the face.
bool isFlatFace(const Face* f) {
    const Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        return true;
    }
    const Plane& plane = f->plane();
    if (!plane.isValid()) {
        return false;
    }
    f->interval();
    const Edge* e = head;
    do {
        if (std::fabs(plane.dist(e->vertex()->point())) > gEpsAbs) {
            return false;
        }
        const Edge* p = e->partner();
        if (p != e && p->partner() == e && p->face() != nullptr &&
            p->face()->edgeLoop() != nullptr) {
            const Plane& other = p->face()->plane();
            if (other.isValid() && !(plane.normal % other.normal > kFoldedFlat)) {
                return false;
            }
        }
        e = e->next();
    } while (e != head);
    return true;
}

}  // namespace

bool markKnownSoundWhenChecked(Body& body) {
    double sixVolume = 0.0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (!isSoundLoop(f, sixVolume)) {
            return false;
        }
    }
    // Only loops known to close are walked for their planes (a neighbour's too). Planes the
    // faces held already may not be fits of their loops (a face made by turning another, say);
    // where every plane is evaluated here, copies may take them over.
    bool allFitted = true;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        allFitted = allFitted && !f->hasPlane();
    }
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (!isFlatFace(f)) {
            return false;
        }
    }
    // The body's box too, which copies keep.
    body.interval();
    body.setKnownSound(sixVolume / 6.0);
    if (allFitted) {
        body.setFlagOn(kBodyFittedPlanesMark);
    }
    return true;
}

}  // namespace Facetron
