#include <vector>

#include "modeler/boolean/BooleanEngine.h"

#include <unordered_set>
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/LoopWalk.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/boolean/RingWalk.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

// A loop is kept when it lies outside the other operand; of two coincident faces with the same
// orientation only A's copy is kept.
bool isKept(unsigned mark, const Face* f) {
    return mark == kEdgeOutside || (mark == kEdgeOnSame && f->isFlagOn(kFaceOfFirstOperand));
}

void markUsed(Edge* e) {
    e->vertex()->setFlagOn(kVertexUsed);
    if (e->curve() != nullptr) {
        e->curve()->setFlagOn(kGeometryUsed);
    }
}

// The seam through e, an edge on the intersection: a colour shared by all members survives,
// the edges stay approximating only where all were and the seam is manifold, and only e keeps
// kEdgeOnIntersection, so that the ring is treated once.
void treatSeam(Edge* e) {
    bool colourDiffers = false;
    bool allApprox = true;
    Edge* r = e;
    do {
        colourDiffers = colourDiffers || r->color() != r->partner()->color();
        allApprox = allApprox && r->isApprox();
        r = r->partner();
    } while (r != e);
    const bool keepApprox = allApprox && e->isManifold();
    r = e;
    do {
        if (colourDiffers) {
            r->setColor(gDefaultColor, false);
        }
        if (!keepApprox) {
            r->setFlagOff(kEdgeApproxFlag);
        }
        r->setFlagOff(kEdgeOnIntersection | kEdgeBridgeFlag);
        r = r->partner();
    } while (r != e);
    e->setFlagOn(kEdgeOnIntersection);
}

}  // namespace

void BooleanEngine::noteTurn(Face* f, int length) {
    // Only a complement whose far faces of A were left standing turns the result by this
    // list (any other result is turned whole). A face of A that stands turned round without
    // having been turned stays as it is; the others are turned with the result, each loop
    // walked once.
    if (!deferredTurn_) {
        return;
    }
    if (isDeferredTurn(f)) {
        f->setFlagOff(kFaceTurnDeferred);
    } else {
        facesToTurn_.emplace_back(f, length);
    }
}

