/*
 * Sets or clears flag bits across a body's lists, deletes the list members that carry given bits,
 * and drops the faces' cached boxes and planes. Faces, vertices, surfaces and curves are walked
 * through next() until null; edges belong to no body list and are reached only through each face's
 * loop. Each delete clears the body's known-sound mark first. Surfaces are freed only after every
 * vertex has dropped the cached normals that refer to them.
 */
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

// A null head is an empty list, and then nothing changes.
template <class T>
void setListFlags(T* head, OnOff on, unsigned mask) {
    for (T* x = head; x != nullptr; x = x->next()) {
        if (on == kOn) {
            x->setFlagOn(mask);
        } else {
            x->setFlagOff(mask);
        }
    }
}

// Unlinks and frees the entities of a list with any bit of the mask set, keeping the order of
// the others; returns the new head.
template <class T>
T* deleteMarked(T* head, unsigned mask) {
    T* first = nullptr;
    T* last = nullptr;
    for (T* x = head; x != nullptr;) {
        // next is read before x may be freed. Each kept entity has its next cleared before it is
        // linked, so the last one ends the list. Example: A, B (marked), C gives A then C, with
        // C's next null, and returns A. If every entity is marked, the result is null.
        T* const n = x->next();
        if (x->isFlagOn(mask)) {
            delete x;
        } else {
            x->setNext(nullptr);
            if (last == nullptr) {
                first = x;
            } else {
                last->setNext(x);
            }
            last = x;
        }
        x = n;
    }
    return first;
}

// Frees a vertex's cached normals that belong to surfaces carrying the mask.
void deleteSurfaceDataOfMarked(Vertex* v, unsigned mask) {
    // The same rebuild as deleteMarked, applied to one vertex's normal list; an entry with a null
    // surface is always kept.
    VertexSurfaceData* first = nullptr;
    VertexSurfaceData* last = nullptr;
    for (VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr;) {
        VertexSurfaceData* const n = d->next();
        if (d->surface() != nullptr && d->surface()->isFlagOn(mask)) {
            delete d;
        } else {
            d->setNext(nullptr);
            if (last == nullptr) {
                first = d;
            } else {
                last->setNext(d);
            }
            last = d;
        }
        d = n;
    }
    // The head is stored even when it is null, so a vertex that lost every entry ends with an
    // empty list.
    v->setVertexSurfaceDataList(first);
}

}  // namespace

void Body::setFaceFlags(OnOff on, unsigned mask) const {
    setListFlags(faceList_, on, mask);
}

void Body::setEdgeFlags(OnOff on, unsigned mask) const {
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        // Each loop is walked for edgeCount() steps from its head.
        const int n = f->edgeCount();
        Edge* e = f->edgeLoop();
        for (int i = 0; i < n; ++i, e = e->next()) {
            if (on == kOn) {
                e->setFlagOn(mask);
            } else {
                e->setFlagOff(mask);
            }
        }
    }
}

void Body::setVertexFlags(OnOff on, unsigned mask) const {
    setListFlags(vertexList_, on, mask);
}

void Body::setSurfaceFlags(OnOff on, unsigned mask) const {
    setListFlags(surfaceList_, on, mask);
}

void Body::setCurveFlags(OnOff on, unsigned mask) const {
    setListFlags(curveList_, on, mask);
}

void Body::deleteMarkedFaces(unsigned mask) {
    // Cleared before anything is freed, so later operations check the body again instead of
    // relying on the mark.
    setFlagOff(kBodyKnownSoundMark);
    faceList_ = deleteMarked(faceList_, mask);
}

void Body::deleteMarkedSurfaces(unsigned mask) {
    setFlagOff(kBodyKnownSoundMark);
    // A first pass looks for any marked surface, so a mask that matches none leaves every vertex's
    // normals untouched; the known-sound mark has been cleared anyway.
    bool any = false;
    for (const Surface* s = surfaceList_; s != nullptr && !any; s = s->next()) {
        any = s->isFlagOn(mask);
    }
    if (!any) {
        return;
    }
    // The cached normals are the body's own business: they must not outlive their surface.
    for (Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        deleteSurfaceDataOfMarked(v, mask);
    }
    // Surfaces go only after the loop above, so no remaining VertexSurfaceData holds a freed
    // surface.
    surfaceList_ = deleteMarked(surfaceList_, mask);
}

void Body::deleteMarkedCurves(unsigned mask) {
    setFlagOff(kBodyKnownSoundMark);
    curveList_ = deleteMarked(curveList_, mask);
}

void Body::deleteMarkedVertices(unsigned mask) {
    setFlagOff(kBodyKnownSoundMark);
    vertexList_ = deleteMarked(vertexList_, mask);
}

// Keeps the planes. deleteFaceIntervalsAndPlanes, which copyGeomFrom calls after moving the
// points, drops the planes as well.
void Body::deleteFaceIntervals() const {
    for (Face* f = faceList_; f != nullptr; f = f->next()) {
        f->deleteInterval();
        f->deleteProjInterval();
    }
}

void Body::deleteFaceIntervalsAndPlanes() const {
    for (Face* f = faceList_; f != nullptr; f = f->next()) {
        f->deleteInterval();
        f->deleteProjInterval();
        f->deletePlane();
    }
}

}  // namespace Facetron
