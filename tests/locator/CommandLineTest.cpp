#include "locator/CommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace Tsfind {
namespace {

struct KeyCase {
    const char* commandLine;
    const char* key;
    bool found;
    const char* value;
};

TEST(CommandLineTest, FindsValuesBetweenQuotes) {
    const KeyCase cases[] = {
        {R"(LANG="EN" MAINDIR="C:\Mvx")", "LANG=", true, "EN"},
        {R"(LANG="EN" MAINDIR="C:\Mvx")", "MAINDIR=", true, R"(C:\Mvx)"},
        // Keys are found whatever their case; values keep theirs.
        {R"(lang="nl")", "LANG=", true, "nl"},
        {R"(MainDir="c:\mvx")", "MAINDIR=", true, R"(c:\mvx)"},
        {R"(NAME="Jan de Vries" COMPANY="Vries & Co")", "NAME=", true, "Jan de Vries"},
        {R"(NAME="Jan de Vries" COMPANY="Vries & Co")", "COMPANY=", true, "Vries & Co"},
        {R"(NAME="")", "NAME=", true, ""},
        // The first occurrence counts, also inside a longer word.
        {R"(XLANG="A" LANG="B")", "LANG=", true, "A"},
        // The character after the key is taken for the opening quote, whatever it is.
        {R"(LANG=EN")", "LANG=", true, "N"},
        {"LANG=", "LANG=", true, ""},
        {R"(LANG=")", "LANG=", true, ""},
        // Without a closing quote the value runs to the end of the command line.
        {R"(MAINDIR="C:\Mvx)", "MAINDIR=", true, R"(C:\Mvx)"},
        {R"(NAME="A COMPANY="B")", "NAME=", true, "A COMPANY="},
        {R"(NAME="A B)", "NAME=", true, "A B"},
        // Bytes beyond ASCII pass through unchanged.
        {"NAME=\"Zo\xC3\xAB\"", "NAME=", true, "Zo\xC3\xAB"},
        {"NAME=\"Zo\xEB\"", "NAME=", true, "Zo\xEB"},
        {R"(LANG="EN")", "NAME=", false, ""},
        {"LANG", "LANG=", false, ""},
        {"", "LANG=", false, ""},
    };
    for (const KeyCase& c : cases) {
        const KeyValue found = findKeyValue(c.commandLine, c.key);
        EXPECT_EQ(found.found, c.found) << c.commandLine << " / " << c.key;
        EXPECT_EQ(found.value, c.value) << c.commandLine << " / " << c.key;
    }
}

TEST(CommandLineTest, OnlyAsciiLettersMatchWithoutCase) {
    // Upper-case forms of non-ASCII letters are not folded: "\xC3\x89" is not "e" in any case.
    EXPECT_FALSE(findKeyValue("NAM\xC3\x89=\"x\"", "NAME=").found);
}

TEST(CommandLineTest, OverlongValuesAreTakenWhole) {
    const std::string folder(100000, 'm');
    const KeyValue found = findKeyValue("MAINDIR=\"" + folder + "\" NAME=\"A\"", "MAINDIR=");
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.value, folder);
}

TEST(CommandLineTest, ArgumentsFollowTheProgramName) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(tsfind.exe LANG="EN")", R"(LANG="EN")"},
        {R"(tsfind.exe   LANG="EN" NAME="A")", R"(LANG="EN" NAME="A")"},
        {"tsfind.exe\tLANG=\"EN\"", R"(LANG="EN")"},
        {R"("C:\Program Files\Mvx\tsfind.exe" LANG="EN")", R"(LANG="EN")"},
        {R"("C:\Program Files\Mvx\tsfind.exe"LANG="EN")", ""},
        {"tsfind.exe", ""},
        {"tsfind.exe   ", ""},
        {R"("C:\Program Files\Mvx\tsfind.exe")", ""},
        {R"("unterminated program name)", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(argumentsOf(c.first), c.second) << c.first;
    }
}

}  // namespace
}  // namespace Tsfind
