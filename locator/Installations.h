#ifndef FACETRON_LOCATOR_INSTALLATIONS_H
#define FACETRON_LOCATOR_INSTALLATIONS_H

#include <string>
#include <vector>

#include "locator/Platform.h"

namespace Tsfind {

// The registry key below HKEY_LOCAL_MACHINE whose subkeys register the host installations.
inline constexpr const char* kInstallationsKey = "Software\\Korvane\\Tessarc\\R15.0";
inline constexpr const char* kLocationValue = "TeskLocation";

// The folders of the registered installations: the non-empty location values of the subkeys,
// in enumeration order, duplicates kept. Empty when the key does not open.
std::vector<std::string> findInstallations(Platform& platform);

}  // namespace Tsfind

#endif
