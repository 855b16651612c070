/*
 * Moves a body's vertices, surfaces and curves through a transformation; the named transformations
 * (translate, rotate, scale, stretch, mirror, align) check their arguments and then go through
 * Body::transform. That method checks every face loop, moves the vertices, and marks the faces
 * modified. It then lets surfaces and curves follow through transformOrReplace. An entity that
 * cannot follow is flagged with kGeometryCannotFollowScratch, and its tag points to an unspecified
 * replacement. The faces and edges are then redirected to the replacements before the flagged
 * entities are deleted.
 */
#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

// Lets every entity of a list (surfaces or curves) follow t and gives each that cannot a
// replacement of the unspecified kind, added to the list through add and kept in the tag of
// the failed one. Returns whether any failed.
template <class T, class Unspecified, class Add>
bool transformOrReplace(T* list, const Transf3d& t, Transf3d::Type type, const Vector3d& v,
                        Add add) {
    // The flag is cleared on success as well as set on failure, so a bit left over from earlier
    // use is never taken for a failure by the second pass or the caller's redirect loops.
    bool anyFailed = false;
    for (T* s = list; s != nullptr; s = s->next()) {
        if (s->transform(t, type, v)) {
            s->setFlagOff(kGeometryCannotFollowScratch);
        } else {
            s->setFlagOn(kGeometryCannotFollowScratch);
            anyFailed = true;
        }
    }
    if (anyFailed) {
        // The replacements go to the front of the list, ahead of where this walk starts.
        for (T* s = list; s != nullptr; s = s->next()) {
            if (s->isFlagOn(kGeometryCannotFollowScratch)) {
                // Ownership passes to the list through add; the tag pointer is the only link from
                // the failed entity to its replacement until the caller redirects its users.
                T* replacement = new Unspecified();
                add(replacement);
                s->setTagPointer(replacement);
            }
        }
    }
    return anyFailed;
}

}  // namespace

void Vertex::transform(const Transf3d& t) {
    point_ = t * point_;
    if (vertexSurfaceDataList_ == nullptr) {
        return;
    }
    // Only a similarity carries surface normals along with its matrix; after any other
    // transformation they are recomputed when asked for.
    if (!t.isEqualScalingOrthogonal()) {
        deleteVertexSurfaceData();
        return;
    }
    for (VertexSurfaceData* d = vertexSurfaceDataList_; d != nullptr; d = d->next()) {
        d->transform(t);
        // A uniform scale changes the normals' length: scaling by 2 doubles it, and normalizing
        // brings it back to 1.
        d->setNormal(d->normal().normalize());
    }
}

