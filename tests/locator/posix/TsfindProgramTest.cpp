// The Linux tsfind run as a process, against registry files and folders made here.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/locator/posix/TempFolder.h"

// The parent's environment, copied for the child without its TSFIND_ variables.
extern char** environ;

namespace Tsfind {
namespace {

// status stays -1 unless the child was spawned and exited normally, so a death by signal also
// reads as -1.
struct ProcessResult {
    int status = -1;
    std::string output;
    std::string errors;
};

// The four arguments of the worked example. kExampleFile is the exact mvxv6.cfg they must produce:
// CRLF line ends, mvxdir with forward slashes, the other folders ending in a backslash, and name
// joining NAME and COMPANY.
const char* const kExampleArguments[] = {R"(LANG="EN")", R"(MAINDIR="C:\Mvx")", R"(NAME="A")",
                                         R"(COMPANY="B")"};
const char* const kExampleFile =
    "mvxdir=C:/Mvx/\r\nteskdir=D:\\Host\\\r\nmvxlib=C:\\Mvx\\Mvx_Lib\\\r\nname=A, B\r\n"
    "language=EN\r\n";

// Builds a version 5 export with one section per installation under R15.0, each naming its folder
// in TeskLocation. Backslashes are doubled for the quoted form, so D:\Host is written as D:\\Host.
std::string registryFile(const std::vector<std::pair<std::string, std::string>>& installations) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (const auto& installation : installations) {
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\Tessarc\\R15.0\\" + installation.first +
                "]\r\n\"TeskLocation\"=\"";
        for (char c : installation.second) {
            text += c == '\\' ? std::string("\\\\") : std::string(1, c);
        }
        text += "\"\r\n\r\n";
    }
    return text;
}

class TsfindProgramTest : public ::testing::Test {
protected:
    // Runs tsfind with these arguments, the environment variables set as given (an empty value
    // leaves the variable out) and `input` on its standard input.
    ProcessResult run(const std::vector<std::string>& arguments, const std::string& registry,
                      const std::string& drives, const std::string& input = "") {
        // Standard input always comes from a file so the child never waits on a terminal, and an
        // empty input gives end of file at once.
        const std::string in = folder.write("stdin.txt", input);
        const std::string out = folder / "stdout.txt";
        const std::string err = folder / "stderr.txt";

        std::vector<std::string> environment;
        // Inherited TSFIND_ variables are dropped so that only the values passed here reach the
        // child.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "TSFIND_", 7) != 0) {
                environment.emplace_back(*entry);
            }
        }
        if (!registry.empty()) {
            environment.push_back("TSFIND_REGISTRY=" + registry);
        }
        if (!drives.empty()) {
            environment.push_back("TSFIND_DRIVES=" + drives);
        }
        // envp and argv point into the strings held by environment and args, which must not change
        // until posix_spawn has returned.
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(&entry[0]);
        }
        envp.push_back(nullptr);
        std::vector<std::string> args = {TSFIND_PROGRAM};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(&arg[0]);
        }
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 0, 1 and 2 are opened in the child on the files above, so output is read
        // back after exit without any pipes.
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        ProcessResult result;
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, TSFIND_PROGRAM, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        // The output files are read even when the spawn failed, so the expectations report empty
        // text and do not crash.
        if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
            result.status = WEXITSTATUS(status);
        }
        result.output = TempFolder::read(out);
        result.errors = TempFolder::read(err);
        return result;
    }

    std::vector<std::string> example() const {
        return std::vector<std::string>(std::begin(kExampleArguments), std::end(kExampleArguments));
    }

    TempFolder folder;
};

