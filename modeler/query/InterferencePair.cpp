#include "modeler/query/InterferencePair.h"
#include "modeler/geometry/InternalCode.h"

#include <algorithm>
#include <cmath>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/PlaneSide.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// A pair whose buffer entries would reach this index has too many vertices.
constexpr int kIndexLimit = InterferencePairTest::kBufferEntries - 2;

// Faces meet at a common edge in one plane when the inward directions agree this closely.
constexpr double kCoplanar = 0.9999999999;

bool hasGeometry(const Edge* r) {
    return r->face() != nullptr && r->vertex() != nullptr && r->next() != nullptr &&
           r->next()->vertex() != nullptr;
}

}  // namespace

void InterferencePoint::clear() {
    key = 0.0;
    for (int c = 0; c < 2; ++c) {
        onFace[c] = 0;
        segmentCount[c] = 0;
        delta[c] = 0;
        state[c] = 0;
    }
    next = nullptr;
}

InterferencePairTest::InterferencePairTest(double* distances, int* signs)
    : distances_(distances), signs_(signs), used_(0) {
    head_.clear();
    head_.key = kMaxReal;
    head_.next = &head_;
}

InterferencePairTest::~InterferencePairTest() = default;

InterferencePoint* InterferencePairTest::newPoint() {
    if (used_ == pool_.size()) {
        pool_.push_back(std::make_unique<InterferencePoint>());
    }
    InterferencePoint* const p = pool_[used_++].get();
    p->clear();
    return p;
}

BodyInterferenceType InterferencePairTest::run(Face* a, Face* b) {
    face_[0] = a;
    face_[1] = b;
    const Plane& pa = a->plane();
    const Plane& pb = b->plane();
    // Parallel faces are never taken together: where they overlap, their neighbours cross or
    // touch the other body along the overlap's boundary.
    if (!pa.isValid() || !pb.isValid() || pa.normal.isParallel(pb.normal)) {
        return eNoInterference;
    }
    if (!computeDistances()) {
        return eNoInterference;
    }
    const Vector3d d = pa.normal * pb.normal;
    axis_ = d.dominantAxis();
    dirPositive_ = d[axis_] > 0.0;
    used_ = 0;
    head_.next = &head_;
    min_[0] = kMaxReal;
    max_[0] = kMinReal;
    const Interval3d& bb = b->interval();
    min_[1] = bb.lower[axis_];
    max_[1] = bb.upper[axis_];
    for (int c = 0; c < 2; ++c) {
        addPointsOfFace(c);
        if (max_[1] + gEpsAbs < min_[0] || max_[0] + gEpsAbs < min_[1]) {
            return eNoInterference;
        }
    }
    return walk(a, b, head_.next, &head_);
}

bool InterferencePairTest::computeDistances() {
    base_[0] = 0;
    for (int c = 0; c < 2; ++c) {
        const int n = checkedLoopLength(face_[c]->edgeLoop());
        if (n <= 0) {
            return false;
        }
        count_[c] = n;
        const int b = base_[c];
        if (b + n + 1 >= kIndexLimit) {
            throwInternal(InternalCode::kInterferenceBufferFull, "interference: buffers");
        }
        const Plane& other = face_[1 - c]->plane();
        bool up = false, down = false;
        Edge* e = face_[c]->edgeLoop();
        for (int i = 1; i <= n; ++i, e = e->next()) {
            const double dist = other.dist(e->vertex()->point());
            const int s = sideOfPlane(dist);
            distances_[b + i] = dist;
            signs_[b + i] = s;
            up = up || s >= 0;
            down = down || s <= 0;
        }
        // Wholly on one side of the other plane (a vertex on it counts for both sides).
        if (!up || !down) {
            return false;
        }
        distances_[b] = distances_[b + n];
        signs_[b] = signs_[b + n];
        distances_[b + n + 1] = distances_[b + 1];
        signs_[b + n + 1] = signs_[b + 1];
        if (c == 0) {
            base_[1] = n + 2;
        }
    }
    return true;
}

void InterferencePairTest::addPointsOfFace(int c) {
    const int b = base_[c];
    Edge* e = face_[c]->edgeLoop();
    for (int i = 1; i <= count_[c]; ++i, e = e->next()) {
        const int sr = signs_[b + i - 1], ss = signs_[b + i], se = signs_[b + i + 1];
        if (ss == 0) {
            addPoint(c, e, 0.0, sr, se);
        } else if (se != 0 && se != ss) {
            const double ds = distances_[b + i], de = distances_[b + i + 1];
            addPoint(c, e, ds / (ds - de), ss, se);
        }
    }
}

