#include <algorithm>
#include <utility>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/OperandSnapping.h"
#include "modeler/boolean/SweepSetup.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/query/InterferencePair.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodyInterferenceType.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/PointInBodyLocation.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// A face known to lie outside the other body, or connected to such a face without crossing
// the other body. The bit is the Boolean engine's classified mark, free while this query runs.
constexpr unsigned kFaceOut = kFaceClassified;

// The point of an edge tried against the other body: off-centre, so that it seldom falls on
// a vertex or an edge of the other body by symmetry.
constexpr double kEdgeSample = 0.475377;

// The walks below follow loops and rings freely; a body whose loops do not close, whose edges
// name another face or no vertex, or whose rings do not close is refused before anything
// changes.
bool isSoundFace(const Face* f) {
    const Edge* const head = f->edgeLoop();
    const int n = checkedLoopLength(head);
    if (n < 0) {
        return false;
    }
    const Edge* e = head;
    for (int i = 0; i < n; ++i, e = e->next()) {
        if (e->face() != f || e->vertex() == nullptr || e->next()->prev() != e ||
            checkedRingLength(e) < 1) {
            return false;
        }
    }
    return true;
}

template <class F>
void forEachLoopEdge(const Face* f, F fn) {
    const Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        return;
    }
    const Edge* e = head;
    do {
        fn(e);
        e = e->next();
    } while (e != head);
}

}  // namespace

// Interference of two bodies through the Boolean engine's work area: the faces whose boxes
// meet the common box go into the engine's active lists (linked through the faces' next
// fields, ended by the sentinel) and are swept pair by pair; the rest start the out list of
// the containment check. The bodies' face lists, and the engine's hold on them, are restored
// whatever happens.
class InterferenceQuery {
public:
    InterferenceQuery(const Body& a, const Body& b) : engine_(BooleanEngine::instance()) {
        bodies_[0] = &a;
        bodies_[1] = &b;
    }
    InterferenceQuery(const InterferenceQuery&) = delete;
    InterferenceQuery& operator=(const InterferenceQuery&) = delete;

    ~InterferenceQuery() {
        relinkFaceLists();
        for (int x = 0; x < 2; ++x) {
            for (Face* f : engine_.faces_[x]) {
                f->setFlagOff(kFaceOut);
            }
        }
        for (Face* f : markedBefore_) {
            f->setFlagOn(kFaceOut);
        }
        for (int x = 0; x < 2; ++x) {
            engine_.faces_[x].clear();
            engine_.active_[x] = nullptr;
            engine_.operands_[x] = nullptr;
        }
        std::vector<double>().swap(engine_.distances_);
        std::vector<int>().swap(engine_.signs_);
    }

    BodyInterferenceType run() {
        prepare();
        BodyInterferenceType result = eNoInterference;
        if (engine_.active_[0] != engine_.sentinel_ && engine_.active_[1] != engine_.sentinel_) {
            result = sweep();
        }
        // From here on the bodies are read through their own face lists again.
        relinkFaceLists();
        if (result != eInterfering && containsPartOfOther()) {
            result = eInterfering;
        }
        return result;
    }

private:
    void prepare() {
        for (const Body* body : bodies_) {
            for (const Face* f = body->faceList(); f != nullptr; f = f->next()) {
                if (!isSoundFace(f)) {
                    throw eBadInput;
                }
            }
        }
        engine_.commonBox_ = bodies_[0]->interval() * bodies_[1]->interval();
        std::vector<SweepKey> keys;
        for (int x = 0; x < 2; ++x) {
            // The operands are only read; the engine's slots are typed for the Booleans.
            engine_.operands_[x] = const_cast<Body*>(bodies_[x]);
            std::vector<Face*>& faces = engine_.faces_[x];
            faces.clear();
            for (Face* f = bodies_[x]->faceList(); f != nullptr; f = f->next()) {
                faces.push_back(f);
            }
            keys.clear();
            for (Face* f : faces) {
                // A Boolean result keeps the engine's marks; this one is put back afterwards.
                if (f->isFlagOn(kFaceOut)) {
                    markedBefore_.push_back(f);
                }
                f->setFlagOff(kFaceOfFirstOperand | kFaceOut);
                if (x == 0) {
                    f->setFlagOn(kFaceOfFirstOperand);
                }
                const Interval3d& box = f->interval();
                if (!(box & engine_.commonBox_)) {
                    f->setFlagOn(kFaceOut);
                    out_.push_back(f);
                } else {
                    keys.emplace_back(box.lower.x, f);
                }
            }
            engine_.active_[x] = linkActiveList(keys, engine_.sentinel_);
            for (const auto& key : keys) {
                ring_.push_back(key.second);
            }
        }
    }