TEST_F(TsfindProgramTest, WorkedExampleGivesItsFiveLines) {
    // The drives folder holds one folder per drive letter: D:\Host maps to drives/d/Host, which
    // holds tesk.exe, and C:\Mvx maps to drives/c/Mvx, where mvxv6.cfg is written.
    const std::string registry = folder.write("machine.reg", registryFile({{"R15", R"(D:\Host)"}}));
    folder.write("drives/d/Host/tesk.exe", "");
    folder.makeFolder("drives/c/Mvx");
    const ProcessResult result = run(example(), registry, folder / "drives");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(TempFolder::read(folder / "drives/c/Mvx/mvxv6.cfg"), kExampleFile);
}

TEST_F(TsfindProgramTest, ArgumentsAreJoinedByBlanks) {
    // One argument holding everything reads the same as four.
    const std::string registry = folder.write("machine.reg", registryFile({{"R15", R"(D:\Host)"}}));
    folder.write("drives/d/Host/tesk.exe", "");
    folder.makeFolder("drives/c/Mvx");
    // The settings use lower-case names, and maindir has a trailing backslash, yet the file must
    // still match the example byte for byte.
    const ProcessResult result =
        run({R"(lang="EN" maindir="C:\Mvx\")", R"(name="A")", R"(company="B")"}, registry,
            folder / "drives");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(TempFolder::read(folder / "drives/c/Mvx/mvxv6.cfg"), kExampleFile);
}

TEST_F(TsfindProgramTest, EmptyCommandLineEndsAtOnce) {
    const std::string registry = folder.write("machine.reg", registryFile({{"R15", R"(D:\Host)"}}));
    folder.makeFolder("drives/c/Mvx");
    // No arguments and one empty argument are both treated as an empty command line, and neither
    // writes the file even though drives/c/Mvx exists.
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        const ProcessResult result = run(arguments, registry, folder / "drives");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.errors, "");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "drives/c/Mvx/mvxv6.cfg"));
}

TEST_F(TsfindProgramTest, SeveralInstallationsAskTheUser) {
    const std::string registry = folder.write(
        "machine.reg", registryFile({{"B", R"(D:\Host)"}, {"A", R"(D:\Old)"}, {"C", R"(D:\Old)"}}));
    folder.write("drives/d/Host/tesk.exe", "");
    folder.makeFolder("drives/c/Mvx");
    // Entries appear in the sorted order of their keys A, B, C, not in file order, numbered from
    // 1. Choosing 1 picks D:\Old, which lacks tesk.exe, so the damaged message goes to standard
    // error and the chooser continues until 2 picks D:\Host.
    const ProcessResult result = run(example(), registry, folder / "drives", "1\n\n2\n\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output,
              "Multiple Tessarc installations\nChoose which Tessarc you want to use with Mvx\n"
              "1 D:\\Old\n2 D:\\Host\n3 D:\\Old\n");
    EXPECT_EQ(result.errors,
              "[Tessarc location] The Tessarc version you selected is damaged. (tesk.exe not "
              "found) Please select another.\n");
    EXPECT_EQ(TempFolder::read(folder / "drives/c/Mvx/mvxv6.cfg"), kExampleFile);
}

TEST_F(TsfindProgramTest, ClosingTheChooserWritesNothing) {
    const std::string registry =
        folder.write("machine.reg", registryFile({{"A", R"(D:\Host)"}, {"B", R"(D:\Host)"}}));
    folder.write("drives/d/Host/tesk.exe", "");
    folder.makeFolder("drives/c/Mvx");
    const ProcessResult result =
        run({R"(LANG="nl")", R"(MAINDIR="C:\Mvx")"}, registry, folder / "drives", "1\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "Multiple Tessarc installations\n\n1 D:\\Host\n2 D:\\Host\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "drives/c/Mvx/mvxv6.cfg"));
}

