// The occlus program: arguments, exit status, outputs and what is left on failure.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/TestData.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Exit status of the program, or -1 when it did not exit normally, for example when a signal
    // ended it.
    int status = -1;
    std::string out, err;
};

// Runs occlus in folder with the arguments (already quoted).
Outcome occlus(const fs::path& folder, const std::string& arguments) {
    const fs::path out = folder / "stdout.txt", err = folder / "stderr.txt";
    // The program runs inside folder, so outputs named after the input land there. Reading stdin
    // from /dev/null keeps it from waiting for input, and both output streams go to files in
    // folder.
    const std::string command = "cd '" + folder.string() + "' && '" OCCLUS_PROGRAM "' " +
                                arguments + " > '" + out.string() + "' 2> '" + err.string() +
                                "' < /dev/null";
    Outcome o;
    const int raw = std::system(command.c_str());
    // std::system answers a wait status, which the POSIX macros decode here.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    o.out = slurp(out);
    o.err = slurp(err);
    // The capture files are removed before returning, so files() lists only what the program
    // itself wrote.
    fs::remove(out);
    fs::remove(err);
    return o;
}

// The entities of a drawing-exchange file's ENTITIES section: type and layer.
std::vector<std::pair<std::string, std::string>> entitiesOf(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::pair<std::string, std::string>> entities;
    std::string code, value;
    bool inEntities = false;
    // Reads the file as pairs of lines, code then value; stoi skips the leading spaces of codes
    // such as "  0". Group 2 ENTITIES opens the section, any 0 ENDSEC closes it, each 0 inside
    // starts an entity, and 8 sets that entity's layer.
    while (std::getline(in, code) && std::getline(in, value)) {
        const int c = std::stoi(code);
        if (c == 2 && value == "ENTITIES") {
            inEntities = true;
        } else if (c == 0 && value == "ENDSEC") {
            inEntities = false;
        } else if (inEntities && c == 0) {
            entities.emplace_back(value, "");
        } else if (inEntities && c == 8 && !entities.empty()) {
            entities.back().second = value;
        }
    }
    return entities;
}

// The z values (groups 30 and 31) of the entities of a drawing-exchange file.
std::vector<double> entityHeights(const fs::path& path) {
    std::ifstream in(path);
    std::vector<double> zs;
    std::string code, value;
    bool inEntities = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        const int c = std::stoi(code);
        if (c == 2 && value == "ENTITIES") {
            inEntities = true;
        } else if (c == 0 && value == "ENDSEC") {
            inEntities = false;
        } else if (inEntities && (c == 30 || c == 31)) {
            zs.push_back(std::stod(value));
        }
    }
    return zs;
}

class Occlus : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id and the test name, so no two tests share a
        // folder. Anything left from an earlier run is removed first.
        folder = fs::temp_directory_path() /
                 ("occlus-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string data(const char* name) const {
        // The path is wrapped in single quotes for the shell command that occlus builds.
        return "'" + Facetron::testDataPath(std::string("hlr/") + name).string() + "'";
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            names.push_back(e.path().filename().string());
        }
        // Sorted so that comparisons with the expected name lists do not depend on directory
        // order.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder;
};

