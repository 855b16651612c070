/*
 * Checks PosixPlatform, which answers the Platform calls from a registry export file, a folder
 * standing for the drives, and three streams. Registry paths are looked up under
 * HKEY_LOCAL_MACHINE in the export. File paths are mapped into the drives folder. Message boxes
 * become lines on the error stream. The chooser prints its entries to the output stream and reads
 * clicks from the input stream, one per line.
 */
#include "locator/posix/PosixPlatform.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/locator/posix/TempFolder.h"

namespace Tsfind {
namespace {

// Records the chooser's events; answers Ok with true after `okNeeded` Ok clicks.
class RecordingEvents : public ChooserEvents {
public:
    void entryClicked(std::size_t index) override { events.push_back(std::to_string(index)); }
    bool okClicked() override {
        events.push_back("ok");
        // Returns true once oks reaches okNeeded; with the default of 1, the first Ok is accepted.
        return ++oks >= okNeeded;
    }
    std::vector<std::string> events;
    int oks = 0;
    int okNeeded = 1;
};

class PosixPlatformTest : public ::testing::Test {
protected:
    // The fixture's streams are passed in so tests can feed the chooser and read what was printed.
    // Either C string may be null.
    PosixPlatform platformFor(const char* registry, const char* drives) {
        return PosixPlatform(registry, drives, input, output, errors);
    }

    TempFolder folder;
    std::istringstream input;
    std::ostringstream output;
    std::ostringstream errors;
};

TEST_F(PosixPlatformTest, RegistryComesFromTheExportFile) {
    const std::string file =
        folder.write("machine.reg",
                     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\K\\B]\n\"TeskLocation\"=\"two\"\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\K\\A]\n\"TeskLocation\"=hex(2):6f,6e,65,00\n"
                     "\"Count\"=dword:00000002\n[HKEY_LOCAL_MACHINE\\Software\\K\\" +
                         std::string(2047, 'x') + "]\n[HKEY_LOCAL_MACHINE\\Software\\K\\" +
                         std::string(2048, 'y') + "]\n");
    PosixPlatform platform = platformFor(file.c_str(), nullptr);
    RegistryKey root;
    ASSERT_TRUE(platform.openKey(R"(Software\K)", &root));
    std::vector<long> answers;
    std::vector<std::string> names;
    // B comes first in the file, yet index 0 gives A. A name of 2047 characters is returned, one
    // of 2048 answers kRegistryMoreData, and index 4 is past the four subkeys.
    for (std::uint32_t i = 0; i < 5; ++i) {
        std::string name;
        answers.push_back(platform.enumerateSubkey(root, i, &name));
        names.push_back(name);
    }
    EXPECT_EQ(answers, (std::vector<long>{kRegistrySuccess, kRegistrySuccess, kRegistrySuccess,
                                          kRegistryMoreData, kRegistryNoMoreItems}));
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[2], std::string(2047, 'x'));

    RegistryKey a;
    // The lower-case a still opens the key written as A.
    ASSERT_TRUE(platform.openKey(R"(Software\K\a)", &a));
    std::string value;
    EXPECT_TRUE(platform.readString(a, "TeskLocation", &value));
    EXPECT_EQ(value, "one");
    // A dword value is not read as a string.
    EXPECT_FALSE(platform.readString(a, "Count", &value));
    EXPECT_FALSE(platform.readString(a, "Missing", &value));
    platform.closeKey(a);
    // After closeKey the handle reads nothing, and enumeration on the closed root does not
    // succeed.
    EXPECT_FALSE(platform.readString(a, "TeskLocation", &value));
    platform.closeKey(root);
    std::string name;
    EXPECT_NE(platform.enumerateSubkey(root, 0, &name), kRegistrySuccess);
    EXPECT_FALSE(platform.openKey(R"(Software\Missing)", &a));
}

TEST_F(PosixPlatformTest, NoRegistryFileMeansNoKey) {
    const std::string notRegistry = folder.write("notes.txt", "hello\n");
    const std::string aFolder = folder.makeFolder("sub");
    // No file name, a missing file, a file that is not an export, and a folder all leave no
    // registry, so even the empty root path fails to open.
    for (const std::string& name : {std::string(), folder / "missing.reg", notRegistry, aFolder}) {
        PosixPlatform platform = platformFor(name.empty() ? nullptr : name.c_str(), nullptr);
        RegistryKey key;
        EXPECT_FALSE(platform.openKey("Software", &key)) << name;
        EXPECT_FALSE(platform.openKey("", &key)) << name;
    }
}

