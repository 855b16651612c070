#include "locator/Installations.h"

#include <cstdint>
#include <string>

namespace Tsfind {

std::vector<std::string> findInstallations(Platform& platform) {
    std::vector<std::string> folders;
    RegistryKey root;
    if (!platform.openKey(kInstallationsKey, &root)) {
        return folders;
    }
    for (std::uint32_t index = 0;; ++index) {
        std::string name;
        const long answer = platform.enumerateSubkey(root, index, &name);
        if (answer == kRegistryMoreData) {
            // A name too long for the buffer cannot be opened; the others still count.
            continue;
        }
        if (answer != kRegistrySuccess) {
            // "No more items" ends the list. Any other failure ends it as well: it would only
            // repeat for every further index.
            break;
        }
        RegistryKey subkey;
        if (!platform.openKey(std::string(kInstallationsKey) + '\\' + name, &subkey)) {
            continue;
        }
        std::string location;
        const bool read = platform.readString(subkey, kLocationValue, &location);
        platform.closeKey(subkey);
        if (read && !location.empty()) {
            folders.push_back(location);
        }
    }
    platform.closeKey(root);
    return folders;
}

}  // namespace Tsfind
