/*
 * Checks SvgDrawing output by searching the document text, using count for substrings and group
 * for a named group. The tests cover true arcs for circles seen along their axis, dashed hidden
 * lines painted before visible ones, and bulge and arc output converted to SVG arcs with y
 * pointing up. The last test checks that write produces the whole file, using a ".part" file that
 * must not remain, and that it throws for a missing directory, a null name and a failed write.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "DisplayTestSupport.h"
#include "modeler/display/SvgDrawing.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"

namespace Facetron {
namespace {

namespace fs = std::filesystem;

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one past each match, so overlapping occurrences are counted too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The group of the document with the given id.
std::string group(const std::string& doc, const std::string& id) {
    const std::size_t from = doc.find("<g id=\"" + id + "\"");
    // Returns the text from the group's opening tag up to, but not including, the first "</g>"
    // after it. An absent id gives an empty string, so every count on it is 0.
    return from == std::string::npos ? "" : doc.substr(from, doc.find("</g>", from) - from);
}

TEST(SvgDrawing, CircleSeenAlongItsAxisIsTrueArcs) {
    Body c = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 3)), 10.0, 32);
    SvgDrawing svg;
    c.hideDisplay(Transf3d::kTopView, &svg, true, kImproveArcs);
    const std::string doc = svg.document();
    const std::string visible = group(doc, "visible");
    EXPECT_EQ(count(visible, "<path"), 1);
    // The circle is drawn as one path of two half-circle arcs of radius 10, with no straight
    // segments.
    EXPECT_EQ(count(visible, " A 10 10 0 0 0 "), 2);
    EXPECT_EQ(count(visible, " L "), 0);
    // The circle's box with a margin of a twentieth of its size on each side, in millimetres.
    EXPECT_NE(doc.find("width=\"22mm\" height=\"22mm\" viewBox=\"-11 -11 22 22\""),
              std::string::npos)
        << doc.substr(0, 300);
}

TEST(SvgDrawing, HiddenLinesDashedAndPaintedFirst) {
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(10, 10, 10));
    cube.setHiddenLineParams(kHiddenLinesShown, false, false);
    SvgDrawing svg;
    cube.hideDisplay(Transf3d::kIsometricView, &svg, true, kImprovePolylines);
    const std::string doc = svg.document();
    // The hidden group must come first in the document so that visible strokes are painted over
    // it.
    ASSERT_LT(doc.find("<g id=\"hidden\""), doc.find("<g id=\"visible\""));
    const std::string hidden = group(doc, "hidden");
    const std::string visible = group(doc, "visible");
    EXPECT_NE(hidden.find("stroke-dasharray"), std::string::npos);
    EXPECT_EQ(visible.find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(doc.find("vector-effect: non-scaling-stroke"), std::string::npos);
    // The three hidden edges meet at the far corner, so none chains on: three paths.
    EXPECT_EQ(count(hidden, "<path"), 3);
    EXPECT_EQ(svg.hiddenCount(), 3);
    EXPECT_GE(svg.visibleCount(), 1);
}

TEST(SvgDrawing, BulgesBecomeArcsWithYUp) {
    Edge edge;
    Edge* const edges[3] = {&edge, &edge, &edge};
    // A half circle counter-clockwise from (0, 0) to (2, 0) runs below the chord.
    const Point3d points[3] = {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 4, 0)};
    const double bulges[3] = {1.0, 0.0, 0.0};
    // The viewBox expected below is the exact extent of the points, so the 0.0 passed here adds no
    // margin.
    SvgDrawing svg(0.0);
    svg.outputPolyline(edges, points, bulges, 3, false, true);
    const std::string doc = svg.document();
    // A bulge of 1 over the chord of 2 gives an arc of radius 1. The second segment, with bulge 0,
    // becomes a line, and its end (2, 4) is written as (2, -4) because SVG's y axis points down.
    EXPECT_NE(doc.find("d=\"M 0 0 A 1 1 0 0 0 2 0 L 2 -4\""), std::string::npos) << doc;
    // The box reaches down to the arc's lowest point (y = -1, shown as 1 with y down).
    EXPECT_NE(doc.find("viewBox=\"0 -4 2 5\""), std::string::npos) << doc;

    // An arc of three quarters, counter-clockwise from 0 to 3 pi / 2: the long way round.
    SvgDrawing arc(0.0);
    // The arc starts at the centre plus the radius at angle 0, which is (2, 0). A sweep of 3 pi /
    // 2 exceeds pi, so the large-arc flag is 1. The final false makes it count as hidden.
    arc.outputArc(&edge, Point3d(0, 0, 0), 2.0, 0.0, 1.5 * kPi, false);
    const std::string a = arc.document();
    EXPECT_NE(a.find("d=\"M 2 0 A 2 2 0 1 0 "), std::string::npos) << a;
    EXPECT_EQ(arc.hiddenCount(), 1);
}

TEST(SvgDrawing, WritesWholeFilesOrNone) {
    const fs::path dir = fs::temp_directory_path() / "facetron-svg-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    SvgDrawing svg;
    cube.hideDisplay(Transf3d::kIsometricView, &svg, true, kImproveArcs);
    const std::string name = (dir / "cube.svg").string();
    svg.write(name.c_str());
    EXPECT_EQ(fs::file_size(name), svg.document().size());
    // The file size must equal the document size, and no ".part" file may be left behind.
    EXPECT_FALSE(fs::exists(name + ".part"));
    try {
        svg.write((dir / "missing" / "cube.svg").string().c_str());
        ADD_FAILURE();
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eFilePointerIsNull);
    }
    try {
        svg.write(nullptr);
        ADD_FAILURE();
    } catch (ErrorCode e) {
        EXPECT_EQ(e, eFileNameIsNull);
    }
    if (fs::exists("/dev/full")) {
        const std::string full = (dir / "full.svg").string();
        // The ".part" path is made a link to /dev/full, so writing through it fails. write must
        // then throw eFileWriteError and create no final file.
        fs::create_symlink("/dev/full", full + ".part");
        try {
            svg.write(full.c_str());
            ADD_FAILURE() << "a full disk passed for a written file";
        } catch (ErrorCode e) {
            EXPECT_EQ(e, eFileWriteError);
        }
        EXPECT_FALSE(fs::exists(full));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Facetron
