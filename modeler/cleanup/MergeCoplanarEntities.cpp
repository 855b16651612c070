#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/query/BodyIntegrity.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Curves no edge refers to.
constexpr unsigned kUnusedCurveMark = 0x1f;

// Calls fn on the edges of the loop through head in order until it returns true, which it does
// only after changing the loop. The body's loops were checked to close before any pass.
template <class F>
bool findInLoop(Edge* head, F fn) {
    if (head == nullptr) {
        return false;
    }
    Edge* e = head;
    do {
        if (fn(e)) {
            return true;
        }
        e = e->next();
    } while (e != head);
    return false;
}

// Whether the closed loop through head has at least n edges.
bool hasAtLeastEdges(const Edge* head, int n) {
    if (head == nullptr) {
        return n <= 0;
    }
    const Edge* e = head;
    for (int i = 1; i < n; ++i) {
        e = e->next();
        if (e == head) {
            return false;
        }
    }
    return true;
}

// Looks for a bridge pair through which f can swallow a coplanar neighbour of the same kind,
// and merges across the first one found. Returns whether it merged.
bool mergeAcrossOneBridge(Face* f) {
    return findInLoop(f->edgeLoop(), [f](Edge* e) {
        if (!e->isBridge() || !e->isEulerEdge() || !e->isManifold()) {
            return false;
        }
        Face* const g = e->partner()->face();
        if (g == nullptr || g == f || g->surface() != f->surface() || g->color() != f->color() ||
            f->plane().normal % g->plane().normal <= 0.0) {
            return false;
        }
        f->deleteInterval();
        f->deleteProjInterval();
        // Two convex pieces need not make a convex whole.
        f->setFlagOff(kFaceConvexFlag);
        g->setFlagOn(kFaceMergedScratch);
        e->mergeLoopsSharingEdge();
        return true;
    });
}

// Cuts off one spike of f: an edge out to a vertex used by nothing else and straight back.
// Vertex tags hold the number of loop edges starting at each vertex.
bool removeOneSpike(Face* f) {
    // Without at least three other edges the face would fall apart; such a degenerate face is
    // left to whoever made it.
    if (!hasAtLeastEdges(f->edgeLoop(), 5)) {
        return false;
    }
    return findInLoop(f->edgeLoop(), [f](Edge* e) {
        Vertex* const tip = e->vertex();
        Edge* const p = e->partner();
        if (tip->tag() != 1 || !e->isManifold() || p->face() != f || p->next() != e) {
            return false;
        }
        tip->setFlagOn(kVertexMergedScratch);
        Edge* const before = p->prev();
        Edge* const after = e->next();
        before->setNext(after);
        after->setPrev(before);
        f->setEdgeLoop(after);
        Vertex* const base = p->vertex();
        base->setTag(base->tag() - 1);
        tip->setTag(0);
        delete e;
        delete p;
        // The box may have reached out to the tip.
        f->deleteInterval();
        f->deleteProjInterval();
        return true;
    });
}

// Whether the loop through e has more than three edges, so that it stays a face after losing
// one.
bool hasMoreThanThreeEdges(const Edge* e) {
    return e->next()->next()->next() != e;
}

// Joins one pair of collinear edges of f at a vertex used by just the two loops along them.
bool mergeOneCollinearPair(Face* f) {
    return findInLoop(f->edgeLoop(), [f](Edge* e) {
        Vertex* const v = e->vertex();
        if (v->tag() != 2 || !e->isManifold()) {
            return false;
        }
        Edge* const a = e->partner();
        Edge* const b = e->prev();
        Edge* const an = a->next();
        if (b == a || an == e || !b->isManifold() || b->partner() != an) {
            return false;
        }
        if (e->color() != b->color() || e->curve() != b->curve() || a->color() != an->color() ||
            a->curve() != an->curve()) {
            return false;
        }
        const Vector3d in = v->point() - b->vertex()->point();
        const Vector3d out = e->next()->vertex()->point() - v->point();
        if (!in.isParallel(out) || in % out <= 0.0) {
            return false;
        }
        // Neither face may drop below three edges.
        if (!hasMoreThanThreeEdges(e) || !hasMoreThanThreeEdges(a)) {
            return false;
        }
        v->setFlagOn(kVertexMergedScratch);
        v->setTag(0);
        Face* const other = a->face();
        e->merge();
        f->deleteInterval();
        f->deleteProjInterval();
        if (other != nullptr) {
            other->deleteInterval();
            other->deleteProjInterval();
        }
        return true;
    });
}

