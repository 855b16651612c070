#include <algorithm>
#include <cmath>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/MergedVertex.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/boolean/PlaneSide.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Every member of e's ring that starts at `from` starts at `to` instead.
void redirectRing(Edge* e, const Vertex* from, Vertex* to) {
    Edge* r = e;
    do {
        if (r->vertex() == from) {
            r->setVertex(to);
        }
        r = r->partner();
    } while (r != e);
}

}  // namespace

// The intersection of one face of A with one face of B along the line of their planes.
class FacePairIntersection {
public:
    FacePairIntersection(BooleanEngine& engine, Face* a, Face* b) : engine_(engine) {
        face_[0] = a;
        face_[1] = b;
        head_.clear();
        head_.key = kMaxReal;
        head_.next = &head_;
    }

    void run() {
        const Plane& pa = face_[0]->plane();
        const Plane& pb = face_[1]->plane();
        // A face without a plane (no area) is never cut; parallel faces are never intersected
        // with each other: their overlap is cut out by the neighbours.
        if (!pa.isValid() || !pb.isValid() || pa.normal.isParallel(pb.normal)) {
            return;
        }
        plane_[0] = &pa;
        plane_[1] = &pb;
        if (!computeDistances()) {
            return;
        }
        const Vector3d d = pa.normal * pb.normal;
        axis_ = d.dominantAxis();
        dirPositive_ = d[axis_] > 0.0;
        engine_.pointsUsed_ = 0;
        min_[0] = kMaxReal;
        max_[0] = kMinReal;
        const Interval3d& bb = face_[1]->interval();
        min_[1] = bb.lower[axis_];
        max_[1] = bb.upper[axis_];
        for (int c = 0; c < 2; ++c) {
            addPointsOfFace(c);
            if (max_[1] + gEpsAbs < min_[0] || max_[0] + gEpsAbs < min_[1]) {
                return;
            }
        }
        computeStates();
        splitCrossedEdges();
        createNewEdges();
    }

private:
    using Side = IntersectionPoint::Side;

