/*
 * Checks the configuration text and file path built from parsed command-line settings and a host
 * folder. readSettings fills the settings, configurationText lays them out as five CRLF-ended
 * lines in a fixed order, and crlfLines splits that text back so each line can be compared on its
 * own.
 */
#include "locator/ConfigurationFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tsfind {
namespace {

// Splits at CRLF pairs only, so a bare line feed stays inside its line. Text left after the last
// pair gets a visible marker: "a\r\nb" gives "a" and "b<no line end>", so a missing final line end
// fails the comparison. Text that ends in CRLF adds no empty last entry.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(ConfigurationFileTest, WritesFiveLinesWithCrLf) {
    const Settings settings =
        readSettings(R"(LANG="EN" MAINDIR="C:\Mvx" NAME="A" COMPANY="B")", nullptr);
    // The host is written exactly as passed, final backslash included. The MAINDIR value appears
    // twice: in slash form with a final slash on the first line, and in backslash form as the
    // library folder on the third.
    const std::string text = configurationText(settings, R"(D:\Host\)");
    const std::vector<std::string> expected = {"mvxdir=C:/Mvx/", R"(teskdir=D:\Host\)",
                                               R"(mvxlib=C:\Mvx\Mvx_Lib\)", "name=A, B",
                                               "language=EN"};
    EXPECT_EQ(crlfLines(text), expected);
    EXPECT_EQ(configurationPath(settings), "C:/Mvx/mvxv6.cfg");
}

TEST(ConfigurationFileTest, NoHostLeavesTheKeyAlone) {
    const Settings settings = readSettings(R"(LANG="nl" MAINDIR="C:\Mvx\")", nullptr);
    const std::vector<std::string> lines = crlfLines(configurationText(settings, ""));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "teskdir=");
    // Even with NAME and COMPANY absent, the comma and space that join them are still written.
    EXPECT_EQ(lines[3], "name=, ");
    EXPECT_EQ(lines[4], "language=nl");
}

TEST(ConfigurationFileTest, LineBreaksInsideValuesStayUnchanged) {
    // Whatever the command line holds is written as it stands; the file still has its five
    // line ends, and a bare line feed inside a value is not one of them.
    const Settings settings = readSettings("NAME=\"A\nB\"", nullptr);
    const std::vector<std::string> lines = crlfLines(configurationText(settings, ""));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "name=A\nB, ");
}

}  // namespace
}  // namespace Tsfind