// Whether some vertex of the body carries the tag.
bool anyVertexTagged(const Vertex* list, Tag tag) {
    for (const Vertex* v = list; v != nullptr; v = v->next()) {
        if (v->tag() == tag) {
            return true;
        }
    }
    return false;
}

// Whether at least three loop edges start where e starts, before being the edge that ends there
// in e's loop: e, before's partner and the edge after e's partner in its loop, each checked to
// start there. Partners of a sound body's loop edges are loop edges of its faces, so three
// distinct ones are three uses. (The next edge of the loop asks for e's partner as before's, so
// each partner is fetched once.) False says nothing: the vertex is then counted.
bool startsThreeEdges(const Edge* before, const Edge* e) {
    const Vertex* const v = e->vertex();
    const Edge* const e1 = before->partner();
    const Edge* const back = e->partner();
    if (e1 == nullptr || back == nullptr) {
        return false;
    }
    const Edge* const e2 = back->next();
    return e2 != nullptr && e1 != e && e2 != e && e2 != e1 && e1->vertex() == v &&
           e2->vertex() == v && e1->face() != nullptr && e2->face() != nullptr;
}

// Whether some vertex of the faces may be used by just one or two loop edges.
bool mayHoldLoneVertex(const std::vector<const Face*>& faces) {
    for (const Face* f : faces) {
        const Edge* const head = f->edgeLoop();
        if (head == nullptr) {
            continue;
        }
        const Edge* before = head;
        const Edge* e = head->next();
        while (true) {
            if (!startsThreeEdges(before, e)) {
                return true;
            }
            if (e == head) {
                break;
            }
            before = e;
            e = e->next();
        }
    }
    return false;
}

}  // namespace

void Body::mergeCoplanarEntities() {
    // Only a face holding a bridge can swallow a neighbour, and only the swallowing face gains
    // edges, so the faces without a bridge now never take part.
    std::vector<Face*> facesWithBridges;
    checkLoopsAndRings(*this, facesWithBridges);
    mergeCoplanarEntities(facesWithBridges);
}