void BooleanEngine::assemble() {
    Body& result = *result_;
    result.init(false);
    if (operands_[0]->isNegated() || operands_[1]->isNegated()) {
        result.setFlagOn(kBodyNegatedFlag);
    }
    // From here on every face goes to the result or is freed.
    holdsFaces_ = false;
    operands_[0]->setFaceList(nullptr);
    operands_[1]->setFaceList(nullptr);
    Face* f = queueHead_;
    queueTail_ = nullptr;
    while (f != nullptr) {
        Face* const next = f->next();
        // The faces still to come stay queued, where an abandon finds them.
        queueHead_ = next;
        assembleFace(f);
        f = next;
    }

    // One walk over each loop of the result: its vertices and curves are marked used, each
    // ring along the intersection is treated once, through the edge that keeps
    // kEdgeOnIntersection, and the loop and its rings are checked. Near-coincident operands can
    // merge both ends of an edge into one vertex, or leave rings that no longer close a shell;
    // such a result is refused, once everything has been moved, rather than handed out.
    bool sound = true;
    seams_.clear();
    resultSixVolume_ = 0.0;
    // The loop's corners, copied while the walk has each vertex at hand: the fan reads them
    // in order, not scattered over the body's vertices.
    std::vector<Point3d>& corners = corners_;
    facesToTurn_.clear();
    bridgeCandidates_.clear();
    // What every edge of the result needs, checked or not: its vertex and curve marked used,
    // its face told it may hold a bridge, a ring along the intersection treated.
    const auto noteEdge = [&](Face* rf, Edge* e) {
        markUsed(e);
        if (e->isBridge()) {
            rf->setFlagOn(kFaceMayHoldBridge);
        }
        if (e->isFlagOn(kEdgeOnIntersection)) {
            treatSeam(e);
            seams_.push_back(e);
        }
    };
    for (Face* rf = result.faceList(); rf != nullptr; rf = rf->next()) {
        // The faces the operation reached may have changed their loops; a far face's box is
        // still its own.
        if (rf->isFlagOff(kFaceFar)) {
            rf->deleteInterval();
        }
        rf->deleteProjInterval();
        Edge* const head = rf->edgeLoop();
        if (volumeByChange_ && rf->isFlagOn(kFaceFarInSound) && rf->isFlagOn(kFaceOfFirstOperand)) {
            // A far face of A, known sound and unchanged: its loop closes and it and its rings
            // passed these checks when A was made, and its volume is in changeSixVolume_.
            rf->setFlagOff(kFaceMayHoldBridge);
            Edge* e = head;
            do {
                noteEdge(rf, e);
                e = e->next();
            } while (e != head);
            // Nothing on the intersection reaches it, so only its own edges can make it hold a
            // bridge.
            if (rf->isFlagOn(kFaceMayHoldBridge)) {
                bridgeCandidates_.push_back(rf);
            }
            noteTurn(rf, -1);
            continue;
        }
        corners.clear();
        rf->setFlagOff(kFaceMayHoldBridge);
        // A far face of a known-sound operand passed these checks when that operand was made;
        // its loop is as it was, and so are its rings unless a dropped loop left them (which
        // takes the mark off).
        const bool passed = rf->isFlagOn(kFaceFarInSound);
        // A far face of A that stands turned round without having been turned: its loop runs
        // as the result's will once turned round, and each of its edges starts, as the rings
        // are to see it, where it ends.
        const bool deferred = isDeferredTurn(rf);
        // The loop is checked to close in the same walk (Brent's cycle check, as
        // checkedLoopLength does it); a loop that does not close, or has fewer than three
        // edges, makes the result unsound, whatever was noted of its edges on the way.
        int n = 0;
        bool closes = head != nullptr;
        Edge* cycleMark = head;
        int power = 1;
        int sinceMark = 0;
        Edge* e = head;
        while (closes) {
            Edge* const next = e->next();
            if (next == nullptr) {
                closes = false;
                break;
            }
            corners.push_back(e->vertex()->point());
            noteEdge(rf, e);
            if (!passed) {
                if (next->prev() != e || e->face() != rf || e->vertex() == next->vertex()) {
                    sound = false;
                }
                int sameWay = 0;
                // An edge of a face that stands turned round without having been turned
                // starts, as the ring is to see it, where it ends.
                const int members = deferredTurn_
                                        ? walkRing(e, sameWay,
                                                   [](const Edge* r) {
                                                       return r->isFlagOn(kEdgeOfDeferredTurn)
                                                                  ? r->next()->vertex()
                                                                  : r->vertex();
                                                   })
                                        : walkRing(e, sameWay);
                if (members < 1 || (balancedOperands_ && 2 * sameWay != members)) {
                    sound = false;
                }
            }
            ++n;
            if (next == head) {
                break;
            }
            if (next == cycleMark) {
                closes = false;
                break;
            }
            if (++sinceMark == power) {
                cycleMark = next;
                power *= 2;
                sinceMark = 0;
            }
            e = next;
        }
        if (!closes || n < 3) {
            sound = false;
            continue;
        }
        addFanVolume(corners, resultTurned_ && !deferred);
        // The finish may find a seam along it. (Without far faces passed over, the finish
        // walks the whole result itself.)
        if (volumeByChange_) {
            bridgeCandidates_.push_back(rf);
        }
        // Every link of the loop was checked unless the face was passed over.
        noteTurn(rf, passed ? -1 : n);
    }
    if (volumeByChange_) {
        resultSixVolume_ += changeSixVolume_;
    }

    for (Body* operand : operands_) {
        moveVertices(*operand);
    }
    for (Body* operand : operands_) {
        moveGeometry(*operand);
    }
    if ((result.faceList() != nullptr) != (result.vertexList() != nullptr) || !sound) {
        throwInternal(InternalCode::kImplausibleResult,
                      "assemble: faces without vertices or unsound");
    }
    resultChecked_ = balancedOperands_;
}

void BooleanEngine::addFanVolume(const std::vector<Point3d>& corners, bool turned) {
    fanSum(resultSixVolume_, corners, turned);
}

void BooleanEngine::addFan(double& sum, const std::vector<const Point3d*>& corners, bool turned) {
    fanSum(sum, corners, turned);
}

namespace {

const Point3d& pointOf(const Point3d& p) {
    return p;
}

const Point3d& pointOf(const Point3d* p) {
    return *p;
}

}  // namespace

