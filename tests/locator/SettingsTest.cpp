/*
 * Checks readSettings, which takes the four command-line keys and derives a Settings from them. It
 * holds the language with its chooser prompt, the folder in slash form, the library folder in
 * backslash form, and name and company joined by a comma and a space. Keys that are not found are
 * appended to the missing list when one is given, and take defaults. promptFor and
 * withFinalBackslash are checked on their own.
 */
#include "locator/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "locator/Texts.h"

namespace Tsfind {
namespace {

TEST(SettingsTest, ReadsAllFourKeys) {
    std::vector<std::string> missing;
    const Settings settings = readSettings(
        R"(LANG="DE" MAINDIR="C:\Programme\Mvx" NAME="Anna" COMPANY="Korb GmbH")", &missing);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(settings.language, "DE");
    EXPECT_EQ(settings.mvxFolder, "C:/Programme/Mvx/");
    EXPECT_EQ(settings.libraryFolder, R"(C:\Programme\Mvx\Mvx_Lib\)");
    EXPECT_EQ(settings.name, "Anna, Korb GmbH");
    EXPECT_EQ(settings.prompt, promptFor("DE"));
}

TEST(SettingsTest, MissingKeysAreNamedInOrderAndDefaulted) {
    struct Case {
        const char* commandLine;
        std::vector<std::string> missing;
    };
    // Missing keys are named in a fixed order, whatever their order on the command line. COMPANY
    // followed by LANG still reports the folder key before the name key.
    const Case cases[] = {
        {"x", {kLanguageKey, kMvxFolderKey, kNameKey, kCompanyKey}},
        {R"(NAME="A")", {kLanguageKey, kMvxFolderKey, kCompanyKey}},
        {R"(COMPANY="B" LANG="FR")", {kMvxFolderKey, kNameKey}},
        {R"(LANG="EN" MAINDIR="C:\M" NAME="A" COMPANY="B")", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> missing;
        readSettings(c.commandLine, &missing);
        EXPECT_EQ(missing, c.missing) << c.commandLine;
    }
    const Settings defaults = readSettings("x", nullptr);
    EXPECT_EQ(defaults.language, "EN");
    EXPECT_EQ(defaults.mvxFolder, "/");
    EXPECT_EQ(defaults.libraryFolder, R"(\Mvx_Lib\)");
    EXPECT_EQ(defaults.name, ", ");
    EXPECT_EQ(defaults.prompt, promptFor("EN"));
}

TEST(SettingsTest, FolderFormsAgree) {
    const char* const folders[] = {
        R"(C:\Mvx)", R"(C:\Mvx\)", R"(C:\Program Files\Mvx 4.2)", R"(\\server\share\Mvx)", "",
        "C:",        R"(C:\)",
    };
    for (const char* folder : folders) {
        const Settings settings = readSettings(std::string("MAINDIR=\"") + folder + "\"", nullptr);
        const std::string suffix = kLibraryFolderName;
        // Checked first so that the size subtraction below cannot wrap around.
        ASSERT_GE(settings.libraryFolder.size(), suffix.size()) << folder;
        EXPECT_EQ(settings.libraryFolder.substr(settings.libraryFolder.size() - suffix.size()),
                  suffix);
        // The slash form is the library's parent folder with its separators turned.
        std::string parent =
            settings.libraryFolder.substr(0, settings.libraryFolder.size() - suffix.size());
        EXPECT_EQ(parent.back(), '\\') << folder;
        std::replace(parent.begin(), parent.end(), '\\', '/');
        EXPECT_EQ(settings.mvxFolder, parent) << folder;
        EXPECT_EQ(settings.mvxFolder.find('\\'), std::string::npos) << folder;
    }
}

TEST(SettingsTest, AFinalBackslashChangesNothing) {
    const Settings without = readSettings(R"(MAINDIR="D:\Apps\Mvx")", nullptr);
    const Settings with = readSettings(R"(MAINDIR="D:\Apps\Mvx\")", nullptr);
    EXPECT_EQ(without.mvxFolder, with.mvxFolder);
    EXPECT_EQ(without.libraryFolder, with.libraryFolder);
}

TEST(SettingsTest, PromptsNeedTheExactLanguageCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"NL", "Kies de Tessarc die u voor Mvx wil gebruiken"},
        {"EN", "Choose which Tessarc you want to use with Mvx"},
        {"DE",
         "W\xC3\xA4hlen Sie die Tessarc-Version, die Sie f\xC3\xBCr Mvx verwenden "
         "m\xC3\xB6"
         "chten"},
        {"FR", "Choisisser l'Tessarc \xC3\xA0 utiliser avec Mvx"},
        {"nl", ""},
        {"En", ""},
        {"EN ", ""},
        {"ES", ""},
        {"", ""},
    };
    // Codes are compared exactly. Lower case, mixed case, a trailing space, an unknown code and an
    // empty one all give an empty prompt.
    for (const auto& c : cases) {
        EXPECT_EQ(promptFor(c.first), c.second) << c.first;
    }
}

TEST(SettingsTest, FinalBackslashIsAddedOnce) {
    // A backslash is added only when the last character is not one already. An empty folder
    // becomes a single backslash.
    EXPECT_EQ(withFinalBackslash(R"(D:\Host)"), R"(D:\Host\)");
    EXPECT_EQ(withFinalBackslash(R"(D:\Host\)"), R"(D:\Host\)");
    EXPECT_EQ(withFinalBackslash(""), R"(\)");
}

}  // namespace
}  // namespace Tsfind
