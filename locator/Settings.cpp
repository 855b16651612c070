/*
 * Turns the command line into Settings. Each of the four keys is looked up through findKeyValue; a
 * missing key falls back to its default and is recorded. The Mvx folder is then derived in two
 * forms: a slash form for the configuration file, and a backslash form from which the library
 * folder is built.
 */
#include "locator/Settings.h"

#include <algorithm>

#include "locator/CommandLine.h"
#include "locator/Texts.h"

namespace Tsfind {

namespace {

// `missingKeys` may be null, in which case absent keys only fall back silently.
std::string readKey(const std::string& commandLine, const char* key, const char* fallback,
                    std::vector<std::string>* missingKeys) {
    KeyValue found = findKeyValue(commandLine, key);
    if (!found.found) {
        if (missingKeys != nullptr) {
            missingKeys->push_back(key);
        }
        return fallback;
    }
    return found.value;
}

}  // namespace

std::string withFinalBackslash(const std::string& folder) {
    if (!folder.empty() && folder.back() == '\\') {
        return folder;
    }
    return folder + '\\';
}

// The codes are compared case-sensitively, so "nl" gets an empty prompt.
std::string promptFor(const std::string& language) {
    if (language == "NL") {
        return "Kies de Tessarc die u voor Mvx wil gebruiken";
    }
    if (language == "EN") {
        return "Choose which Tessarc you want to use with Mvx";
    }
    if (language == "DE") {
        return "W\xC3\xA4hlen Sie die Tessarc-Version, die Sie f\xC3\xBCr Mvx verwenden "
               "m\xC3\xB6"
               "chten";
    }
    if (language == "FR") {
        return "Choisisser l'Tessarc \xC3\xA0 utiliser avec Mvx";
    }
    return {};
}

Settings readSettings(const std::string& commandLine, std::vector<std::string>* missingKeys) {
    Settings settings;
    settings.language = readKey(commandLine, kLanguageKey, kDefaultLanguage, missingKeys);
    // A missing folder defaults to empty, which gives "\" as the backslash form and "/" as the
    // slash form.
    const std::string mvxFolder = readKey(commandLine, kMvxFolderKey, "", missingKeys);
    const std::string name = readKey(commandLine, kNameKey, "", missingKeys);
    const std::string company = readKey(commandLine, kCompanyKey, "", missingKeys);

    // Example: MAINDIR="C:\Mvx" gives "C:\Mvx\", so the library folder is "C:\Mvx\Mvx_Lib\" and
    // mvxFolder is "C:/Mvx/".
    const std::string backslashForm = withFinalBackslash(mvxFolder);
    settings.libraryFolder = backslashForm + kLibraryFolderName;
    settings.mvxFolder = backslashForm;
    std::replace(settings.mvxFolder.begin(), settings.mvxFolder.end(), '\\', '/');
    // The string is never empty here, because withFinalBackslash always appends or keeps a
    // character, so back() is well defined.
    if (settings.mvxFolder.back() != '/') {
        settings.mvxFolder += '/';
    }
    // When both name and company are missing, the result is ", ".
    settings.name = name + ", " + company;
    settings.prompt = promptFor(settings.language);
    return settings;
}

}  // namespace Tsfind
