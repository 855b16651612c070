#ifndef FACETRON_LOCATOR_TEXTS_H
#define FACETRON_LOCATOR_TEXTS_H

// Every text tsfind shows or writes, kept in one place so that the user-visible wording cannot
// drift between the Windows and the Linux program. Texts are UTF-8; only the German and French
// prompts hold characters outside ASCII.

namespace Tsfind {

inline constexpr const char* kProgramTitle = "tsfind";
inline constexpr const char* kLocationTitle = "Tessarc location";

inline constexpr const char* kTooFewArguments =
    "Too few arguments. Trying to continue installation.";
inline constexpr const char* kNotFound =
    "Tessarc 2000 not found. Install Tessarc 2000 before running Mvx.";
inline constexpr const char* kOnlyInstallationDamaged =
    "Mvx found one Tessarc 2000 installation, but it is damaged. (tesk.exe not found) Reinstall "
    "Tessarc 2000 before running Mvx";
inline constexpr const char* kChosenInstallationDamaged =
    "The Tessarc version you selected is damaged. (tesk.exe not found) Please select another.";

inline constexpr const char* kChooserCaption = "Multiple Tessarc installations";
inline constexpr const char* kOkCaption = "Ok";
inline constexpr const char* kSplashProduct = "Mvx";
inline constexpr const char* kSplashVersion = "Version 4.2";

inline constexpr const char* kLanguageKey = "LANG=";
inline constexpr const char* kMvxFolderKey = "MAINDIR=";
inline constexpr const char* kNameKey = "NAME=";
inline constexpr const char* kCompanyKey = "COMPANY=";
inline constexpr const char* kDefaultLanguage = "EN";

inline constexpr const char* kLibraryFolderName = "Mvx_Lib\\";
inline constexpr const char* kConfigurationFileName = "mvxv6.cfg";
inline constexpr const char* kHostProgramName = "tesk.exe";

}  // namespace Tsfind

#endif