bool Body::mergeCoplanarEntities(const std::vector<Face*>& facesWithBridges, unsigned passedMask,
                                 unsigned passedValue) {
    // A face of the list without a bridge swallows nothing and gains nothing: only faces that
    // swallow gain edges.
    // Without curves, the faces not passed over are gathered in the same walk (see below).
    const bool restricted = passedMask != 0 && curveList_ == nullptr;
    std::vector<const Face*> reached;
    // The union of the faces' cached boxes, and the faces that hold none (see below).
    Interval3d facesBox = Interval3d::kNull;
    std::vector<const Face*> unboxed;
    auto gatherReached = [&] {
        reached.clear();
        unboxed.clear();
        facesBox = Interval3d::kNull;
        for (Face* f = faceList_; f != nullptr; f = f->next()) {
            f->setFlagOff(kFaceMergedScratch);
            if ((f->flags() & passedMask) != passedValue) {
                reached.push_back(f);
            }
            if (f->hasInterval()) {
                facesBox += f->intervalCache_;
            } else {
                unboxed.push_back(f);
            }
        }
    };
    if (restricted) {
        gatherReached();
    } else {
        setFaceFlags(kOff, kFaceMergedScratch);
    }
    // Merging across bridges neither reads nor sets vertex marks or tags, nor moves a vertex.
    // Only faces swallowed here carry the mark afterwards: when none was, there is nothing to
    // free and the face list need not be walked for it.
    bool anySwallowed = false;
    for (Face* f : facesWithBridges) {
        if (f->isFlagOn(kFaceMergedScratch)) {
            continue;
        }
        while (mergeAcrossOneBridge(f)) {
            anySwallowed = true;
        }
    }
    if (anySwallowed) {
        deleteMarkedFaces(kFaceMergedScratch);
        // The swallowed faces are gone.
        if (restricted) {
            gatherReached();
        }
    }

    // The body's box as interval() would gather it, in the same order: when no vertex goes, it
    // is the box of the body that comes out.
    Point3d lower = Interval3d::kNull.lower;
    Point3d upper = Interval3d::kNull.upper;
    auto keepBox = [&lower, &upper](const Point3d& p) { widenBounds(lower, upper, p); };
    auto storeBox = [this, &lower, &upper] {
        Interval3d box(lower, upper, 0);
        box.enlarge(10.0 * gEpsAbs);
        interval_ = box;
        flags_ |= kBodyIntervalValidFlag;
    };

    // A vertex used only by passed faces is used as it was in its operand, where no vertex was
    // used by one or two loop edges. When every vertex of the other faces is seen to start at
    // least three, no spike or collinear pair is left anywhere (both need a vertex used once or
    // twice), and without curves none can fall out of use: counting every vertex's uses over
    // the whole body would change nothing. This is what makes an operation that reaches a
    // small part of a large body cost in proportion to that part.
    //
    // The body's box then comes from the faces' boxes, bit for bit: the engine lists exactly
    // the vertices its kept loops use, merging across a bridge leaves both ends in use, and
    // every face whose loop changed has dropped its box. A face's box is its vertices' box
    // moved out by the same amount as the body's, and moving a bound by a fixed amount with
    // rounding never reverses the order of two bounds, so the least of the faces' lower
    // bounds is the least vertex coordinate moved down, as the body's box takes it.
    if (restricted && !mayHoldLoneVertex(reached)) {
        for (const Face* f : unboxed) {
            facesBox += f->interval();
        }
        modified();
        interval_ = facesBox;
        flags_ |= kBodyIntervalValidFlag;
        return true;
    }

    // Vertex tags count the loop edges starting at each vertex once the bridges are gone.
    for (Vertex* v = vertexList_; v != nullptr; v = v->next()) {
        v->setFlagOff(kVertexMergedScratch);
        v->setTag(0);
        keepBox(v->point());
    }

    // The walk that counts also finds the curves in use; should a spike or a collinear pair go
    // later, the curves are looked at again.
    auto markCurveUsed = [](const Edge* e) {
        if (e->curve() != nullptr) {
            e->curve()->setFlagOff(kUnusedCurveMark);
        }
    };
    setCurveFlags(kOn, kUnusedCurveMark);
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        findInLoop(f->edgeLoop(), [&markCurveUsed](Edge* e) {
            e->vertex()->setTag(e->vertex()->tag() + 1);
            markCurveUsed(e);
            return false;
        });
    }
    // A spike needs a tip used by one loop edge, a collinear pair a vertex used by two: without
    // any such vertex the pass would change nothing.
    bool anyTip = false;
    bool anyPair = false;
    for (const Vertex* v = vertexList_; v != nullptr && !(anyTip && anyPair); v = v->next()) {
        anyTip = anyTip || v->tag() == 1;
        anyPair = anyPair || v->tag() == 2;
    }
    bool changed = false;
    if (anyTip) {
        for (Face* f = faceList_; f != nullptr; f = f->next()) {
            while (removeOneSpike(f)) {
                changed = true;
            }
        }
        anyPair = anyVertexTagged(vertexList_, 2);
    }
    if (anyPair) {
        for (Face* f = faceList_; f != nullptr; f = f->next()) {
            while (mergeOneCollinearPair(f)) {
                changed = true;
            }
        }
    }
    // Only vertices cut off or joined away here carry the mark now: without a change there is
    // nothing to free.
    if (changed) {
        deleteMarkedVertices(kVertexMergedScratch);
        setCurveFlags(kOn, kUnusedCurveMark);
        for (const Face* f = faceList_; f != nullptr; f = f->next()) {
            findInLoop(f->edgeLoop(), [&markCurveUsed](Edge* e) {
                markCurveUsed(e);
                return false;
            });
        }
    }
    deleteMarkedCurves(kUnusedCurveMark);

    modified();
    if (!changed) {
        storeBox();
    }
    return !anyTip && !anyPair;
}

}  // namespace Facetron