template <class Corner>
void BooleanEngine::fanSum(double& sum, const std::vector<Corner>& corners, bool turned) {
    // The same terms, in the same order, as enclosedVolume sums for the result's loop: a fan
    // from the loop's first vertex, or, when the loop is to be turned round, from the first
    // vertex of the turned loop, which runs v1, v0, v(n-1), ..., v2. (A loop turned round
    // twice is the loop it was, so a face that stays as it is sums as one turned twice.)
    const size_t n = corners.size();
    auto term = [&sum](const Point3d& a, const Point3d& b, const Point3d& c) {
        sum += Vector3d(a.x, a.y, a.z) % (Vector3d(b.x, b.y, b.z) * Vector3d(c.x, c.y, c.z));
    };
    if (!turned) {
        for (size_t j = 2; j < n; ++j) {
            term(pointOf(corners[0]), pointOf(corners[j - 1]), pointOf(corners[j]));
        }
        return;
    }
    const Point3d* before = &pointOf(corners[0]);
    for (size_t j = n - 1; j >= 2; --j) {
        term(pointOf(corners[1]), *before, pointOf(corners[j]));
        before = &pointOf(corners[j]);
    }
}

double BooleanEngine::loopSixVolume(const Face* f, bool turned) {
    Edge* const head = f->edgeLoop();
    double sum = 0.0;
    if (!turned) {
        // addFan's terms for a loop as it stands, without gathering its corners first.
        const Point3d& a = head->vertex()->point();
        const Vector3d va(a.x, a.y, a.z);
        const Point3d* b = &head->next()->vertex()->point();
        for (Edge* e = head->next()->next(); e != head; e = e->next()) {
            const Point3d& c = e->vertex()->point();
            sum += va % (Vector3d(b->x, b->y, b->z) * Vector3d(c.x, c.y, c.z));
            b = &c;
        }
        return sum;
    }
    std::vector<const Point3d*> corners;
    Edge* e = head;
    do {
        corners.push_back(&e->vertex()->point());
        e = e->next();
    } while (e != head);
    addFan(sum, corners, turned);
    return sum;
}

double BooleanEngine::turnSummingVolume(Face* f) {
    Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        f->turn(-1);
        return 0.0;
    }
    // loopSixVolume's terms, in its order: the fan from the head's vertex over the pairs of
    // consecutive vertices after it, each pair read before its first edge turns. Each edge
    // then takes over its successor's start vertex (the last one the head's) and its next and
    // prev change places, as Face::turn does it.
    const Point3d& a = head->vertex()->point();
    const Vector3d va(a.x, a.y, a.z);
    Vertex* const headStart = head->vertex();
    double sum = 0.0;
    Edge* e = head;
    for (;;) {
        Edge* const successor = e->next();
        const bool last = successor == head;
        if (e != head && !last) {
            const Point3d& b = e->vertex()->point();
            const Point3d& c = successor->vertex()->point();
            sum += va % (Vector3d(b.x, b.y, b.z) * Vector3d(c.x, c.y, c.z));
        }
        e->setVertex(last ? headStart : successor->vertex());
        e->setNext(e->prev());
        e->setPrev(successor);
        if (last) {
            break;
        }
        e = successor;
    }
    // The loop has turned; a turn of no edges turns what the face holds of it (its plane).
    f->turn(0);
    return sum;
}

void BooleanEngine::keepLoop(Edge* start, Face* into, int length) {
    forEachInLoop(
        start,
        [&](Edge* e) {
            e->setFlagOn(kEdgeAssembled);
            markUsed(e);
            e->setFace(into);
        },
        length);
}

void BooleanEngine::dropLoop(Edge* start, int length) {
    forEachInLoop(
        start,
        [&](Edge* e) {
            e->setFlagOn(kEdgeAssembled | kEdgeDeleted);
            // The faces along its ring lose a member of a ring: they are checked again.
            // (A broken ring is walked no further than it closes; removePartner refuses it.)
            const int members = checkedRingLength(e);
            Edge* r = e->partner();
            for (int i = 1; i < members; ++i, r = r->partner()) {
                if (r->face() != nullptr) {
                    Face* const g = r->face();
                    if (volumeByChange_ && g->isFlagOn(kFaceFarInSound) &&
                        g->isFlagOn(kFaceOfFirstOperand)) {
                        // It is summed with the faces the assembly walks: no longer with the far
                        // ones.
                        changeSixVolume_ -= loopSixVolume(g, resultTurned_ && !isDeferredTurn(g));
                    }
                    g->setFlagOff(kFaceFarInSound);
                }
            }
            e->removePartner();
            if (!isNewEdge(e)) {
                delete e;
            }
        },
        length);
}