TEST_F(Occlus, UsageErrorsAnswerTwoAndWriteNothing) {
    // Each argument line is wrong in one way: no input, a missing, short, zero, non-numeric or
    // over-long vector, a control the program rejects, an unknown option, or a second input. Each
    // one must exit with 2, write a message and leave no file.
    for (const std::string& args : std::vector<std::string>{
             "", "--view", data("cube_3dfaces.dxf") + " --view 1,2",
             data("cube_3dfaces.dxf") + " --view 0,0,0", data("cube_3dfaces.dxf") + " --view a,b,c",
             data("cube_3dfaces.dxf") + " --target 1,2,3,4",
             data("cube_3dfaces.dxf") + " --control 0x10000",
             data("cube_3dfaces.dxf") + " --control twelve",
             data("cube_3dfaces.dxf") + " --frobnicate",
             data("cube_3dfaces.dxf") + " " + data("cube_3dfaces.dxf")}) {
        const Outcome o = occlus(folder, args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_FALSE(o.err.empty()) << args;
        EXPECT_TRUE(files().empty()) << args;
    }
    // --help is the one usage request that succeeds, and it prints the options to stdout.
    const Outcome help = occlus(folder, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--view"), std::string::npos);
}

TEST_F(Occlus, UnreadableDrawingsAnswerOneNamingTheFile) {
    // broken.dxf ends after a group code that has no value, empty.dxf has an ENTITIES section with
    // no entity, and missing.dxf does not exist.
    std::ofstream(folder / "broken.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n";
    std::ofstream(folder / "empty.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    for (const char* name : {"missing.dxf", "broken.dxf", "empty.dxf"}) {
        const Outcome o = occlus(folder, name);
        EXPECT_EQ(o.status, 1) << name;
        EXPECT_NE(o.err.find(name), std::string::npos) << o.err;
        // The error must be a single line: its only newline is its last character.
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    }
    // Only the two inputs remain, so no failed run left an output behind.
    EXPECT_EQ(files(), (std::vector<std::string>{"broken.dxf", "empty.dxf"}));
}

TEST_F(Occlus, WritesBothDrawingsWithTheDefaultNames) {
    const Outcome o = occlus(folder, data("cube_3dfaces.dxf") + " --quiet");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;
    // Without --dxf or --svg, the outputs take the input's stem plus .hlr.dxf and .hlr.svg and are
    // written in the working folder.
    EXPECT_EQ(files(), (std::vector<std::string>{"cube_3dfaces.hlr.dxf", "cube_3dfaces.hlr.svg"}));
    // One summary line.
    EXPECT_NE(o.out.find("6 entities read"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find('\n'), o.out.size() - 1);

    // The DXF's entities by layer, read as plain group pairs: lines on VISIBLE and HIDDEN only.
    std::map<std::string, int> byLayer;
    int lines = 0;
    for (const auto& entity : entitiesOf(folder / "cube_3dfaces.hlr.dxf")) {
        EXPECT_EQ(entity.first, "LINE");
        lines += entity.first == "LINE";
        ++byLayer[entity.second];
    }
    // Every entity is a LINE, and exactly two layers are used, VISIBLE and HIDDEN, with at least 9
    // and 3 lines on them.
    ASSERT_EQ(byLayer.size(), 2u);
    EXPECT_GE(byLayer["VISIBLE"], 9);
    EXPECT_GE(byLayer["HIDDEN"], 3);
    EXPECT_EQ(lines, byLayer["VISIBLE"] + byLayer["HIDDEN"]);

    // The SVG: hidden lines dashed, in a group painted before the visible one.
    std::ifstream in(folder / "cube_3dfaces.hlr.svg");
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    const size_t hidden = text.find("<g id=\"hidden\""), visible = text.find("<g id=\"visible\"");
    ASSERT_NE(hidden, std::string::npos);
    ASSERT_NE(visible, std::string::npos);
    // SVG paints in document order, so the hidden group coming first puts the visible lines on
    // top. The dash attribute must appear after the hidden group starts.
    EXPECT_LT(hidden, visible);
    EXPECT_NE(text.find("stroke-dasharray", hidden), std::string::npos);
    size_t paths = 0;
    for (size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1)) {
        ++paths;
    }
    // The SVG is expected to hold one path per line entity in the drawing-exchange output.
    EXPECT_EQ(static_cast<int>(paths), byLayer["VISIBLE"] + byLayer["HIDDEN"]);
}

TEST_F(Occlus, CurvesBecomeTrueArcsInTheSvg) {
    const Outcome o =
        occlus(folder, data("circle_hides_line.dxf") + " --view 1,0,0.5 --svg tube.svg --quiet");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(files(), (std::vector<std::string>{"tube.svg"}));
    std::ifstream in(folder / "tube.svg");
    std::stringstream svg;
    svg << in.rdbuf();
    // " A " is the arc command of SVG path data, so curves are written as arcs. Only tube.svg is
    // written because only --svg was given.
    EXPECT_NE(svg.str().find(" A "), std::string::npos);
}

TEST_F(Occlus, AnOutputThatCannotBeWrittenLeavesNothingBehind) {
    const Outcome o = occlus(
        folder, data("cube_3dfaces.dxf") + " --dxf out.dxf --svg no/such/folder/out.svg --quiet");
    // out.dxf could have been written, but it must not remain once the SVG fails, and the message
    // names the file that failed.
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("out.svg"), std::string::npos) << o.err;
    EXPECT_TRUE(files().empty());
}

TEST_F(Occlus, ViewTargetAndControlAreTaken) {
    // Projected onto the plane through the target normal to the view: every point at z = 3.
    const Outcome o = occlus(folder, data("cube_3dfaces.dxf") +
                                         " --view 0,0,1 --target 0,0,3 --control 0x21F "
                                         "--dxf top.dxf --quiet");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<double> heights = entityHeights(folder / "top.dxf");
    for (double z : heights) {
        EXPECT_NEAR(z, 3.0, 1e-9);
    }
    // Checking the count keeps the loop above from passing on a file that has no heights.
    const size_t zs = heights.size();
    EXPECT_GT(zs, 0u);
}

}  // namespace
