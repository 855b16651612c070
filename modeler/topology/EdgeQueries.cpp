#include <algorithm>
#include <cmath>

#include "modeler/construction/Circle3d.h"
#include "modeler/construction/RevolutionSurface.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/ErrorCode.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

// Normal of a face's plane, evaluated when not cached; null without a face.
Vector3d faceNormal(const Face* f) {
    return f == nullptr ? Vector3d::kNull : f->plane().normal;
}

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

Point3d Edge::point() const {
    if (vertex_ == nullptr) {
        throw eVertexPointerIsNull;
    }
    return vertex_->point();
}

Vector3d Edge::vector() const {
    // An edge in no loop has no end: it counts as degenerate.
    if (next_ == nullptr) {
        point();
        return Vector3d::kNull;
    }
    return next_->point() - point();
}

Vector3d Edge::unitVector() const {
    return vector().normalize();
}

Line3d Edge::line() const {
    return Line3d(point(), vector());
}

Plane Edge::plane() const {
    return face_ == nullptr ? Plane() : face_->plane();
}

Surface* Edge::surface() const {
    return face_ == nullptr ? nullptr : face_->surface();
}

Vector3d Edge::normal() const {
    if (face_ == nullptr) {
        return Vector3d::kNull;
    }
    return (face_->plane().normal * vector()).normalize();
}

double Edge::angleBetweenEdges() const {
    const Vector3d a = unitVector();
    const Vector3d b = prev_ == nullptr ? Vector3d::kNull : prev_->unitVector();
    const double c = a.angle(b);
    if (std::fabs(c) < gEpsNor) {
        return kTwoPi;
    }
    return (a * b) % faceNormal(face_) >= gEpsNor ? c : kTwoPi - c;
}

double Edge::angleBetweenFaces() const {
    if (!isManifold() || face_ == nullptr || partner_->face_ == nullptr) {
        return 0.0;
    }
    const Vector3d n1 = face_->plane().normal;
    const Vector3d n2 = partner_->face_->plane().normal;
    const double c = n1 % n2;
    double angle;
    if (c <= gEpsNor - 1.0) {
        angle = 0.0;
    } else if (c < 1.0 - gEpsNor) {
        angle = std::min(std::max(kPi - std::acos(c), 0.0), kPi);
    } else {
        angle = kPi;
    }
    if ((n2 * vector()) % n1 < 0.0) {
        angle = kTwoPi - angle;
    }
    return angle;
}

bool Edge::angleBetweenFacesIsConvex() const {
    return isManifold() && angleBetweenFaces() < kPi - 1e-10;
}

bool Edge::angleBetweenFacesIsConcave() const {
    return isManifold() && angleBetweenFaces() > kPi + 1e-10;
}

bool Edge::angleBetweenFacesIsStraight() const {
    return isManifold() && std::fabs(angleBetweenFaces() - kPi) < 1e-10;
}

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

Vector3d Edge::vertexNormal() const {
    if (vertex_ == nullptr) {
        throw eVertexPointerIsNull;
    }
    const Vector3d n = faceNormal(face_);
    const VertexSurfaceData* d = vertex_->vertexSurfaceData(this);
    if (d == nullptr) {
        return n;
    }
    return d->normal() % n < 0.0 ? -d->normal() : d->normal();
}

}  // namespace Facetron