    // Signed distances of each face's vertices to the other face's plane, with their classes;
    // false when one face lies wholly on one side of the other's plane. A stretch of a long
    // loop that lies wholly on one side of the plane stands in the buffers as its first vertex
    // and one placeholder of the same class: no edge inside it can meet the line, and its
    // neighbours see the class they would see anyway.
    // So does a stretch whose box stays clear of the other face's box and that ends on the
    // side it starts on, when the other face's loop is walked whole: its points on the line
    // (if any) lie outside the part of the line in the other face's box, all to one side of
    // it (the stretch's box is convex), and their changes of state cancel. The state of this
    // face is then exact wherever the other face has points, which is all the pair uses; only
    // the range check of the states is limited to there (computeStates).
    bool computeDistances() {
        const BooleanEngine::LoopRuns* runs[2];
        for (int c = 0; c < 2; ++c) {
            runs[c] = engine_.loopRuns(face_[c]);
            if (runs[c] == nullptr && checkedLoopLength(face_[c]->edgeLoop()) <= 0) {
                return false;
            }
        }
        int at = 0;
        for (int c = 0; c < 2; ++c) {
            const Plane& other = *plane_[1 - c];
            skippedAway_[c] = false;
            const bool skipAway = runs[c] != nullptr && runs[1 - c] == nullptr;
            const Interval3d& otherBox = face_[1 - c]->interval();
            const int b = at;
            base_[c] = b;
            int i = b;
            bool up = false, down = false;
            // The buffers' size, looked up again only when they grow.
            size_t room = engine_.distances_.size();
            auto put = [&](Edge* e, double d, int s) {
                ++i;
                if (static_cast<size_t>(i) + 2 >= room) {
                    reserve(i + 2);
                    room = engine_.distances_.size();
                }
                engine_.distances_[i] = d;
                engine_.signs_[i] = s;
                engine_.pairEdges_[i] = e;
                up = up || s >= 0;
                down = down || s <= 0;
            };
            auto putExact = [&](Edge* e) {
                const double d = other.dist(e->vertex()->point());
                put(e, d, sideOfPlane(d));
            };
            // A stretch passed over on side `side`, from first on. Right after another one
            // passed over on the same side, it only lengthens that one: its first vertex and
            // its placeholder would add no point (no change of class), nor would the next
            // entry, which starts on that side too.
            auto putPassed = [&](Edge* first, int side) {
                if (i > b && engine_.pairEdges_[i] == nullptr && engine_.signs_[i] == side) {
                    return;
                }
                const double d = other.dist(first->vertex()->point());
                put(first, d, side);
                put(nullptr, d, side);
            };
            if (runs[c] == nullptr) {
                Edge* const head = face_[c]->edgeLoop();
                Edge* e = head;
                do {
                    putExact(e);
                    e = e->next();
                } while (e != head);
            } else {
                const std::vector<BooleanEngine::LoopRun>& r = runs[c]->runs;
                const std::vector<BooleanEngine::LoopRun>& groups = runs[c]->groups;
                const std::vector<BooleanEngine::LoopRun>& parts = runs[c]->parts;
                const size_t perRun = BooleanEngine::LoopRuns::kPartsPerRun;
                const double margin = 64.0 * gEpsAbs;
                const BoxSide boxSide(other, margin);
                const size_t perGroup = BooleanEngine::LoopRuns::kRunsPerGroup;
                const size_t perBlock = BooleanEngine::LoopRuns::kRunsPerBlock;
                const std::vector<BooleanEngine::LoopRun>& blocks = runs[c]->blocks;
                // The class a stretch from `run` up to `stop` stands for as a whole, if any.
                auto skippedSide = [&](const BooleanEngine::LoopRun& run, Edge* stop) {
                    const int side = boxSide(run);
                    if (side != 0 || !skipAway || !isClear(run, otherBox, margin)) {
                        return side;
                    }
                    const int s = sideOfPlane(other.dist(run.first->vertex()->point()));
                    if (s == 0 || s != sideOfPlane(other.dist(stop->vertex()->point()))) {
                        return 0;
                    }
                    skippedAway_[c] = true;
                    return s;
                };
                for (size_t g = 0; g < groups.size(); ++g) {
                    const size_t end = std::min(r.size(), (g + 1) * perGroup);
                    // A group wholly on one side stands as its stretches would, each on that
                    // side: as its first vertex and a placeholder.
                    const int groupSide = skippedSide(groups[g], r[end % r.size()].first);
                    if (groupSide != 0) {
                        putPassed(groups[g].first, groupSide);
                        continue;
                    }
                    for (size_t q = g * perGroup / perBlock; q * perBlock < end; ++q) {
                        const size_t blockEnd = std::min(r.size(), (q + 1) * perBlock);
                        const int blockSide = skippedSide(blocks[q], r[blockEnd % r.size()].first);
                        if (blockSide != 0) {
                            putPassed(blocks[q].first, blockSide);
                            continue;
                        }
                        for (size_t k = q * perBlock; k < blockEnd; ++k) {
                            Edge* const stop = r[(k + 1) % r.size()].first;
                            const int side = skippedSide(r[k], stop);
                            if (side != 0) {
                                putPassed(r[k].first, side);
                                continue;
                            }
                            // A stretch met as a whole: its parts, each passed over or walked.
                            const size_t last = std::min(parts.size(), (k + 1) * perRun);
                            for (size_t p = k * perRun; p < last; ++p) {
                                Edge* const partStop = p + 1 < last ? parts[p + 1].first : stop;
                                const int partSide = skippedSide(parts[p], partStop);
                                if (partSide != 0) {
                                    putPassed(parts[p].first, partSide);
                                    continue;
                                }
                                Edge* e = parts[p].first;
                                do {
                                    putExact(e);
                                    e = e->next();
                                } while (e != partStop);
                            }
                        }
                    }
                }
            }
            if (!up || !down) {
                return false;
            }
            const int n = i - b;
            count_[c] = n;
            double* const dist = engine_.distances_.data();
            int* const sign = engine_.signs_.data();
            dist[b] = dist[b + n];
            sign[b] = sign[b + n];
            dist[b + n + 1] = dist[b + 1];
            sign[b + n + 1] = sign[b + 1];
            at = b + n + 2;
        }
        return true;
    }

