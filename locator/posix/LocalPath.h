#ifndef FACETRON_LOCATOR_POSIX_LOCALPATH_H
#define FACETRON_LOCATOR_POSIX_LOCALPATH_H

#include <string>

namespace Tsfind {

// The path on this machine for a Windows path: every `\` becomes `/`, and a drive letter `X:`
// at the start becomes the folder `x` inside `drivesFolder`. Without a drives folder (nullptr
// or empty) only the separators change.
std::string localPath(const std::string& windowsPath, const char* drivesFolder);

}  // namespace Tsfind

#endif