TEST_F(PosixPlatformTest, FilesFollowTheDriveMapping) {
    folder.write("drives/d/Host/tesk.exe", "");
    // A folder named tesk.exe does not count as an existing file.
    folder.makeFolder("drives/d/Folder/tesk.exe");
    folder.makeFolder("drives/c/Mvx");
    PosixPlatform platform = platformFor(nullptr, (folder / "drives").c_str());
    EXPECT_TRUE(platform.fileExists(R"(D:\Host\tesk.exe)"));
    // The drive letter matches in either case; both map to the lower-case d folder.
    EXPECT_TRUE(platform.fileExists(R"(d:\Host\tesk.exe)"));
    EXPECT_FALSE(platform.fileExists(R"(D:\Folder\tesk.exe)"));
    EXPECT_FALSE(platform.fileExists(R"(E:\Host\tesk.exe)"));

    EXPECT_TRUE(platform.writeFile("C:/Mvx/mvxv6.cfg", "new\r\n"));
    EXPECT_EQ(TempFolder::read(folder / "drives/c/Mvx/mvxv6.cfg"), "new\r\n");
    // An existing file is emptied first.
    EXPECT_TRUE(platform.writeFile("C:/Mvx/mvxv6.cfg", "x"));
    EXPECT_EQ(TempFolder::read(folder / "drives/c/Mvx/mvxv6.cfg"), "x");
    // Writing does not create missing folders.
    EXPECT_FALSE(platform.writeFile("C:/NoSuchFolder/mvxv6.cfg", "x"));

    // Without a drives folder the path is used with its slashes only.
    PosixPlatform plain = platformFor(nullptr, nullptr);
    EXPECT_TRUE(plain.fileExists(folder / R"(drives\d\Host\tesk.exe)"));
    EXPECT_TRUE(plain.writeFile(folder / R"(drives\c\Mvx\other.cfg)", "y"));
    EXPECT_EQ(TempFolder::read(folder / "drives/c/Mvx/other.cfg"), "y");
}

TEST_F(PosixPlatformTest, MessageBoxesAreLinesOnTheErrorStream) {
    PosixPlatform platform = platformFor(nullptr, nullptr);
    platform.messageBox("Something happened.", "Tessarc location");
    platform.messageBox("Again.", "tsfind");
    EXPECT_EQ(errors.str(), "[Tessarc location] Something happened.\n[tsfind] Again.\n");
    EXPECT_EQ(output.str(), "");
}

TEST_F(PosixPlatformTest, ChooserReadsClicksLineByLine) {
    input.str("2\n 1 \r\n0\n4\nabc\n-1\n99999999999999999999999\n3\n\n\n   \n5\n");
    PosixPlatform platform = platformFor(nullptr, nullptr);
    RecordingEvents events;
    events.okNeeded = 3;
    platform.runChooser({"Caption", "The label", {R"(D:\A)", R"(D:\B)", R"(D:\A)"}}, events);
    // Entries are numbered from 1 on output, while the index passed to entryClicked starts at 0.
    EXPECT_EQ(output.str(), "Caption\nThe label\n1 D:\\A\n2 D:\\B\n3 D:\\A\n");
    // Lines that name no entry are ignored; the chooser stops once Ok is answered with true.
    EXPECT_EQ(events.events, (std::vector<std::string>{"1", "0", "2", "ok", "ok", "ok"}));
}

TEST_F(PosixPlatformTest, ChooserClosesAtEndOfInput) {
    input.str("1\n");
    PosixPlatform platform = platformFor(nullptr, nullptr);
    RecordingEvents events;
    platform.runChooser({"Caption", "", {"x"}}, events);
    EXPECT_EQ(output.str(), "Caption\n\n1 x\n");
    // End of input closes the chooser without an Ok, after entry 0 was clicked.
    EXPECT_EQ(events.events, std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace Tsfind
