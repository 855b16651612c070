/*
 * Maps a Windows path onto the POSIX file system, optionally redirecting drive letters into a
 * folder. Only an ASCII letter followed by a colon counts as a drive.
 */
#include "locator/posix/LocalPath.h"

#include <algorithm>

namespace Tsfind {

std::string localPath(const std::string& windowsPath, const char* drivesFolder) {
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    const bool hasDrive =
        path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (!hasDrive || drivesFolder == nullptr || *drivesFolder == '\0') {
        return path;
    }
    std::string folder = drivesFolder;
    if (folder.back() != '/') {
        folder += '/';
    }
    // Example: with drives folder "/drives", "C:\Mvx\a.cfg" becomes "/drives/c/Mvx/a.cfg", "D:"
    // becomes "/drives/d", and "C:x" becomes "/drives/c/x".
    folder += static_cast<char>(path[0] >= 'A' && path[0] <= 'Z' ? path[0] - 'A' + 'a' : path[0]);
    const std::string rest = path.substr(2);
    if (rest.empty()) {
        return folder;
    }
    return rest[0] == '/' ? folder + rest : folder + '/' + rest;
}

}  // namespace Tsfind
