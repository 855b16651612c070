/*
 * Runs Locator against FakePlatform and checks the Outcome, the messages, the chooser and the
 * configuration file. A non-empty command line shows the splash, reports missing keys, then looks
 * up installations. With no installation, or one whose folder plus tesk.exe is not among the
 * files, a message is shown and a file with an empty host is written. One working installation is
 * written at once. Several open the chooser, where only an Ok on a working entry writes.
 */
#include "locator/Locator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "locator/Texts.h"
#include "tests/locator/FakePlatform.h"

namespace Tsfind {
namespace {

using Message = std::pair<std::string, std::string>;  // title, text

const char* const kExample = R"(LANG="EN" MAINDIR="C:\Mvx" NAME="A" COMPANY="B")";
const Message kTooFew{kProgramTitle, kTooFewArguments};
const Message kMissing{kProgramTitle, kNotFound};
const Message kOnlyDamaged{kLocationTitle, kOnlyInstallationDamaged};
const Message kChosenDamaged{kLocationTitle, kChosenInstallationDamaged};

// Builds the expected file for kExample. The host is inserted as given, so callers pass it with
// its final backslash, or empty for no host.
std::string fileWith(const std::string& host, const std::string& language = "EN") {
    return "mvxdir=C:/Mvx/\r\nteskdir=" + host +
           "\r\nmvxlib=C:\\Mvx\\Mvx_Lib\\\r\nname=A, B\r\nlanguage=" + language + "\r\n";
}

class LocatorTest : public ::testing::Test {
protected:
    Outcome run(const std::string& commandLine = kExample) {
        return Locator(platform).run(commandLine);
    }
    // The one file written: its path and contents.
    std::pair<std::string, std::string> onlyFile() const {
        EXPECT_EQ(platform.written.size(), 1u);
        return platform.written.empty() ? std::pair<std::string, std::string>()
                                        : platform.written.front();
    }