    void reserve(int last) {
        const size_t need = static_cast<size_t>(last) + 1;
        if (engine_.distances_.size() < need) {
            const size_t size = std::max(need, 2 * engine_.distances_.size());
            engine_.distances_.resize(size);
            engine_.signs_.resize(size);
            engine_.pairEdges_.resize(size);
        }
    }

    // The class every point of a stretch's box has relative to the plane, kept clear of it by
    // margin; 0 when the box comes near the plane or crosses it. What depends on the plane
    // alone is worked out once for all the stretches of a loop.
    class BoxSide {
    public:
        BoxSide(const Plane& plane, double margin)
            : plane_(plane), above_(gEpsAbs + margin), below_(-gEpsAbs - margin) {
            for (int i = 0; i < 3; ++i) {
                halfNormal_[i] = std::fabs(plane.normal[i]) * 0.5;
            }
        }

        int operator()(const BooleanEngine::LoopRun& run) const {
            Point3d centre(0.0, 0.0, 0.0);
            double reach = 0.0;
            for (int i = 0; i < 3; ++i) {
                centre[i] = 0.5 * (run.lower[i] + run.upper[i]);
                reach += halfNormal_[i] * (run.upper[i] - run.lower[i]);
            }
            const double d = plane_.dist(centre);
            if (d - reach > above_) {
                return 1;
            }
            if (d + reach < below_) {
                return -1;
            }
            return 0;
        }

    private:
        const Plane& plane_;
        double halfNormal_[3];
        double above_;
        double below_;
    };

    // Whether the stretch's box stays farther than margin from box in some direction.
    static bool isClear(const BooleanEngine::LoopRun& run, const Interval3d& box, double margin) {
        for (int i = 0; i < 3; ++i) {
            if (run.upper[i] + margin < box.lower[i] || box.upper[i] + margin < run.lower[i]) {
                return true;
            }
        }
        return false;
    }

    void addPointsOfFace(int c) {
        const double* const dist = engine_.distances_.data();
        const int* const sign = engine_.signs_.data();
        Edge* const* const edges = engine_.pairEdges_.data();
        const int b = base_[c];
        for (int i = 1; i <= count_[c]; ++i) {
            // The walk follows the loop as it was before any point was added.
            Edge* const e = edges[b + i];
            const int sr = sign[b + i - 1], ss = sign[b + i], se = sign[b + i + 1];
            if (ss == 0) {
                addPoint(c, e, 0.0, sr, se);
            } else if (se != 0 && se != ss) {
                const double ds = dist[b + i], de = dist[b + i + 1];
                addPoint(c, e, ds / (ds - de), ss, se);
            }
        }
    }

    IntersectionPoint* first() const { return head_.next; }
    bool isEnd(const IntersectionPoint* p) const { return p == &head_; }

    // Enters the point of e at parameter t (0: its start vertex) on the line, for face c; sp and
    // sn are the classes of the points before and after it along the loop.
    void addPoint(int c, Edge* e, double t, int sp, int sn) {
        Vertex* fromVertex = nullptr;
        Point3d x;
        if (t != 0.0) {
            const Point3d& ps = e->vertex()->point();
            x = ps + (e->next()->vertex()->point() - ps) * t;
        } else {
            fromVertex = resolvedStart(e);
            x = fromVertex->point();
        }
        const double k = x[axis_];
        min_[c] = std::min(min_[c], k);
        max_[c] = std::max(max_[c], k);
        IntersectionPoint* const p = pointAt(e, x, k, fromVertex);
        p->onFace[c] = 1;
        p->onBoth = p->onFace[0] && p->onFace[1];
        recordEdges(c, p->side[c], e, k, sp, sn, fromVertex != nullptr);
    }

