/*
 * Geometric queries of an edge, computed from its start vertex, the next edge's start vertex and
 * its face's plane. A missing start vertex throws eVertexPointerIsNull, and a missing face gives
 * null vectors or the invalid plane.
 */
#include <algorithm>
#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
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
        // Called only so that a missing vertex still throws.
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
    // The face normal crossed with the edge direction, normalized; the result is null for a
    // degenerate edge.
    return (face_->plane().normal * vector()).normalize();
}

double Edge::angleBetweenEdges() const {
    const Vector3d a = unitVector();
    const Vector3d b = prev_ == nullptr ? Vector3d::kNull : prev_->unitVector();
    const double c = a.angle(b);
    // Parallel directions mean the edges run straight on. Otherwise the sign of (a × b) · n picks
    // the side: an angle of pi / 2 stays pi / 2 when positive and becomes 3 pi / 2 when not.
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
    // When the normals are opposite (c near -1), the faces fold onto each other and the angle is
    // 0. When c is near 1, the faces are coplanar and the angle is pi. A cube edge has c = 0,
    // giving pi - pi / 2 = pi / 2.
    if (c <= gEpsNor - 1.0) {
        angle = 0.0;
    } else if (c < 1.0 - gEpsNor) {
        angle = std::min(std::max(kPi - std::acos(c), 0.0), kPi);
    } else {
        angle = kPi;
    }
    // The triple product tells a reflex angle on the material side, which is then measured as 2 pi
    // minus the angle.
    if ((n2 * vector()) % n1 < 0.0) {
        angle = kTwoPi - angle;
    }
    return angle;
}

bool Edge::angleBetweenFacesIsConvex() const {
    // A band of 1e-10 around pi separates convex, concave and straight.
    return isManifold() && angleBetweenFaces() < kPi - 1e-10;
}

bool Edge::angleBetweenFacesIsConcave() const {
    return isManifold() && angleBetweenFaces() > kPi + 1e-10;
}

bool Edge::angleBetweenFacesIsStraight() const {
    return isManifold() && std::fabs(angleBetweenFaces() - kPi) < 1e-10;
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
    // The smooth normal is flipped when it points against the face normal.
    return d->normal() % n < 0.0 ? -d->normal() : d->normal();
}

}  // namespace Facetron
