#include <gtest/gtest.h>

#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "tests/modeler/boolean/BooleanEngineProbe.h"

namespace Facetron {

namespace {

// A face whose loop is the old edges o[0..n-1] in order, head o[0], and new edges placed as the
// intersection places them: flagged new, listed on the face, each holding the place (prev and
// next) it is to take. The edges the splice does not free are freed here.
class HandMadeFace {
public:
    explicit HandMadeFace(int n) {
        for (int i = 0; i < n; ++i) {
            old_.push_back(own(new Edge()));
            old_.back()->setFace(&face_);
        }
        for (int i = 0; i < n; ++i) {
            old_[i]->setNext(old_[(i + 1) % n]);
            old_[i]->setPrev(old_[(i + n - 1) % n]);
        }
        face_.setEdgeLoop(old_[0]);
    }
    ~HandMadeFace() {
        for (Edge* e : owned_) {
            delete e;
        }
    }
    HandMadeFace(const HandMadeFace&) = delete;
    HandMadeFace& operator=(const HandMadeFace&) = delete;

    Edge* oldEdge(int i) const { return old_[i]; }
    Edge* addNew(Edge* prev, Edge* next) {
        Edge* const e = own(new Edge());
        e->setFace(&face_);
        e->setFlagOn(kEdgeNew);
        e->setPrev(prev);
        e->setNext(next);
        pushNewEdge(&face_, e);
        return e;
    }
    Face* face() { return &face_; }
    // The splice has freed e.
    void freed(Edge* e) {
        for (Edge*& o : owned_) {
            if (o == e) {
                o = nullptr;
            }
        }
    }

private:
    Edge* own(Edge* e) {
        owned_.push_back(e);
        return e;
    }
    Face face_;
    std::vector<Edge*> old_;
    std::vector<Edge*> owned_;
};

// The edges met walking the loop through start along next, at most limit of them.
std::vector<Edge*> loopFrom(Edge* start, int limit = 100) {
    std::vector<Edge*> loop;
    Edge* e = start;
    do {
        loop.push_back(e);
        e = e->next();
    } while (e != start && static_cast<int>(loop.size()) < limit);
    return loop;
}

// The code a phase refuses f with (the splice unless told), 0 when it accepts it.
int codeOfSplice(Face* f, void (*phase)(Face*) = BooleanEngineProbe::splice) {
    try {
        phase(f);
    } catch (ErrorCode code) {
        return static_cast<int>(code);
    }
    return 0;
}

// A chord across a square (new edges n and m, one each way) cuts it into two closed loops;
// every edge ends up on one of them with its links consistent, and no mark is left behind.
TEST(LoopSplicing, AChordCutsASquareIntoTwoClosedLoops) {
    HandMadeFace sq(4);
    // o[i] runs from corner i to corner i + 1; n from corner 0 to 2, m from 2 back to 0.
    Edge* const n = sq.addNew(sq.oldEdge(3), sq.oldEdge(2));
    Edge* const m = sq.addNew(sq.oldEdge(1), sq.oldEdge(0));
    EXPECT_EQ(codeOfSplice(sq.face()), 0);
    EXPECT_EQ(loopFrom(sq.face()->edgeLoop()),
              (std::vector<Edge*>{sq.oldEdge(0), sq.oldEdge(1), m}));
    EXPECT_EQ(loopFrom(n), (std::vector<Edge*>{n, sq.oldEdge(2), sq.oldEdge(3)}));
    for (Edge* e : {sq.oldEdge(0), sq.oldEdge(1), sq.oldEdge(2), sq.oldEdge(3), n, m}) {
        EXPECT_TRUE(isConsistentLoop(e));
        EXPECT_TRUE(e->isFlagOff(kEdgeSpliceSeen));
    }
}

// A closed loop of new edges inside the face (a hole to be bridged) and a new edge that runs
// along the old loop: both are loops of their own or part of the old one.
TEST(LoopSplicing, NewLoopsInsideAndNewEdgesOnTheOldLoopAreAccepted) {
    HandMadeFace sq(4);
    Edge* const h1 = sq.addNew(nullptr, nullptr);
    Edge* const h2 = sq.addNew(h1, h1);
    h1->setPrev(h2);
    h1->setNext(h2);
    // A new edge between o[1] and o[2] (a split the intersection put there).
    Edge* const s = sq.addNew(sq.oldEdge(1), sq.oldEdge(2));
    EXPECT_EQ(codeOfSplice(sq.face()), 0);
    EXPECT_EQ(loopFrom(sq.face()->edgeLoop()).size(), 5u);
    EXPECT_EQ(sq.oldEdge(1)->next(), s);
    EXPECT_EQ(loopFrom(h1), (std::vector<Edge*>{h1, h2}));
    for (Edge* e : {h1, h2, s}) {
        EXPECT_TRUE(e->isFlagOff(kEdgeSpliceSeen));
    }
}

// Splices the check must refuse (code 1013), each a way two new edges can claim one place or a
// new edge can leave the loop it joins: the operation is given up, and nothing is lost.
TEST(LoopSplicing, ClaimsOnOnePlaceAreRefused) {
    struct Case {
        const char* name;
        int newEdges[2][2];  // prev and next of each new edge, as old edge numbers
    };
    const Case cases[] = {
        // Both after o[3], ending at different places: o[3] can lead to one of them only.
        {"same place, different ends", {{3, 2}, {3, 0}}},
        // Both before o[2], from different places: o[2] can name one of them only as prev.
        {"same end, different places", {{3, 2}, {1, 2}}},
        // Both take exactly the same place.
        {"same place and end", {{0, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandMadeFace sq(4);
        for (const auto& pn : c.newEdges) {
            sq.addNew(sq.oldEdge(pn[0]), sq.oldEdge(pn[1]));
        }
        EXPECT_EQ(codeOfSplice(sq.face()), 1013);
    }
}

// Links that do not point back, left by an earlier step, are refused as well: a loop that
// closes along next alone is not enough.
TEST(LoopSplicing, ALinkThatDoesNotPointBackIsRefused) {
    HandMadeFace sq(4);
    sq.addNew(sq.oldEdge(3), sq.oldEdge(2));
    sq.addNew(sq.oldEdge(1), sq.oldEdge(0));
    // The second half's last edge names the first half's as its predecessor.
    sq.oldEdge(3)->setPrev(sq.oldEdge(0));
    EXPECT_EQ(codeOfSplice(sq.face()), 1013);
}

// A new edge that skips part of the old loop cuts that stretch off every loop: the splice
// frees those edges (they would be lost to the give-up otherwise) and refuses, whether it
// gathers the old loop itself or the hole bridging hands it the loop its own walk entered.
TEST(LoopSplicing, AStretchCutOffEveryLoopIsFreedAndRefused) {
    struct Entry {
        const char* name;
        void (*phase)(Face*);
    };
    const Entry entries[] = {{"through the hole bridging", BooleanEngineProbe::bridge},
                             {"splice alone", BooleanEngineProbe::splice}};
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        HandMadeFace sq(5);
        // From the end of o[0] straight to the start of o[3]: o[1] and o[2] are left out.
        sq.addNew(sq.oldEdge(0), sq.oldEdge(3));
        // The partner of a left-out edge, on another face: its ring must lose the freed edge.
        Edge twin;
        sq.oldEdge(1)->addPartner(&twin);
        // Freed by the splice (a leak or a double free shows under the sanitizers).
        sq.freed(sq.oldEdge(1));
        sq.freed(sq.oldEdge(2));
        EXPECT_EQ(codeOfSplice(sq.face(), entry.phase), 1013);
        EXPECT_STREQ(lastInternalSite(), "splice: edges cut off every loop");
        EXPECT_EQ(twin.partner(), &twin);
    }
}

}  // namespace
}  // namespace Facetron