    // The start of e, as merged so far; e's ring is redirected to it.
    Vertex* resolvedStart(Edge* e) {
        Vertex* s = e->vertex();
        if (mergedInto(s) != nullptr) {
            Vertex* const r = resolvedVertex(s);
            redirectRing(e, s, r);
            s = r;
        }
        return s;
    }

    // The point of the line at key k, found or inserted in key order. A vertex meeting a point
    // that has another is merged into it.
    IntersectionPoint* pointAt(Edge* e, const Point3d& x, double k, Vertex* fromVertex) {
        IntersectionPoint* before = &head_;
        IntersectionPoint* p = head_.next;
        while (p->key < k - gEpsAbs) {
            before = p;
            p = p->next;
        }
        const bool found = !isEnd(p) && std::fabs(p->key - k) <= gEpsAbs;
        if (!found) {
            IntersectionPoint* const q = engine_.newPoint();
            q->vertex = fromVertex;
            q->point = x;
            q->key = k;
            q->next = p;
            before->next = q;
            return q;
        }
        if (fromVertex == nullptr) {
            return p;
        }
        if (p->vertex == nullptr) {
            p->vertex = fromVertex;
            p->point = x;
            p->key = k;
            return p;
        }
        Vertex* const kept = resolvedVertex(p->vertex);
        p->vertex = kept;
        if (kept != fromVertex) {
            // Two vertices at one point of the line become one: the edges met here move over
            // at once, the others when the sweep is done.
            redirectRing(e, fromVertex, kept);
            fromVertex->setTagPointer(kept);
            engine_.verticesMerged_ = true;
            engine_.loopRuns_.clear();
            engine_.mergeNewEdgeIndex(fromVertex, kept);
        }
        return p;
    }

    // Records e at a point of key k on face c's side: as starting there or crossing the line,
    // the change of state across the point, and the edges along the line from there on.
    void recordEdges(int c, Side& side, Edge* e, double k, int sp, int sn, bool atVertex) {
        if (atVertex) {
            if (side.startCount == IntersectionPoint::kMaxStartEdges) {
                throwInternal(InternalCode::kTooManyStartEdges, "pair add point: start edge");
            }
            side.startEdges[side.startCount++] = e;
        } else {
            if (side.crossedCount == IntersectionPoint::kMaxCrossedEdges) {
                throwInternal(InternalCode::kThirdCrossedEdge, "pair add point: crossed edge");
            }
            side.crossedEdges[side.crossedCount++] = e;
        }
        if (sp != 0) {
            side.delta += (((c == 1) == dirPositive_) == (sp > 0)) ? 1 : -1;
        } else {
            Edge* const arriving = e->prev();
            if (arriving->vertex()->point()[axis_] > k) {
                if (side.segmentCount == IntersectionPoint::kMaxSegmentEdges) {
                    throwInternal(InternalCode::kThirdArrivingSegmentEdge,
                                  "pair add point: arriving edge");
                }
                side.segmentEdges[side.segmentCount++] = arriving;
            }
        }
        if (sn != 0) {
            side.delta += (((c == 0) == dirPositive_) == (sn > 0)) ? 1 : -1;
        } else if (e->next()->vertex()->point()[axis_] > k) {
            if (side.segmentCount == IntersectionPoint::kMaxSegmentEdges) {
                throwInternal(InternalCode::kThirdLeavingSegmentEdge,
                              "pair add point: leaving edge");
            }
            side.segmentEdges[side.segmentCount++] = e;
        }
        if (std::abs(side.delta) >= 3) {
            throwInternal(InternalCode::kCrossingDeltaTooLarge, "pair add point: delta");
        }
        if (side.crossedCount > 0 && side.startCount > 0) {
            throwInternal(InternalCode::kCrossingAtOwnVertex,
                          "pair add point: crossing at a vertex");
        }
    }

