/*
 * Checks how findInstallations turns the registry into a list of folders, using FakePlatform
 * tables. It opens kInstallationsKey and enumerates its subkeys. Each subkey is opened as the root
 * path plus a backslash and the subkey name. Non-empty TeskLocation strings are kept in
 * enumeration order, duplicates included, and the keys it opened are closed again.
 */
#include "locator/Installations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/locator/FakePlatform.h"

namespace Tsfind {
namespace {

const std::string kRoot = kInstallationsKey;

TEST(InstallationsTest, KeyThatDoesNotOpenListsNothing) {
    FakePlatform platform;
    EXPECT_TRUE(findInstallations(platform).empty());
    EXPECT_EQ(platform.openedPaths, std::vector<std::string>{kRoot});
}

TEST(InstallationsTest, ListsNonEmptyLocationsInOrderWithDuplicates) {
    FakePlatform platform;
    platform.registerInstallations({R"(D:\B)", R"(C:\A)", "", R"(D:\B)", R"(E:\C\)"});
    EXPECT_EQ(findInstallations(platform),
              (std::vector<std::string>{R"(D:\B)", R"(C:\A)", R"(D:\B)", R"(E:\C\)"}));
    EXPECT_TRUE(platform.open.empty()) << "every opened key is closed";
    EXPECT_EQ(platform.openedPaths[1], kRoot + R"(\Install0)");
}

TEST(InstallationsTest, SubkeysWithoutLocationOrThatDoNotOpenAreSkipped) {
    FakePlatform platform;
    FakePlatform::Key& root = platform.keys[kRoot];
    root.subkeys = {"NoValue", "Missing", "Other", "Good"};
    // NoValue opens but has no strings. Missing is listed but has no key, so openKey fails for it.
    // Other has a value only under a different name.
    platform.keys[kRoot + R"(\NoValue)"];
    platform.keys[kRoot + R"(\Other)"].strings["Location"] = R"(D:\Wrong)";
    platform.keys[kRoot + R"(\Good)"].strings["TeskLocation"] = R"(D:\Good)";
    EXPECT_EQ(findInstallations(platform), std::vector<std::string>{R"(D:\Good)"});
    EXPECT_TRUE(platform.open.empty());
}

TEST(InstallationsTest, EnumerationAnswersDecideWhereTheListEnds) {
    struct Case {
        const char* what;
        std::map<std::uint32_t, long> answers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no more items ends the list", {{1, kRegistryNoMoreItems}}, {"A"}},
        {"a name too long for the buffer is skipped", {{1, kRegistryMoreData}}, {"A", "C"}},
        {"any other failure ends the list", {{1, 1018}}, {"A"}},
        {"access denied on the first index", {{0, 5}}, {}},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        platform.registerInstallations({"A", "B", "C"});
        // Set after registering, so the scripted code at an index replaces the real subkey there.
        // With kRegistryMoreData at index 1, B is passed over and enumeration goes on to C.
        platform.keys[kRoot].answers = c.answers;
        EXPECT_EQ(findInstallations(platform), c.expected) << c.what;
        EXPECT_TRUE(platform.open.empty()) << c.what;
    }
}

}  // namespace
}  // namespace Tsfind