    // The same sweep as the Booleans' over faces sorted by the lower x of their boxes, ended
    // at the first pair whose faces penetrate each other.
    BodyInterferenceType sweep() {
        engine_.distances_.assign(InterferencePairTest::kBufferEntries, 0.0);
        engine_.signs_.assign(InterferencePairTest::kBufferEntries, 0);
        InterferencePairTest test(engine_.distances_.data(), engine_.signs_.data());
        Face* const sentinel = engine_.sentinel_;
        std::vector<Face*> bs;
        for (Face* f = engine_.active_[1]; f != sentinel; f = f->next()) {
            bs.push_back(f);
        }
        // B's faces still in the walk, as a list of indexes: a face lying wholly left of the
        // current face of A can meet no later one and leaves the walk for good.
        const int end = static_cast<int>(bs.size());
        std::vector<int> nextIndex(bs.size());
        for (int i = 0; i < end; ++i) {
            nextIndex[i] = i + 1;
        }
        int head = 0;
        BodyInterferenceType result = eNoInterference;
        for (Face* a = engine_.active_[0]; a != sentinel; a = a->next()) {
            const Interval3d& ba = a->interval();
            int prev = -1;
            for (int i = head; i != end;) {
                Face* const b = bs[i];
                const Interval3d& bb = b->interval();
                if (bb.lower.x > ba.upper.x) {
                    break;
                }
                const int next = nextIndex[i];
                if (bb.upper.x < ba.lower.x) {
                    if (prev < 0) {
                        head = next;
                    } else {
                        nextIndex[prev] = next;
                    }
                    i = next;
                    continue;
                }
                if (boxesMeetAcrossYZ(ba, bb)) {
                    result = std::max(result, test.run(a, b));
                    if (result == eInterfering) {
                        return result;
                    }
                }
                prev = i;
                i = next;
            }
        }
        return result;
    }

    void relinkFaceLists() {
        for (const std::vector<Face*>& faces : engine_.faces_) {
            for (size_t i = 0; i < faces.size(); ++i) {
                faces[i]->setNext(i + 1 < faces.size() ? faces[i + 1] : nullptr);
            }
        }
    }

    // Marks f as outside and passes the mark on to every face connected to it: with no faces
    // crossing, a connected group reaching outside lies outside as a whole.
    void floodOut(Face* f) {
        f->setFlagOn(kFaceOut);
        out_.push_back(f);
        flood();
    }

    void flood() {
        while (!out_.empty()) {
            Face* const f = out_.back();
            out_.pop_back();
            forEachLoopEdge(f, [this, f](const Edge* e) {
                for (const Edge* r = e->partner(); r != e && r != nullptr; r = r->partner()) {
                    Face* const g = r->face();
                    if (g != nullptr && g != f && g->isFlagOff(kFaceOut)) {
                        g->setFlagOn(kFaceOut);
                        out_.push_back(g);
                    }
                }
            });
        }
    }

    const Body& otherOf(const Face* f) const {
        return *bodies_[f->isFlagOn(kFaceOfFirstOperand) ? 1 : 0];
    }

    // No faces penetrate; a group of faces of one body that lies wholly inside the other is
    // found by testing points of its edges.
    bool containsPartOfOther() {
        flood();
        for (Face* f : ring_) {
            if (f->isFlagOn(kFaceOut)) {
                continue;
            }
            const Interval3d& box = otherOf(f).interval();
            bool outside = false;
            forEachLoopEdge(f, [&box, &outside](const Edge* e) {
                outside = outside || !(box & e->vertex()->point());
            });
            if (outside) {
                floodOut(f);
            }
        }
        for (Face* f : ring_) {
            if (f->isFlagOn(kFaceOut)) {
                continue;
            }
            const Body& other = otherOf(f);
            const Edge* const head = f->edgeLoop();
            const Edge* e = head;
            do {
                const Point3d& s = e->vertex()->point();
                const Point3d q = s + (e->next()->vertex()->point() - s) * kEdgeSample;
                const PointInBodyLocation where = other.contains(q);
                if (where == eInside) {
                    return true;
                }
                if (where == eOutside) {
                    floodOut(f);
                    break;
                }
                e = e->next();
            } while (e != head);
        }
        return false;
    }

    BooleanEngine& engine_;
    const Body* bodies_[2];
    // The faces of both bodies that meet the common box, in the order of the active lists.
    std::vector<Face*> ring_;
    // Faces marked outside whose neighbours are still to be marked.
    std::vector<Face*> out_;
    // Faces that carried the bit of the out mark before the query.
    std::vector<Face*> markedBefore_;
};

namespace {

// In units of gEpsAbs, as the Boolean operations' first snapping distance.
constexpr double kInterferenceSnapDistance = 1000.0;

}  // namespace

BodyInterferenceType Body::interfere(const Body& other) const {
    if (isNegated() || other.isNegated()) {
        throw eInputBodiesMustNotBeNegated;
    }
    // Frees whatever a failed Boolean left in the engine.
    BooleanEngine::instance().reset();
    if (isNull() || other.isNull()) {
        return eNoInterference;
    }
    if (&other == this) {
        return eInterfering;
    }
    if (!(interval() & other.interval())) {
        return eNoInterference;
    }
    try {
        return InterferenceQuery(*this, other).run();
    } catch (ErrorCode code) {
        // Near-coincident faces can leave the pair test undecided, as they can the Boolean
        // engine: the question is asked once more of a copy of the other body snapped onto
        // this one (the Boolean's first snapping distance). Bad input keeps its own code.
        if (static_cast<int>(code) < kFirstInternalCode || !isWalkableOperand(*this) ||
            !isWalkableOperand(other)) {
            throw;
        }
    }
    Body snapped = other.copy();
    snapOperand(snapped, *this, kInterferenceSnapDistance * gEpsAbs);
    BooleanEngine::instance().reset();
    return InterferenceQuery(*this, snapped).run();
}

}  // namespace Facetron
