/*
 * Checks localPath, which turns a Windows path into a local one. Backslashes become slashes, and a
 * letter drive becomes its lower-case folder under the drives folder, without doubling that
 * folder's final slash. Paths without a letter drive, and any path when drives is null or empty,
 * only get their separators turned.
 */
#include "locator/posix/LocalPath.h"

#include <gtest/gtest.h>

namespace Tsfind {
namespace {

TEST(LocalPathTest, MapsDrivesAndSeparators) {
    struct Case {
        const char* windowsPath;
        const char* drives;
        const char* expected;
    };
    const Case cases[] = {
        {R"(C:\Mvx\mvxv6.cfg)", "/m", "/m/c/Mvx/mvxv6.cfg"},
        {"C:/Mvx/mvxv6.cfg", "/m/", "/m/c/Mvx/mvxv6.cfg"},
        {R"(d:\Host\tesk.exe)", "/m", "/m/d/Host/tesk.exe"},
        {"C:tesk.exe", "/m", "/m/c/tesk.exe"},
        {"C:", "/m", "/m/c"},
        {R"(\tesk.exe)", "/m", "/tesk.exe"},
        {R"(\\server\share\x)", "/m", "//server/share/x"},
        {R"(1:\x)", "/m", "1:/x"},
        {R"(C:\Mvx\mvxv6.cfg)", nullptr, "C:/Mvx/mvxv6.cfg"},
        {R"(C:\Mvx\mvxv6.cfg)", "", "C:/Mvx/mvxv6.cfg"},
        {"", "/m", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localPath(c.windowsPath, c.drives), c.expected) << c.windowsPath;
    }
}

}  // namespace
}  // namespace Tsfind
