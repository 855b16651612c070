#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Transf3d.h"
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

// The copy of a referenced entity, found in its tag. Everything referenced had its tag cleared
// first and only listed entities received a copy, so a null tag means the reference leads out
// of the body.
template <class T>
T* copyOf(const T* x) {
    if (x == nullptr) {
        return nullptr;
    }
    T* c = static_cast<T*>(x->tagPointer());
    if (c == nullptr) {
        throw eBadInput;
    }
    return c;
}

// Appends x to a list given by its head and tail.
template <class T>
void append(T*& head, T*& tail, T* x) {
    x->setNext(nullptr);
    if (tail == nullptr) {
        head = x;
    } else {
        tail->setNext(x);
    }
    tail = x;
}

}  // namespace

Body Body::copy() const {
    // Clear the tags of everything the faces and vertices refer to, so that a reference to an
    // entity outside this body's lists is recognised below instead of followed. Also refuse
    // broken loops and rings before anything is made.
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        if (!isConsistentLoop(f->edgeLoop())) {
            throw eBadInput;
        }
        if (f->surface() != nullptr) {
            f->surface()->setTag(0);
        }
        const int n = checkedLoopLength(f->edgeLoop());
        Edge* e = f->edgeLoop();
        for (int i = 0; i < n; ++i, e = e->next()) {
            const int members = checkedRingLength(e);
            if (members < 0) {
                throw eBadInput;
            }
            Edge* m = e;
            for (int j = 0; j < members; ++j, m = m->partner()) {
                m->setTag(0);
            }
            if (e->vertex() != nullptr) {
                e->vertex()->setTag(0);
            }
            if (e->curve() != nullptr) {
                e->curve()->setTag(0);
            }
        }
    }
    for (const Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        for (const VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr; d = d->next()) {
            if (d->surface() != nullptr) {
                d->surface()->setTag(0);
            }
        }
    }

    // Everything made is linked into the result at once, so that a throw frees it.
    Body result;
    result.setFlags(flags());
    result.interval_ = interval_;
    result.knownVolume_ = knownVolume_;

    Surface* surfaceTail = nullptr;
    for (Surface* s = surfaceList_; s != nullptr; s = s->next()) {
        Surface* c = s->copy();
        append(result.surfaceList_, surfaceTail, c);
        c->setTag(0);
        s->setTagPointer(c);
    }
    Curve* curveTail = nullptr;
    for (Curve* s = curveList_; s != nullptr; s = s->next()) {
        Curve* c = s->copy();
        append(result.curveList_, curveTail, c);
        c->setTag(0);
        s->setTagPointer(c);
    }

    Vertex* vertexTail = nullptr;
    for (Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        Vertex* c = new Vertex(v->point());
        append(result.vertexList_, vertexTail, c);
        c->setFlags(v->flags());
        c->setProjPoint(v->projPoint());
        v->setTagPointer(c);
        VertexSurfaceData* dataTail = nullptr;
        for (const VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr; d = d->next()) {
            // A cached normal of a surface from elsewhere is simply not carried over.
            if (d->surface() == nullptr || d->surface()->tag() == 0) {
                continue;
            }
            VertexSurfaceData* cd = new VertexSurfaceData();
            cd->setFlags(d->flags());
            cd->setSurface(copyOf(d->surface()));
            cd->setNormal(d->normal());
            cd->setNext(nullptr);
            if (dataTail == nullptr) {
                c->setVertexSurfaceDataList(cd);
            } else {
                dataTail->setNext(cd);
            }
            dataTail = cd;
        }
    }

    const bool fittedPlanes = isKnownSound() && isFlagOn(kBodyFittedPlanesMark);
    Face* faceTail = nullptr;
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        Face* nf = new Face(*f);
        nf->setEdgeLoop(nullptr);
        // The copy's loop runs through the same points: the box the face holds is the copy's
        // as it stands. So is its plane where the body's planes are known to be fits of their
        // loops; otherwise a plane may have been turned or taken over from a merged face and
        // differ from a fit of the copy's loop by rounding.
        if (f->hasInterval()) {
            nf->storeInterval(f->intervalCache_);
        }
        if (fittedPlanes && f->hasPlane()) {
            nf->storePlane(f->planeCache_);
        }
        append(result.faceList_, faceTail, nf);
        nf->setSurface(copyOf(f->surface()));
        const int n = checkedLoopLength(f->edgeLoop());
        Edge* e = f->edgeLoop();
        Edge* first = nullptr;
        for (int i = 0; i < n; ++i, e = e->next()) {
            Vertex* const v = copyOf(e->vertex());
            Curve* const c = copyOf(e->curve());
            // Made with the face, the edge joins the end of the new loop at once.
            Edge* ne = new Edge(v, nf, nullptr, nullptr, nullptr);
            ne->setFlags(e->flags());
            ne->setColor(e->color(), false);
            ne->setCurve(c, false);
            e->setTagPointer(ne);
            if (first == nullptr) {
                first = ne;
            }
            for (const Edge* m = e->partner(); m != e; m = m->partner()) {
                if (m->tag() != 0) {
                    ne->addPartner(static_cast<Edge*>(m->tagPointer()));
                    break;
                }
            }
        }
        nf->setEdgeLoop(first);
    }
    return result;
}

Body Body::combine(Body& other) {
    if (&other != this) {
        auto join = [](auto*& head, auto* otherHead) {
            if (head == nullptr) {
                head = otherHead;
                return;
            }
            auto* tail = head;
            while (tail->next() != nullptr) {
                tail = tail->next();
            }
            tail->setNext(otherHead);
        };
        join(faceList_, other.faceList_);
        join(surfaceList_, other.surfaceList_);
        join(curveList_, other.curveList_);
        join(vertexList_, other.vertexList_);
        // Forgetting the other body's lists must not forget its triangle cache unfreed.
        other.setTriangleCache(nullptr);
        other.init(false);
        modified();
    }
    return *this;
}

void Body::copyGeomFrom(const Body& src, const Transf3d& t) {
    const bool identity = t.isIdentity();
    Vertex* v = vertexList_;
    for (const Vertex* s = src.vertexList(); s != nullptr && v != nullptr;
         s = s->next(), v = v->next()) {
        v->setPoint(identity ? s->point() : t * s->point());
        v->modified();
    }
    modified();
    deleteFaceIntervalsAndPlanes();
}

}  // namespace Facetron