Body& Body::transform(const Transf3d& t) {
    // The identity returns before the flags at the end are cleared, so the cached interval and
    // soundness survive.
    if (t.isIdentity()) {
        return *this;
    }
    // Every loop is walked below; refuse broken ones before anything moves.
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        // Throwing here leaves the body entirely unchanged, since nothing has moved yet.
        if (!isConsistentLoop(f->edgeLoop())) {
            throw eBadInput;
        }
    }
    for (Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        v->transform(t);
    }
    for (Face* f = faceList_; f != nullptr; f = f->next()) {
        // Faces are marked only after every vertex has moved.
        f->modified();
    }
    const bool similar = t.isEqualScalingOrthogonal();
    // A similarity is passed as kEqualScaling with a null vector; anything else is passed as
    // kStretch with t's stretch vector.
    const Transf3d::Type type = similar ? Transf3d::kEqualScaling : Transf3d::kStretch;
    const Vector3d v = similar ? Vector3d::kNull : t.stretchVector();

    if (surfaceList_ != nullptr &&
        transformOrReplace<Surface, UnspecifiedSurface>(surfaceList_, t, type, v,
                                                        [this](Surface* s) { addSurface(s); })) {
        // Faces are redirected before deleteMarkedSurfaces runs, so no face is left pointing at a
        // freed surface.
        for (Face* f = faceList_; f != nullptr; f = f->next()) {
            if (f->surface() != nullptr && f->surface()->isFlagOn(kGeometryCannotFollowScratch)) {
                f->setSurface(static_cast<Surface*>(f->surface()->tagPointer()));
            }
        }
        deleteMarkedSurfaces(kGeometryCannotFollowScratch);
    }

    if (curveList_ != nullptr && transformOrReplace<Curve, UnspecifiedCurve>(
                                     curveList_, t, type, v, [this](Curve* c) { addCurve(c); })) {
        for (const Face* f = faceList_; f != nullptr; f = f->next()) {
            // The length is bounded because every loop was checked at the top. setCurve with false
            // changes only this edge: each ring member is reached through its own face's loop.
            const int n = checkedLoopLength(f->edgeLoop());
            Edge* e = f->edgeLoop();
            for (int i = 0; i < n; ++i, e = e->next()) {
                if (e->curve() != nullptr && e->curve()->isFlagOn(kGeometryCannotFollowScratch)) {
                    e->setCurve(static_cast<Curve*>(e->curve()->tagPointer()), false);
                }
            }
        }
        deleteMarkedCurves(kGeometryCannotFollowScratch);
    }

    if (t.isMirror()) {
        // A reflection turns the faces inside out; turning them back must not make the body
        // stand for its complement.
        flipFlag(kBodyNegatedFlag);
        // The negated flag is flipped before negate runs.
        negate();
    }
    // The cached interval and the known-sound mark no longer describe the moved body.
    setFlagOff(kBodyIntervalValidFlag | kBodyKnownSoundMark);
    return *this;
}

// Transforms this body in place and returns a copy of the result.
Body Body::operator*(const Transf3d& t) {
    transform(t);
    return *this;
}

Body& Body::translate(const Vector3d& v) {
    return transform(Transf3d::translation(v));
}

Body& Body::rotate(const Line3d& axis, double angle) {
    if (axis.direction.lengthSqrd() <= gEpsNorSqrd) {
        throw eBadAxis;
    }
    return transform(Transf3d::rotation(axis, angle));
}

Body& Body::scale(const Point3d& center, double f) {
    // The negated comparison also rejects NaN, and so does every scale check here.
    if (!(f > gEpsNor)) {
        throw eScaleFactorMustBePositive;
    }
    return scale(center, Vector3d(f, f, f));
}

Body& Body::scale(const Point3d& center, const Vector3d& f) {
    if (!(f.x > gEpsNor && f.y > gEpsNor && f.z > gEpsNor)) {
        throw eScaleFactorMustBePositive;
    }
    return transform(Transf3d::scaling(center, f));
}

Body& Body::stretch(const Line3d& l) {
    if (l.direction.lengthSqrd() <= gEpsNorSqrd) {
        throw eBadAxis;
    }
    return transform(Transf3d::stretching(l));
}

Body& Body::mirror(const Plane& p) {
    // The plane's normal must be of unit length within gEpsNor.
    if (!(std::fabs(p.normal.length() - 1.0) <= gEpsNor)) {
        throw eBadPlane;
    }
    return transform(Transf3d::mirroring(p));
}

Body& Body::align(const Point3d& p1, const Vector3d& x1, const Vector3d& y1, const Point3d& p2,
                  const Vector3d& x2, const Vector3d& y2) {
    return transform(Transf3d::align(p1, x1, y1, p2, x2, y2));
}

Body& Body::align(const Point3d& p1, const Vector3d& a, const Point3d& p2, const Vector3d& b) {
    return transform(Transf3d::align(p1, a, p2, b));
}

Body& Body::align(const Point3d& a1, const Point3d& a2, const Point3d& a3, const Point3d& b1,
                  const Point3d& b2, const Point3d& b3) {
    return transform(Transf3d::align(a1, a2, a3, b1, b2, b3));
}

}  // namespace Facetron