void InterferencePairTest::addPoint(int c, Edge* e, double t, int sp, int sn) {
    const Point3d& s = e->vertex()->point();
    const Point3d x = t != 0.0 ? s + (e->next()->vertex()->point() - s) * t : s;
    const double k = x[axis_];
    min_[c] = std::min(min_[c], k);
    max_[c] = std::max(max_[c], k);

    InterferencePoint* before = &head_;
    InterferencePoint* p = head_.next;
    while (p->key < k - gEpsAbs) {
        before = p;
        p = p->next;
    }
    if (p == &head_ || std::fabs(p->key - k) > gEpsAbs) {
        InterferencePoint* const q = newPoint();
        q->point = x;
        q->key = k;
        q->next = p;
        before->next = q;
        p = q;
    }

    p->onFace[c] = 1;
    if (sp != 0) {
        p->delta[c] += (((c == 1) == dirPositive_) == (sp > 0)) ? 1 : -1;
    } else {
        // The edge arriving here lies on the line; it counts where it begins, at the lower key.
        Edge* const arriving = e->prev();
        if (arriving->vertex()->point()[axis_] > k) {
            if (p->segmentCount[c] == InterferencePoint::kMaxSegmentEdges) {
                throwInternal(InternalCode::kInterferenceThirdArriving,
                              "interference: arriving edge");
            }
            p->segmentEdges[c][p->segmentCount[c]++] = arriving;
        }
    }
    if (sn != 0) {
        p->delta[c] += (((c == 0) == dirPositive_) == (sn > 0)) ? 1 : -1;
    } else if (e->next()->vertex()->point()[axis_] > k) {
        if (p->segmentCount[c] == InterferencePoint::kMaxSegmentEdges) {
            throwInternal(InternalCode::kInterferenceThirdLeaving, "interference: leaving edge");
        }
        p->segmentEdges[c][p->segmentCount[c]++] = e;
    }
    if (std::abs(p->delta[c]) >= 3) {
        throwInternal(InternalCode::kInterferenceDeltaTooLarge, "interference: delta");
    }
}

BodyInterferenceType InterferencePairTest::walk(Face* a, Face* b, InterferencePoint* first,
                                                const InterferencePoint* end) {
    BodyInterferenceType result = eNoInterference;
    int state[2] = {0, 0};
    // The edge of each face along the line while the stretch lies on its boundary. A point of
    // the other face in the middle of such an edge records none: the edge runs on through it.
    const Edge* along[2] = {nullptr, nullptr};
    for (InterferencePoint* p = first; p != end; p = p->next) {
        for (int c = 0; c < 2; ++c) {
            state[c] += p->delta[c];
            if (state[c] < 0 || state[c] > 2) {
                throwInternal(InternalCode::kInterferenceStateOutOfRange, "interference: states");
            }
            p->state[c] = state[c];
            if (state[c] > 0) {
                p->onFace[c] = 1;
            }
            if (p->segmentCount[c] > 0) {
                along[c] = p->segmentEdges[c][0];
            } else if (state[c] != 1) {
                along[c] = nullptr;
            }
        }
        const bool inBoth = state[0] > 0 && state[1] > 0;
        if ((p->onFace[0] && p->onFace[1]) || inBoth) {
            result = eTouching;
        }
        if (inBoth && penetrate(a, b, state[0] == 1 ? along[0] : nullptr,
                                state[1] == 1 ? along[1] : nullptr)) {
            return eInterfering;
        }
    }
    if (state[0] != 0 || state[1] != 0) {
        throwInternal(InternalCode::kInterferenceStateNotClosed, "interference: states");
    }
    return result;
}

bool InterferencePairTest::penetrate(const Face* a, const Face* b, const Edge* ea, const Edge* eb) {
    if (ea == nullptr && eb == nullptr) {
        // Inside both faces: they cross.
        return true;
    }
    if (ea == nullptr || eb == nullptr) {
        // On the boundary of one face G, inside the other H: G goes on from its edge into the
        // material behind H, or away from it.
        const Edge* const e = ea != nullptr ? ea : eb;
        const Face* const g = ea != nullptr ? a : b;
        const Face* const h = ea != nullptr ? b : a;
        const Vector3d inward = g->plane().normal * e->unitVector();
        return inward % h->plane().normal < -1e-10;
    }
    // On a boundary edge of both: look at the faces of the other body round that edge.
    for (int role = 0; role < 2; ++role) {
        const Edge* const e1 = role == 0 ? ea : eb;
        const Edge* const e2 = role == 0 ? eb : ea;
        const Vector3d m = e1->normal();
        const Vector3d nE = e1->face()->plane().normal;
        // The face of the other body whose inward direction at the edge comes closest to e1's.
        bool found = false;
        double best = -kMaxReal;
        Vector3d bestNormal = Vector3d::kNull;
        const Edge* r = e2;
        do {
            if (hasGeometry(r) && r->face()->plane().isValid()) {
                const Vector3d nr = r->face()->plane().normal;
                const double v = (r->unitVector() * m) % nr;
                if (!found || v > best) {
                    found = true;
                    best = v;
                    bestNormal = nr;
                }
            }
            r = r->partner();
        } while (r != e2 && r != nullptr);
        if (!found) {
            throwInternal(InternalCode::kNoPenetratingFace, "interference: penetration");
        }
        if (best <= kCoplanar ? bestNormal % m < 0.0 : bestNormal % nE > 0.0) {
            return true;
        }
    }
    return false;
}

}  // namespace Facetron
