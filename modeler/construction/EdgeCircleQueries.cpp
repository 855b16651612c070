#include <cmath>

#include "modeler/construction/RevolutionSurface.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"

// The circle queries of an edge read the exact surface behind its curved side, so they live
// with the surfaces rather than with the rest of the edge's queries.

namespace Facetron {

namespace {

// The planar face F and the surface S of the other face, for a manifold edge between a face
// without a surface and a face with one. The edge returned is the member of the pair in F.
struct CircleSides {
    const Edge* inPlanar = nullptr;
    Surface* surface = nullptr;
};

CircleSides circleSides(const Edge* e) {
    CircleSides sides;
    if (!e->isManifold()) {
        return sides;
    }
    const Edge* p = e->partner();
    if (e->face() == nullptr || p->face() == nullptr) {
        return sides;
    }
    Surface* const se = e->face()->surface();
    Surface* const sp = p->face()->surface();
    if ((se == nullptr) == (sp == nullptr)) {
        return sides;
    }
    sides.inPlanar = se == nullptr ? e : p;
    sides.surface = se == nullptr ? sp : se;
    return sides;
}

}  // namespace

bool Edge::isOnCircle() const {
    const CircleSides sides = circleSides(this);
    if (sides.surface == nullptr) {
        return false;
    }
    const Surface::Type type = sides.surface->type();
    if (type == Surface::kUnspecified) {
        return false;
    }
    if (type == Surface::kSphere) {
        return true;
    }
    // Cylinders, cones and tori are surfaces of revolution; one that is not has a type this
    // test cannot interpret.
    const auto* revolution = dynamic_cast<const RevolutionSurface*>(sides.surface);
    if (revolution == nullptr ||
        (type != Surface::kCylinder && type != Surface::kCone && type != Surface::kTorus)) {
        throw eBadSurfaceType;
    }
    const Plane& pl = sides.inPlanar->face()->plane();
    const Line3d& axis = revolution->axis();
    if (pl.normal.isParallel(axis.direction)) {
        return true;
    }
    // A plane through the axis cuts a torus along a meridian circle.
    return type == Surface::kTorus && pl.normal.isPerpend(axis.direction) &&
           std::fabs(pl.dist(axis.point)) <= gEpsAbs;
}

Circle3d Edge::circle() const {
    const CircleSides sides = circleSides(this);
    if (sides.surface == nullptr) {
        return Circle3d();
    }
    return sides.surface->circle(sides.inPlanar->face()->plane(), line());
}

bool Edge::isOnFullCircle() const {
    if (!isOnCircle()) {
        return false;
    }
    const CircleSides sides = circleSides(this);
    const Edge* const start = sides.inPlanar;
    // Each step lands on a loop edge, so a walk longer than the loop has lost its start.
    const int n = start->face()->edgeCount();
    const Edge* e = start;
    for (int i = 0; i < n; ++i) {
        if (!e->isManifold() || e->partner()->face() == nullptr ||
            e->partner()->face()->surface() != sides.surface) {
            return false;
        }
        e = e->nextSkipBridge();
        if (e == start) {
            return true;
        }
    }
    return false;
}

}  // namespace Facetron