    FakePlatform platform;
};

TEST_F(LocatorTest, EmptyCommandLineDoesNothing) {
    platform.registerInstallations({R"(D:\Host)"});
    // An empty string stops before anything happens: nothing is logged, not even the splash, and
    // the registry is never opened. The single-space run below shows that a blank line does not
    // take this path.
    EXPECT_EQ(run(""), Outcome::eEmptyCommandLine);
    EXPECT_TRUE(platform.log.empty());
    EXPECT_TRUE(platform.openedPaths.empty());
}

TEST_F(LocatorTest, OneInstallationIsWrittenAtOnce) {
    // The worked example.
    platform.registerInstallations({R"(D:\Host)"});
    platform.files.insert(R"(D:\Host\tesk.exe)");
    EXPECT_EQ(run(), Outcome::eWritten);
    EXPECT_EQ(onlyFile(), std::make_pair(std::string("C:/Mvx/mvxv6.cfg"), fileWith(R"(D:\Host\)")));
    EXPECT_TRUE(platform.shown.empty());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.log, (std::vector<std::string>{"splash", "write"}));
}

TEST_F(LocatorTest, OneInstallationWithFinalBackslash) {
    platform.registerInstallations({R"(D:\Host\)"});
    platform.files.insert(R"(D:\Host\tesk.exe)");
    EXPECT_EQ(run(), Outcome::eWritten);
    EXPECT_EQ(platform.probed, std::vector<std::string>{R"(D:\Host\tesk.exe)"});
    EXPECT_EQ(onlyFile().second, fileWith(R"(D:\Host\)"));
}

TEST_F(LocatorTest, DamagedOnlyInstallationWritesNoHost) {
    platform.registerInstallations({R"(D:\Host)"});
    EXPECT_EQ(run(), Outcome::eWritten);
    EXPECT_EQ(platform.messages, std::vector<Message>{kOnlyDamaged});
    // The damage is reported, but the file is still written with no host, and the outcome is
    // eWritten rather than a failure.
    EXPECT_EQ(onlyFile().second, fileWith(""));
}

TEST_F(LocatorTest, NoInstallationShowsBothMessagesAndWritesNoHost) {
    const std::vector<std::vector<std::string>> registries = {
        {},        // the key is missing
        {"", ""},  // subkeys with empty locations
    };
    for (const auto& folders : registries) {
        FakePlatform fresh;
        if (!folders.empty()) {
            fresh.registerInstallations(folders);
        }
        // A tesk.exe in the root folder does not make an installation.
        fresh.files.insert(R"(\tesk.exe)");
        EXPECT_EQ(Locator(fresh).run(kExample), Outcome::eWritten);
        // kMissing is followed by the same message a damaged single installation gets. The second
        // registry holds only empty locations, which findInstallations drops, so it behaves like a
        // missing key.
        EXPECT_EQ(fresh.messages, (std::vector<Message>{kMissing, kOnlyDamaged}));
        ASSERT_EQ(fresh.written.size(), 1u);
        EXPECT_EQ(fresh.written[0].second, fileWith(""));
        EXPECT_TRUE(fresh.shown.empty());
    }
}

TEST_F(LocatorTest, EachMissingKeyGetsOneMessage) {
    platform.registerInstallations({R"(D:\Host)"});
    platform.files.insert(R"(D:\Host\tesk.exe)");
    // LANG and MAINDIR are absent and get one kTooFew each. The empty folder default has the slash
    // form "/", so the file goes straight under "/".
    EXPECT_EQ(run(R"(NAME="A" COMPANY="B")"), Outcome::eWritten);
    EXPECT_EQ(platform.messages, (std::vector<Message>{kTooFew, kTooFew}));
    EXPECT_EQ(onlyFile(),
              std::make_pair(std::string("/mvxv6.cfg"),
                             std::string("mvxdir=/\r\nteskdir=D:\\Host\\\r\nmvxlib=\\Mvx_Lib\\"
                                         "\r\nname=A, B\r\nlanguage=EN\r\n")));
}

TEST_F(LocatorTest, NothingUsableOnTheCommandLine) {
    // Four kTooFew come first, one for each absent key. kMissing and kOnlyDamaged follow because
    // no registry key exists, and the file is written anyway.
    EXPECT_EQ(run(" "), Outcome::eWritten);
    EXPECT_EQ(platform.messages,
              (std::vector<Message>{kTooFew, kTooFew, kTooFew, kTooFew, kMissing, kOnlyDamaged}));
    EXPECT_EQ(onlyFile().second,
              "mvxdir=/\r\nteskdir=\r\nmvxlib=\\Mvx_Lib\\\r\nname=, \r\nlanguage=EN\r\n");
}

TEST_F(LocatorTest, FinalBackslashOnTheMvxFolderGivesTheSameFile) {
    platform.registerInstallations({R"(D:\Host)"});
    platform.files.insert(R"(D:\Host\tesk.exe)");
    run(R"(LANG="EN" MAINDIR="C:\Mvx\" NAME="A" COMPANY="B")");
    run(R"(LANG="EN" MAINDIR="C:\Mvx" NAME="A" COMPANY="B")");
    ASSERT_EQ(platform.written.size(), 2u);
    EXPECT_EQ(platform.written[0], platform.written[1]);
}

TEST_F(LocatorTest, SeveralInstallationsAreOfferedWithDuplicates) {
    platform.registerInstallations({R"(D:\One)", R"(D:\Two)", R"(D:\One)"});
    platform.files.insert(R"(D:\Two\tesk.exe)");
    // Entry 1 is the second folder, the only one with tesk.exe. The duplicate folders are listed
    // as they are, not merged.
    platform.clicks = {FakePlatform::entry(1), FakePlatform::ok()};
    EXPECT_EQ(run(), Outcome::eWritten);
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0].caption, "Multiple Tessarc installations");
    EXPECT_EQ(platform.shown[0].label, "Choose which Tessarc you want to use with Mvx");
    EXPECT_EQ(platform.shown[0].entries,
              (std::vector<std::string>{R"(D:\One)", R"(D:\Two)", R"(D:\One)"}));
    EXPECT_EQ(onlyFile().second, fileWith(R"(D:\Two\)"));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(LocatorTest, ChooserLabelFollowsTheLanguage) {
    // The label matches promptFor only for the exact upper-case code. The keys are given in lower
    // case here and are still found. No clicks are scripted, so each run ends with
    // eClosedWithoutChoice after the chooser is shown.
    const std::pair<const char*, std::string> cases[] = {
        {"NL", promptFor("NL")},
        {"DE", promptFor("DE")},
        {"FR", promptFor("FR")},
        {"nl", ""},
        {"IT", ""},
    };
    for (const auto& c : cases) {
        FakePlatform fresh;
        fresh.registerInstallations({R"(D:\One)", R"(D:\Two)"});
        const std::string commandLine = std::string("lang=\"") + c.first + "\" maindir=\"C:\\Mvx\"";
        EXPECT_EQ(Locator(fresh).run(commandLine), Outcome::eClosedWithoutChoice);
        ASSERT_EQ(fresh.shown.size(), 1u);
        EXPECT_EQ(fresh.shown[0].label, c.second) << c.first;
    }
}