TEST_F(TsfindProgramTest, WithoutRegistryTheFileHasNoHost) {
    folder.makeFolder("drives/c/Mvx");
    // No registry and only two arguments give two Too few arguments lines and a not-found report.
    // The file is still written, with an empty teskdir, nothing after the comma in name, and
    // language EN.
    const ProcessResult result = run({R"(MAINDIR="C:\Mvx")", R"(NAME="A")"}, "", folder / "drives");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors,
              "[tsfind] Too few arguments. Trying to continue installation.\n"
              "[tsfind] Too few arguments. Trying to continue installation.\n"
              "[tsfind] Tessarc 2000 not found. Install Tessarc 2000 before running Mvx.\n"
              "[Tessarc location] Mvx found one Tessarc 2000 installation, but it is damaged. "
              "(tesk.exe not found) Reinstall Tessarc 2000 before running Mvx\n");
    EXPECT_EQ(TempFolder::read(folder / "drives/c/Mvx/mvxv6.cfg"),
              "mvxdir=C:/Mvx/\r\nteskdir=\r\nmvxlib=C:\\Mvx\\Mvx_Lib\\\r\nname=A, \r\n"
              "language=EN\r\n");
}

TEST_F(TsfindProgramTest, NonAsciiTextPassesAsUtf8) {
    // A registry export as regedit writes it: UTF-16 with a byte-order mark.
    const std::string text = registryFile({{"R15", "D:\\H\xC3\xB4st"}});
    std::string wide = "\xFF\xFE";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3) {  // the one two-byte letter: U+00F4
            wide += "\xF4";
            wide += '\0';
            // Skips the continuation byte of the two-byte sequence, which the unit already covers.
            ++i;
        } else {
            wide += static_cast<char>(c);
            wide += '\0';
        }
    }
    const std::string registry = folder.write("machine.reg", wide);
    // The folder names on disk are UTF-8, so the registry path and the arguments must reach them
    // as UTF-8 for the lookup and the write to succeed.
    folder.write("drives/d/H\xC3\xB4st/tesk.exe", "");
    folder.makeFolder("drives/c/M\xC3\xBCnchen");
    const ProcessResult result = run({R"(LANG="DE")", "MAINDIR=\"C:\\M\xC3\xBCnchen\"",
                                      "NAME=\"J\xC3\xB6rg\"", R"(COMPANY="B")"},
                                     registry, folder / "drives");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(TempFolder::read(folder / "drives/c/M\xC3\xBCnchen/mvxv6.cfg"),
              "mvxdir=C:/M\xC3\xBCnchen/\r\nteskdir=D:\\H\xC3\xB4st\\\r\n"
              "mvxlib=C:\\M\xC3\xBCnchen\\Mvx_Lib\\\r\nname=J\xC3\xB6rg, B\r\nlanguage=DE\r\n");
}

TEST_F(TsfindProgramTest, WithoutDrivesFolderPathsKeepTheirForm) {
    // Without TSFIND_DRIVES the paths are used as given. Only the parts the program appends keep
    // their own separators: a forward slash after mvxdir, and backslashes in teskdir and mvxlib.
    const std::string registry =
        folder.write("machine.reg", registryFile({{"R15", folder / "host"}}));
    folder.write("host/tesk.exe", "");
    folder.makeFolder("mvx");
    const ProcessResult result =
        run({R"(LANG="EN")", "MAINDIR=\"" + folder / "mvx" + "\"", R"(NAME="A")", R"(COMPANY="B")"},
            registry, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(TempFolder::read(folder / "mvx/mvxv6.cfg"),
              "mvxdir=" + folder / "mvx/" + "\r\nteskdir=" + folder / "host\\" +
                  "\r\nmvxlib=" + folder / "mvx\\Mvx_Lib\\" + "\r\nname=A, B\r\nlanguage=EN\r\n");
}

TEST_F(TsfindProgramTest, UnwritableFolderGivesAnExitCode) {
    const std::string registry = folder.write("machine.reg", registryFile({{"R15", R"(D:\Host)"}}));
    folder.write("drives/d/Host/tesk.exe", "");
    // drives/c/Mvx is never made, so the file cannot be written there. The exit status is 1, with
    // nothing on standard error.
    const ProcessResult result = run(example(), registry, folder / "drives");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "");
}

}  // namespace
}  // namespace Tsfind
