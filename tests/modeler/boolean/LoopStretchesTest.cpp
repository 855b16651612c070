// The stretches of a long loop that the face pairs pass over: each part's box must hold every
// vertex from its first edge's start to its last edge's end (a box that misses one lets a face
// pair skip a crossing), and a loop that does not close must be refused without a hang.
// Boxes are gathered again here, edge by edge, from the loop's own links.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/boolean/BooleanEngineProbe.h"

namespace Facetron {
namespace {

using Run = BooleanEngine::LoopRun;
using Runs = BooleanEngine::LoopRuns;

// A face whose loop has n edges; vertex i lies on a wobbly closed curve, so that neighbouring
// parts have different boxes and every coordinate's extreme moves from part to part.
struct LongLoop {
    Face face;
    std::vector<std::unique_ptr<Vertex>> vertices;
    std::vector<std::unique_ptr<Edge>> edges;

    explicit LongLoop(int n) {
        for (int i = 0; i < n; ++i) {
            const double t = 6.283185307179586 * i / n;
            vertices.push_back(std::make_unique<Vertex>(
                Point3d(std::cos(t) + 0.1 * std::sin(7.0 * t),
                        std::sin(t) - 0.05 * std::cos(5.0 * t), 0.01 * std::sin(13.0 * t))));
            edges.push_back(std::make_unique<Edge>());
            edges.back()->setFace(&face);
            edges.back()->setVertex(vertices.back().get());
        }
        for (int i = 0; i < n; ++i) {
            edges[i]->setNext(edges[(i + 1) % n].get());
            edges[(i + 1) % n]->setPrev(edges[i].get());
        }
        face.setEdgeLoop(edges[0].get());
    }
    ~LongLoop() {
        // The edges go before the face they name.
        BooleanEngineProbe::forgetLoopRuns();
        face.setEdgeLoop(nullptr);
    }
};

void expectBox(const Run& run, const double lower[3], const double upper[3]) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(run.lower[k], lower[k]) << "coordinate " << k;
        EXPECT_EQ(run.upper[k], upper[k]) << "coordinate " << k;
    }
}

// Each level's boxes as the union of `per` boxes of the level below, first edges included.
void expectUnions(const std::vector<Run>& below, size_t per, const std::vector<Run>& level) {
    ASSERT_EQ(level.size(), (below.size() + per - 1) / per);
    for (size_t j = 0; j < level.size(); ++j) {
        double lower[3], upper[3];
        for (int k = 0; k < 3; ++k) {
            lower[k] = HUGE_VAL;
            upper[k] = -HUGE_VAL;
        }
        for (size_t i = j * per; i < std::min(below.size(), (j + 1) * per); ++i) {
            for (int k = 0; k < 3; ++k) {
                lower[k] = std::min(lower[k], below[i].lower[k]);
                upper[k] = std::max(upper[k], below[i].upper[k]);
            }
        }
        EXPECT_EQ(level[j].first, below[j * per].first);
        expectBox(level[j], lower, upper);
    }
}

TEST(LoopStretches, PartsHoldEveryVertexFromTheirStartToTheirEnd) {
    // Around the shortest long loop, around whole parts, and long enough for several groups.
    for (const int n : {65, 71, 72, 73, 200, 203, 520, 1031}) {
        SCOPED_TRACE(n);
        LongLoop loop(n);
        const Runs* runs = BooleanEngineProbe::loopRuns(&loop.face);
        ASSERT_NE(runs, nullptr);
        // Eight edges a part: the part's box holds the starts of its edges and the end of its
        // last one (the next part's first start, the head's for the last part).
        const int parts = (n + 7) / 8;
        ASSERT_EQ(runs->parts.size(), static_cast<size_t>(parts));
        for (int p = 0; p < parts; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(runs->parts[p].first, loop.edges[8 * p].get());
            double lower[3], upper[3];
            for (int k = 0; k < 3; ++k) {
                lower[k] = HUGE_VAL;
                upper[k] = -HUGE_VAL;
            }
            const int end = std::min(n, 8 * p + 8);
            for (int i = 8 * p; i <= end; ++i) {
                const Point3d& q = loop.vertices[i % n]->point();
                for (int k = 0; k < 3; ++k) {
                    lower[k] = std::min(lower[k], q[k]);
                    upper[k] = std::max(upper[k], q[k]);
                }
            }
            expectBox(runs->parts[p], lower, upper);
        }
        expectUnions(runs->parts, Runs::kPartsPerRun, runs->runs);
        expectUnions(runs->runs, Runs::kRunsPerBlock, runs->blocks);
        expectUnions(runs->blocks, Runs::kRunsPerGroup / Runs::kRunsPerBlock, runs->groups);
    }
}

TEST(LoopStretches, ShortAndBrokenLoopsHaveNone) {
    struct Case {
        const char* name;
        int n;
        int relinkFrom;  // -1: the loop stays as made
        int relinkTo;    // -1: the link is cut
    };
    const Case cases[] = {
        {"short loop", 63, -1, 0},
        {"loop of the longest length walked whole", 64, -1, 0},
        {"last edge leads back into the middle", 200, 199, 100},
        {"an edge leads to itself", 200, 150, 150},
        {"a link is missing past the first parts", 200, 120, -1},
        {"a link is missing at once", 200, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LongLoop loop(c.n);
        if (c.relinkFrom >= 0) {
            loop.edges[c.relinkFrom]->setNext(c.relinkTo >= 0 ? loop.edges[c.relinkTo].get()
                                                              : nullptr);
        }
        EXPECT_EQ(BooleanEngineProbe::loopRuns(&loop.face), nullptr);
    }
}

}  // namespace
}  // namespace Facetron
