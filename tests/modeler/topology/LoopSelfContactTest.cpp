#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/LoopSelfContact.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {
namespace {

// A loop through points of the plane z = 0 (or of a tilted plane), one vertex per index; an
// index given twice visits one vertex twice (a bridge, a pinch).
struct LoopCase {
    const char* name;
    std::vector<Point3d> points;
    std::vector<int> order;
    bool touches;
};

Face* makeLoop(Body& body, const LoopCase& c, const Vector3d& u, const Vector3d& v) {
    std::vector<Vertex*> vertices;
    for (const Point3d& p : c.points) {
        vertices.push_back(new Vertex(Point3d::kNull + u * p.x + v * p.y, &body));
    }
    std::vector<Vertex*> loop;
    if (c.order.empty()) {
        loop = vertices;
    } else {
        for (int i : c.order) {
            loop.push_back(vertices[i]);
        }
    }
    return new Face(loop.data(), nullptr, nullptr, static_cast<int>(loop.size()), 0, false, &body,
                    nullptr);
}

// Sound loops, slivers included, against loops running back along themselves; the faulty
// ones are the shapes found in Boolean results that the triangulation could not cover once
// (an edge of the loop lying 2e-8 off the inside of another).
std::vector<LoopCase> loopCases() {
    const double off = 2e-8;
    return {
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, false},
        {"square with a bridged hole",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}},
         {0, 4, 5, 6, 7, 4, 0, 1, 2, 3},
         false},
        {"two squares pinched at a corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 1, 0}},
         {0, 1, 2, 3, 4, 5, 2, 6},
         false},
        // A sliver 2e-8 wide narrowing to a corner: sound.
        {"sliver to a corner", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, off, 0}}, {}, false},
        // A thin rectangle: the long sides are apart by more than the tolerance.
        {"thin rectangle", {{0, 0, 0}, {1, 0, 0}, {1, 1e-6, 0}, {0, 1e-6, 0}}, {}, false},
        // A U whose arms are joined along the top by an edge lying 2e-8 above another.
        {"joined back along the top",
         {{0, 0, 0},
          {0.8, 0, 0},
          {0.8, -2, 0},
          {1.05, -2, 0},
          {1.05, off, 0},
          {-0.55, off, 0},
          {-0.55, -2, 0},
          {0.2, -2, 0}},
         {},
         true},
        // The loop goes down a slope, turns at its foot and comes back up it, 2e-8 off.
        {"back up a slope",
         {{1, 1 + off, 0}, {3, 0, 0}, {3, 3, 0}, {0, 0, 0}, {0.3, 0, 0}, {0.5, 0.5 + off, 0}},
         {},
         true},
        // An edge lying on another edge, the same way round.
        {"along the same way",
         {{0, 0, 0},
          {4, 0, 0},
          {4, 4, 0},
          {0, 4, 0},
          {0, 1, 0},
          {1, off, 0},
          {3, off, 0},
          {0, 2, 0}},
         {0, 1, 2, 3, 7, 5, 6, 4},
         true},
    };
}

TEST(LoopSelfContact, EdgesLyingOnOtherEdgesAreFound) {
    const std::vector<LoopCase> cases = loopCases();
    const Vector3d tiltedU = Vector3d(1, 2, 2) * (1.0 / 3.0);
    const Vector3d tiltedV = Vector3d(2, 1, -2) * (1.0 / 3.0);
    for (const LoopCase& c : cases) {
        for (bool tilted : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (tilted ? ", tilted" : ""));
            Body body;
            const Face* f = tilted ? makeLoop(body, c, tiltedU, tiltedV)
                                   : makeLoop(body, c, Vector3d::kXDir, Vector3d::kYDir);
            const Interval3d everywhere(Point3d(-10, -10, -10), Point3d(10, 10, 10));
            EXPECT_EQ(loopTouchesItself(f->edgeLoop(), checkedLoopLength(f->edgeLoop()),
                                        3 * gEpsAbs, everywhere),
                      c.touches);
            // Far below the offset nothing touches.
            EXPECT_FALSE(loopTouchesItself(f->edgeLoop(), checkedLoopLength(f->edgeLoop()),
                                           0.1 * gEpsAbs, everywhere));
            // Away from the region asked about nothing is looked at.
            const Interval3d away(Point3d(20, 20, 20), Point3d(30, 30, 30));
            EXPECT_FALSE(loopTouchesItself(f->edgeLoop(), checkedLoopLength(f->edgeLoop()),
                                           3 * gEpsAbs, away));
        }
    }
    EXPECT_FALSE(loopTouchesItself(nullptr, 0, gEpsAbs, Interval3d(Point3d::kNull, 1.0)));
}

// The stretches of a loop gathered as a walk goes round it.
std::vector<LoopStretch> stretchesOf(const Face* f, int edgesPerStretch) {
    LoopStretches stretches(edgesPerStretch);
    const Edge* head = f->edgeLoop();
    const Edge* e = head;
    do {
        stretches.add(e, e->vertex()->point());
        e = e->next();
    } while (e != head);
    stretches.close(head->vertex()->point());
    return stretches.stretches();
}