    Vertex* vertexAt(IntersectionPoint* p) {
        if (p->vertex == nullptr) {
            p->vertex = new Vertex(p->point, engine_.operands_[0]);
        }
        return p->vertex;
    }

    // Makes sure the ring of g is split at v (a second edge of a point may share the first
    // one's ring, as the two sides of a bridge do).
    void splitAt(Edge* g, Vertex* v) {
        if (g->next()->vertex() != v) {
            engine_.splitEdgeRing(g, v);
        }
    }

    // Whether g, one of the collinear edges recorded at p, starts there (rather than at its
    // far end, towards greater keys).
    bool startsAt(const Edge* g, const IntersectionPoint* p) const {
        if (g->vertex() == p->vertex) {
            return true;
        }
        const double k = g->vertex()->point()[axis_];
        const double kEnd = g->next()->vertex()->point()[axis_];
        return std::fabs(k - p->key) < std::fabs(kEnd - p->key);
    }

    void computeStates() {
        // Where the other face has points, for a face with stretches skipped away from it.
        double lower[2] = {kMaxReal, kMaxReal}, upper[2] = {kMinReal, kMinReal};
        for (IntersectionPoint* p = first(); !isEnd(p); p = p->next) {
            for (int c = 0; c < 2; ++c) {
                if (skippedAway_[c] && p->onFace[1 - c]) {
                    lower[c] = std::min(lower[c], p->key);
                    upper[c] = std::max(upper[c], p->key);
                }
            }
        }
        for (int c = 0; c < 2; ++c) {
            int v = 0;
            IntersectionPoint* before = nullptr;
            for (IntersectionPoint* p = first(); !isEnd(p); p = p->next) {
                v += p->side[c].delta;
                const bool checked = !skippedAway_[c] || (p->key >= lower[c] && p->key <= upper[c]);
                if (checked && (v < 0 || v > 2)) {
                    throwInternal(InternalCode::kCrossingStateOutOfRange, "pair states");
                }
                p->side[c].state = v;
                if (before != nullptr && before->side[c].segmentCount > 0 && !p->onFace[c]) {
                    splitCollinear(c, before, p);
                }
                before = p;
            }
            if (v != 0) {
                throwInternal(InternalCode::kCrossingStateNotClosed, "pair states");
            }
        }
        for (IntersectionPoint* p = first(); !isEnd(p); p = p->next) {
            p->segmentFollows = p->side[0].state != 0 && p->side[1].state != 0;
        }
    }

    // The collinear edges of face c recorded at `before` run on through p, a point of the
    // other face: they are split there.
    void splitCollinear(int c, IntersectionPoint* before, IntersectionPoint* p) {
        Side& sb = before->side[c];
        Side& sp = p->side[c];
        Vertex* const v = vertexAt(p);
        for (int i = 0; i < sb.segmentCount; ++i) {
            splitAt(sb.segmentEdges[i], v);
        }
        sp.segmentCount = sb.segmentCount;
        p->onFace[c] = 1;
        p->onBoth = 1;
        for (int i = 0; i < sb.segmentCount; ++i) {
            Edge* const g = sb.segmentEdges[i];
            if (startsAt(g, before)) {
                sp.segmentEdges[i] = g->next();
            } else {
                sp.segmentEdges[i] = g;
                sb.segmentEdges[i] = g->next();
            }
        }
    }