void BooleanEngine::assembleFace(Face* f) {
    Body& result = *result_;
    Edge* const head = f->edgeLoop();
    if (firstNewEdge(f) == nullptr) {
        const unsigned mark = head != nullptr ? head->flags() & kEdgeClassMarks : 0;
        if (head != nullptr && isKept(mark, f)) {
            result.addFace(f);
            if (f->surface() != nullptr) {
                f->surface()->setFlagOn(kGeometryUsed);
            }
            // Its edges are marked used with every loop of the result.
            return;
        }
        if (head != nullptr) {
            dropLoop(head);
        }
        delete f;
        return;
    }

    // f was cut into several loops; each kept one becomes a face of its own.
    f->setFlagOff(kFaceConvexFlag);
    auto makePiece = [&]() {
        Face* const piece = new Face();
        piece->setFlags(f->flags());
        piece->setColor(f->color());
        piece->setAttrib(f->attrib());
        piece->setSurface(f->surface());
        return piece;
    };
    // A piece joins the result with its loop, in the order the loops are kept.
    auto addPiece = [&](Face* piece, Edge* loop) {
        result.addFace(piece);
        if (f->surface() != nullptr) {
            f->surface()->setFlagOn(kGeometryUsed);
        }
        piece->setEdgeLoop(loop);
    };
    // A piece made ahead for a loop that was to be kept first and was not.
    Face* spare = nullptr;
    auto assembleLoop = [&](Edge* e, int length) {
        if (isKept(e->flags() & kEdgeClassMarks, f)) {
            Face* const piece = spare != nullptr ? spare : makePiece();
            spare = nullptr;
            addPiece(piece, e);
            keepLoop(e, piece, length);
        } else {
            dropLoop(e, length);
        }
    };

    // Every loop of a cut face carries one mark by now (the propagation refuses a loop whose
    // marks disagree), so the loop of the first new edge on the list with a mark to keep is
    // the first loop the list keeps (the loops it drops before, the disc a hole leaves say,
    // share no edge with it, and dropping one only asks the faces along its rings for marks
    // the pieces copy from f). One walk checks that this loop closes and keeps it, into a
    // piece that joins the result where that loop's piece always did: after the head's loop
    // should that hold old edges only (the list would not reach it), else first. A loop that
    // does not close, or whose marks disagree all the same, is left as it was (its vertices
    // stay marked used, which a loop that does not close, making the result refused, may) and
    // goes the way of the list.
    Edge* first = firstNewEdge(f);
    while (first != nullptr && !isKept(first->flags() & kEdgeClassMarks, f)) {
        first = nextNewEdge(first);
    }
    Face* firstPiece = nullptr;
    bool headInFirst = false;
    if (first != nullptr && first->isFlagOff(kEdgeAssembled)) {
        const unsigned firstMark = first->flags() & kEdgeClassMarks;
        try {
            spare = makePiece();
        } catch (...) {
            abandonPartlyAssembled(f, head);
            throw;
        }
        bool oneMark = true;
        int walked = 0;
        const int n = checkedWalkLength(
            first, [](const Edge* e) { return e->next(); },
            [&](const Edge*, Edge* e) {
                oneMark = oneMark && (e->flags() & kEdgeClassMarks) == firstMark;
                headInFirst = headInFirst || e == head;
                e->setFlagOn(kEdgeAssembled);
                markUsed(e);
                e->setFace(spare);
                ++walked;
                return true;
            });
        if (n >= 0 && oneMark) {
            firstPiece = spare;
            spare = nullptr;
        } else {
            headInFirst = false;
            Edge* e = first;
            for (int i = 0; i < walked; ++i) {
                e = e->next();
                e->setFlagOff(kEdgeAssembled);
                e->setFace(f);
            }
        }
    }
    // A loop of old edges only would not be reached from the list of new edges.
    bool oldOnly = false;
    // The head's loop when it closes and holds new edges: its length, its new edges flagged
    // kEdgeSpliceSeen. It is kept or dropped, unchanged, from the first of them on the list
    // (the face's other loops share no edge with it), without a second closing check.
    int headLength = -1;
    if (head->isFlagOff(kEdgeAssembled)) {
        // One walk both checks that the loop closes and looks for a new edge (a loop that does
        // not close counts as old only, as the kept loop's walk then leaves it alone).
        bool hasNew = false;
        const int n = checkedWalkLength(
            head, [](const Edge* e) { return e->next(); },
            [&hasNew](const Edge*, Edge* e) {
                if (isNewEdge(e)) {
                    hasNew = true;
                    e->setFlagOn(kEdgeSpliceSeen);
                }
                return true;
            });
        oldOnly = n < 0 || !hasNew;
        headLength = oldOnly ? -1 : n;
    }
    try {
        if (oldOnly) {
            assembleLoop(head, -1);
            oldOnly = false;
        }
        if (firstPiece != nullptr) {
            addPiece(firstPiece, first);
            firstPiece = nullptr;
        }
        for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
            if (e->isFlagOff(kEdgeAssembled)) {
                assembleLoop(e, e->isFlagOn(kEdgeSpliceSeen) ? headLength : -1);
            }
        }
    } catch (...) {
        // A kept loop allocates its face before it changes anything. A loop kept ahead goes to
        // the result with its piece, where the result's release finds it.
        if (firstPiece != nullptr) {
            addPiece(firstPiece, first);
        }
        delete spare;
        abandonPartlyAssembled(f, oldOnly ? head : nullptr);
        throw;
    }
    // Only should no loop have been kept after all.
    delete spare;
    for (Edge* e = firstNewEdge(f); e != nullptr;) {
        Edge* const next = nextNewEdge(e);
        if (e->isFlagOn(kEdgeDeleted)) {
            delete e;
        }
        e = next;
    }
    delete f;
}

