#ifndef FACETRON_LOCATOR_SETTINGS_H
#define FACETRON_LOCATOR_SETTINGS_H

#include <string>
#include <vector>

namespace Tsfind {

// The values taken from the command line, in the forms the configuration file needs.
struct Settings {
    std::string language;
    std::string mvxFolder;      // `/` separators, ends in `/`
    std::string libraryFolder;  // `\` separators, ends in "Mvx_Lib\"
    std::string name;           // name + ", " + company
    std::string prompt;         // the chooser's label, empty for an unknown language
};

// Reads the four keys from `commandLine`; every key that is missing is appended to
// `missingKeys` (in the order the keys are read) and its default is used.
Settings readSettings(const std::string& commandLine, std::vector<std::string>* missingKeys);

// The chooser's prompt for a language code, compared exactly; empty when there is none.
std::string promptFor(const std::string& language);

// `folder` with a `\` appended unless it already ends in one.
std::string withFinalBackslash(const std::string& folder);

}  // namespace Tsfind

#endif