TEST_F(LocatorTest, DamagedChoiceKeepsTheChooserWaiting) {
    platform.registerInstallations({R"(D:\Broken)", R"(D:\Good\)"});
    platform.files.insert(R"(D:\Good\tesk.exe)");
    // The second Ok probes the still-selected broken entry again and repeats the message. A
    // damaged choice answers Ok with false, so the chooser keeps waiting.
    platform.clicks = {FakePlatform::entry(0), FakePlatform::ok(), FakePlatform::ok(),
                       FakePlatform::entry(1), FakePlatform::ok()};
    EXPECT_EQ(run(), Outcome::eWritten);
    EXPECT_EQ(platform.messages, (std::vector<Message>{kChosenDamaged, kChosenDamaged}));
    EXPECT_EQ(platform.probed,
              (std::vector<std::string>{R"(D:\Broken\tesk.exe)", R"(D:\Broken\tesk.exe)",
                                        R"(D:\Good\tesk.exe)"}));
    EXPECT_EQ(onlyFile().second, fileWith(R"(D:\Good\)"));
    // The write happens inside the last Ok, before the chooser returns, so "closed" is never
    // logged.
    EXPECT_EQ(platform.log,
              (std::vector<std::string>{"splash", "chooser", "message Tessarc location",
                                        "message Tessarc location", "write"}));
}

TEST_F(LocatorTest, ClosingWithoutValidChoiceWritesNothing) {
    const std::vector<std::vector<FakePlatform::Click>> scripts = {
        {},
        {FakePlatform::ok(), FakePlatform::ok()},  // Ok before any click does nothing
        {FakePlatform::entry(0), FakePlatform::ok()},
        {FakePlatform::entry(7), FakePlatform::ok()},  // no such entry
    };
    // Neither folder has tesk.exe, so no choice can succeed, and every script ends with the
    // chooser closing and no file written.
    for (const auto& script : scripts) {
        FakePlatform fresh;
        fresh.registerInstallations({R"(D:\Broken)", R"(D:\Other)"});
        fresh.clicks = script;
        EXPECT_EQ(Locator(fresh).run(kExample), Outcome::eClosedWithoutChoice);
        EXPECT_TRUE(fresh.written.empty());
        EXPECT_EQ(fresh.log.back(), "closed");
    }
}

TEST_F(LocatorTest, OkBeforeAnyClickShowsNothing) {
    platform.registerInstallations({R"(D:\One)", R"(D:\Two)"});
    platform.files.insert(R"(D:\One\tesk.exe)");
    platform.clicks = {FakePlatform::ok(), FakePlatform::entry(0), FakePlatform::ok()};
    EXPECT_EQ(run(), Outcome::eWritten);
    EXPECT_TRUE(platform.messages.empty());
    // The first Ok, with nothing selected, neither probes nor shows a message. Only the Ok after
    // entry 0 probes.
    EXPECT_EQ(platform.probed.size(), 1u);
}

TEST_F(LocatorTest, FailedWriteIsReported) {
    platform.registerInstallations({R"(D:\Host)"});
    platform.files.insert(R"(D:\Host\tesk.exe)");
    platform.writeSucceeds = false;
    EXPECT_EQ(run(), Outcome::eWriteFailed);

    FakePlatform several;
    several.registerInstallations({R"(D:\Host)", R"(D:\Host)"});
    several.files.insert(R"(D:\Host\tesk.exe)");
    several.writeSucceeds = false;
    // Entry 1 picks the second of two identical folders. The chooser path reports a failed write
    // the same way as the single-installation path.
    several.clicks = {FakePlatform::entry(1), FakePlatform::ok()};
    EXPECT_EQ(Locator(several).run(kExample), Outcome::eWriteFailed);
}

TEST_F(LocatorTest, UnclosedQuoteRunsToTheEnd) {
    platform.registerInstallations({R"(D:\Host)"});
    platform.files.insert(R"(D:\Host\tesk.exe)");
    // MAINDIR comes last with no closing quote, so its value runs to the end of the line and no
    // key is reported missing.
    EXPECT_EQ(run(R"(LANG="EN" NAME="A" COMPANY="B" MAINDIR="C:\Mvx)"), Outcome::eWritten);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(onlyFile(), std::make_pair(std::string("C:/Mvx/mvxv6.cfg"), fileWith(R"(D:\Host\)")));
}

TEST_F(LocatorTest, OverlongAndNonAsciiValuesPassThrough) {
    // Tens of thousands of characters and bytes beyond ASCII reach the file unchanged, both in the
    // registry folder and in the command-line values. Only the host's final backslash is added.
    const std::string folder = R"(D:\)" + std::string(70000, 'h') + "\xC3\xA9";
    platform.registerInstallations({folder});
    platform.files.insert(folder + R"(\tesk.exe)");
    const std::string name(50000, 'n');
    EXPECT_EQ(run("LANG=\"EN\" MAINDIR=\"C:\\Mvx\" NAME=\"" + name + "\" COMPANY=\"Caf\xE9\""),
              Outcome::eWritten);
    const std::string expected = "mvxdir=C:/Mvx/\r\nteskdir=" + folder +
                                 "\\\r\nmvxlib=C:\\Mvx\\Mvx_Lib\\\r\nname=" + name +
                                 ", Caf\xE9\r\nlanguage=EN\r\n";
    EXPECT_EQ(onlyFile().second, expected);
}

}  // namespace
}  // namespace Tsfind