void BooleanEngine::abandonPartlyAssembled(Face* f, Edge* oldLoop) {
    // Loops already kept belong to the result (their edges carry kEdgeAssembled but not
    // kEdgeDeleted); dropped new edges wait on the list for deletion (dropped old ones are
    // gone); every other loop is untouched and goes to the leftovers whole, with the face.
    std::unordered_set<Edge*> taken;
    auto take = [&](Edge* e) {
        if (taken.insert(e).second) {
            leftovers_.edges.push_back(e);
        }
    };
    auto takeLoop = [&](Edge* start) {
        if (start->isFlagOff(kEdgeAssembled)) {
            forEachInLoop(start, [&](Edge* e) { take(e); });
        }
    };
    if (oldLoop != nullptr) {
        takeLoop(oldLoop);
    }
    for (Edge* e = firstNewEdge(f); e != nullptr; e = nextNewEdge(e)) {
        if (e->isFlagOn(kEdgeDeleted)) {
            take(e);
        } else {
            takeLoop(e);
        }
    }
    leftovers_.faces.push_back(f);
}

void BooleanEngine::moveVertices(Body& from) {
    Body& result = *result_;
    for (Vertex* v = from.vertexList(); v != nullptr;) {
        Vertex* const next = v->next();
        if (v->isFlagOn(kVertexUsed)) {
            result.addVertex(v);
            // Keep the normals of the surfaces that survive.
            VertexSurfaceData* kept = nullptr;
            VertexSurfaceData* last = nullptr;
            for (VertexSurfaceData* d = v->vertexSurfaceDataList(); d != nullptr;) {
                VertexSurfaceData* const dn = d->next();
                if (d->surface() != nullptr && d->surface()->isFlagOn(kGeometryUsed)) {
                    d->setNext(nullptr);
                    if (last != nullptr) {
                        last->setNext(d);
                    } else {
                        kept = d;
                    }
                    last = d;
                } else {
                    delete d;
                }
                d = dn;
            }
            v->setVertexSurfaceDataList(kept);
        } else {
            delete v;
        }
        v = next;
    }
    from.setVertexList(nullptr);
    from.setFaceList(nullptr);
}

void BooleanEngine::moveGeometry(Body& from) {
    Body& result = *result_;
    for (Surface* s = from.surfaceList(); s != nullptr;) {
        Surface* const next = s->next();
        if (s->isFlagOn(kGeometryUsed)) {
            result.addSurface(s);
        } else {
            delete s;
        }
        s = next;
    }
    for (Curve* c = from.curveList(); c != nullptr;) {
        Curve* const next = c->next();
        if (c->isFlagOn(kGeometryUsed)) {
            result.addCurve(c);
        } else {
            delete c;
        }
        c = next;
    }
    from.setSurfaceList(nullptr);
    from.setCurveList(nullptr);
}

}  // namespace Facetron
