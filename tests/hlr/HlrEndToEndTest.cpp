/*
 * Six faces from cubeFaces(0, 10) go into one collector, which is run once along the cube's
 * diagonal. The test expects 9 distinct visible segments and 3 hidden ones.
 */
#include "tests/hlr/HlrTestSupport.h"

using namespace hlrtest;

namespace {

TEST(HlrEndToEnd, CubeOfSixFacesSeenAlongItsDiagonal) {
    Drawing drawing;
    OrvHlrCollector collector;
    for (TsDbEntity* face : cubeFaces(0, 10)) {
        collector.addEntity(drawing.add(face));
    }
    ASSERT_EQ(runView(collector, TsGePoint3d(5, 5, 5), TsGeVector3d(1, 1, 1), kHlrDefaultControl),
              Tesk::eOk);
    const std::vector<Piece> pieces = piecesOf(collector);
    EXPECT_EQ(distinctSegments(pieces, isVisible), 9);
    EXPECT_EQ(distinctSegments(pieces, isHidden), 3);
}

}  // namespace