// Asked through the stretches of its loop, a loop gives the answer a walk of the whole loop
// gives, for regions around each vertex and edge as well as everywhere: a stretch is passed
// over only when nothing in it could count. Long loops (a comb of many teeth, sound or with
// one tooth joined back along itself) take the sweep, short ones the pairwise look.
TEST(LoopSelfContact, StretchesPassedOverByBoxChangeNoAnswer) {
    std::vector<LoopCase> cases = loopCases();
    // A comb: teeth 1 wide and 5 high along the x axis, one of them (when faulty) ending in
    // the U joined back along its top, the rest of the loop far from it.
    const double off = 2e-8;
    for (bool faulty : {false, true}) {
        LoopCase comb{faulty ? "comb with a tooth joined back" : "comb", {}, {}, faulty};
        const int teeth = 60;
        for (int i = 0; i < teeth; ++i) {
            const double x = 3.0 * i;
            if (faulty && i == 37) {
                comb.points.insert(comb.points.end(), {{x, 0, 0},
                                                       {x, 5, 0},
                                                       {x + 0.8, 5, 0},
                                                       {x + 0.8, 3, 0},
                                                       {x + 1.05, 3, 0},
                                                       {x + 1.05, 5 + off, 0},
                                                       {x - 0.55, 5 + off, 0},
                                                       {x - 0.55, 7, 0},
                                                       {x + 2, 7, 0},
                                                       {x + 2, 0, 0}});
            } else {
                comb.points.insert(comb.points.end(),
                                   {{x, 0, 0}, {x, 5, 0}, {x + 1, 5, 0}, {x + 1, 0, 0}});
            }
        }
        comb.points.insert(comb.points.end(),
                           {{3.0 * teeth, 0, 0}, {3.0 * teeth, -1, 0}, {0, -1, 0}});
        cases.push_back(comb);
    }
    const double tol = 3 * gEpsAbs;
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Body body;
        const Face* f = makeLoop(body, c, Vector3d::kXDir, Vector3d::kYDir);
        const Edge* head = f->edgeLoop();
        const int n = checkedLoopLength(head);
        std::vector<Interval3d> regions = {
            Interval3d(Point3d(-1e3, -1e3, -1), Point3d(1e3, 1e3, 1)),
            Interval3d(Point3d(1e4, 1e4, 1e4), 1.0)};
        const Edge* e = head;
        for (int i = 0; i < n; ++i, e = e->next()) {
            regions.push_back(Interval3d(e->vertex()->point(), 0.3));
            regions.push_back(Interval3d(e->vertex()->point(), e->next()->vertex()->point()));
        }
        EXPECT_EQ(loopTouchesItself(head, n, tol, regions[0]), c.touches);
        for (int edgesPerStretch : {1, 2, 3, 32}) {
            const std::vector<LoopStretch> stretches = stretchesOf(f, edgesPerStretch);
            int covered = 0;
            for (const LoopStretch& s : stretches) {
                covered += s.edges;
            }
            ASSERT_EQ(covered, n);
            int found = 0;
            for (const Interval3d& region : regions) {
                const bool whole = loopTouchesItself(head, n, tol, region);
                found += whole ? 1 : 0;
                ASSERT_EQ(loopTouchesItself(stretches, tol, region), whole)
                    << edgesPerStretch << " edges a stretch, region from " << region.lower.x << ", "
                    << region.lower.y;
            }
            // A faulty loop is found from some regions near the fault, not only everywhere.
            EXPECT_EQ(found > 1, c.touches);
        }
    }
}

// A coordinate that is not a number escapes a box made by min and max: its stretch is walked
// all the same, so the answer is the whole walk's.
TEST(LoopSelfContact, StretchWithANonNumberIsAlwaysWalked) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    LoopCase c{"square with a lost corner",
               {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {nan, 1, 0}, {0, 1, 0}},
               {},
               false};
    Body body;
    const Face* f = makeLoop(body, c, Vector3d::kXDir, Vector3d::kYDir);
    const Edge* head = f->edgeLoop();
    const int n = checkedLoopLength(head);
    const Interval3d region(Point3d(0.5, 0.5, 0), 0.1);
    for (int edgesPerStretch : {1, 2, 5}) {
        const std::vector<LoopStretch> stretches = stretchesOf(f, edgesPerStretch);
        bool anyEverywhere = false;
        for (const LoopStretch& s : stretches) {
            anyEverywhere =
                anyEverywhere || (s.box & Interval3d(Point3d(1e300, 1e300, 1e300), 1.0));
        }
        EXPECT_TRUE(anyEverywhere) << edgesPerStretch;
        EXPECT_EQ(loopTouchesItself(stretches, 3 * gEpsAbs, region),
                  loopTouchesItself(head, n, 3 * gEpsAbs, region));
    }
}

}  // namespace
}  // namespace Facetron
