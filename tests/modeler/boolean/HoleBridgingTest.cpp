#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "tests/modeler/boolean/BooleanEngineProbe.h"

namespace Facetron {
namespace {

// A face whose outer loop does not close is refused before the bridging changes a link (code
// 1013): neither a hang on a loop that runs into a cycle elsewhere nor a step along a missing
// link. The edges stay the test's (the refusal frees nothing).
TEST(HoleBridging, AnOuterLoopThatDoesNotCloseIsRefused) {
    struct Case {
        const char* name;
        int relinkFrom;  // the edge whose next is changed
        int relinkTo;    // its new next (-1: none)
    };
    const Case cases[] = {
        {"last edge leads back into the middle", 5, 2},
        {"an edge leads to itself", 3, 3},
        {"a link is missing", 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Face face;
        std::vector<std::unique_ptr<Edge>> edges;
        for (int i = 0; i < 6; ++i) {
            edges.push_back(std::make_unique<Edge>());
            edges.back()->setFace(&face);
        }
        for (int i = 0; i < 6; ++i) {
            edges[i]->setNext(edges[(i + 1) % 6].get());
            edges[(i + 1) % 6]->setPrev(edges[i].get());
        }
        edges[c.relinkFrom]->setNext(c.relinkTo >= 0 ? edges[c.relinkTo].get() : nullptr);
        face.setEdgeLoop(edges[0].get());
        int code = 0;
        try {
            BooleanEngineProbe::bridge(&face);
        } catch (ErrorCode e) {
            code = static_cast<int>(e);
        }
        EXPECT_EQ(code, 1013);
        EXPECT_STREQ(lastInternalSite(), "bridge holes: loop not closed");
        for (int i = 0; i < 6; ++i) {
            if (i != c.relinkFrom) {
                EXPECT_EQ(edges[i]->next(), edges[(i + 1) % 6].get());
            }
        }
    }
}

}  // namespace
}  // namespace Facetron