    void splitCrossedEdges() {
        for (int c = 0; c < 2; ++c) {
            for (IntersectionPoint* p = first(); !isEnd(p); p = p->next) {
                Side& s = p->side[c];
                if (s.crossedCount == 0 || !(p->onBoth || p->side[1 - c].state != 0)) {
                    continue;
                }
                Vertex* const v = vertexAt(p);
                for (int i = 0; i < s.crossedCount; ++i) {
                    Edge* const g = s.crossedEdges[i];
                    splitAt(g, v);
                    if (s.startCount == IntersectionPoint::kMaxStartEdges) {
                        throwInternal(InternalCode::kTooManySplitStartEdges,
                                      "pair split crossed edges");
                    }
                    s.startEdges[s.startCount++] = g->next();
                }
            }
        }
    }

    void createNewEdges() {
        for (int c = 0; c < 2; ++c) {
            Face* const face = face_[c];
            for (IntersectionPoint* p = first(); !isEnd(p); p = p->next) {
                IntersectionPoint* const q = p->next;
                if (!p->segmentFollows || isEnd(q)) {
                    continue;
                }
                Side& s = p->side[c];
                const Side& o = p->side[1 - c];
                if (s.segmentCount == 0) {
                    if (o.segmentCount > 0 && o.segmentEdges[0]->isFlagOn(kEdgeOnIntersection)) {
                        continue;
                    }
                    // Each held by the engine as soon as it exists, for an abandon.
                    Edge* const e1 = new Edge();
                    engine_.unlisted_[0] = e1;
                    Edge* const e2 = new Edge();
                    engine_.unlisted_[1] = e2;
                    e1->setVertex(vertexAt(p));
                    e2->setVertex(vertexAt(q));
                    e1->addPartner(e2);
                    for (Edge* e : {e1, e2}) {
                        e->setFlagOn(kEdgeNew);
                        e->setColor(gDefaultColor, false);
                        e->setFace(face);
                    }
                    const Side& sq = q->side[c];
                    engine_.attachNewEdge(e1, e2, p->vertex, s.startEdges, s.startCount, face);
                    engine_.attachNewEdge(e2, e1, q->vertex, sq.startEdges, sq.startCount, face);
                    if (e1->next() == e2 && e2->next() == e1) {
                        face->setFlagOff(kFaceLoopsConnected);
                    }
                    pushNewEdge(face, e2);
                    pushNewEdge(face, e1);
                    engine_.indexNewEdge(e2);
                    engine_.indexNewEdge(e1);
                    engine_.unlisted_[0] = engine_.unlisted_[1] = nullptr;
                    s.segmentEdges[0] = e1;
                    s.segmentEdges[1] = e2;
                    s.segmentCount = 2;
                }
                if (c == 1) {
                    joinRings(p);
                }
            }
        }
    }

    // The edges of both faces along the stretch after p become one partner ring on the
    // intersection.
    void joinRings(IntersectionPoint* p) {
        if (p->side[0].segmentCount == 0 || p->side[1].segmentCount == 0) {
            return;
        }
        Edge* const g0 = p->side[0].segmentEdges[0];
        Edge* const g1 = p->side[1].segmentEdges[0];
        if (g1->isFlagOn(kEdgeOnIntersection)) {
            return;
        }
        g0->addPartner(g1);
        Edge* r = g0;
        do {
            if (r->isFlagOn(kEdgeOnIntersection)) {
                throwInternal(InternalCode::kRingAlreadyOnIntersection, "pair lay segment");
            }
            r->setFlagOn(kEdgeOnIntersection);
            r->face()->setFlagOn(kFaceTouched);
            r = r->partner();
        } while (r != g0);
    }

    BooleanEngine& engine_;
    Face* face_[2];
    const Plane* plane_[2];
    int count_[2];
    int base_[2];
    // Face c had stretches skipped for lying away from the other face's box.
    bool skippedAway_[2] = {false, false};
    int axis_;
    bool dirPositive_;
    double min_[2], max_[2];
    IntersectionPoint head_;
};

void BooleanEngine::intersectFacePair(Face* a, Face* b) {
    FacePairIntersection(*this, a, b).run();
}

}  // namespace Facetron
