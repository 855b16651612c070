/*
 * Creates a uniquely named temporary file beside the target and hands out its stream. On commit it
 * flushes, closes and renames that file onto the target. The destructor removes the temporary file
 * whenever commit did not finish. All writing must happen before commit(); closeStream() lets a
 * writer reopen the temporary file by name before then.
 */
#include "tools/facetron/AtomicFile.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/facetron/ToolError.h"

namespace FacetronTool {

namespace {

std::string extensionOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name, so "out.d/part" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    return path.substr(dot);
}

ToolError writeError(const std::string& target, int error) {
    return ToolError("cannot write " + target + ": " + std::strerror(error));
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target) : target_(target) {
    const std::string extension = extensionOf(target);
    const std::string base = target.substr(0, target.size() - extension.size());
    // For "a/part.stl" the pattern is "a/part.tmp-XXXXXX.stl". mkstemps replaces the six X's and,
    // told the suffix length, leaves ".stl" in place.
    std::string pattern = base + ".tmp-XXXXXX" + extension;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemps(name.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
        throw writeError(target, errno);
    }
    temporary_ = name.data();
    // mkstemps makes the file private; give it the permissions any new file would get.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        close(fd);
        std::remove(temporary_.c_str());
        throw writeError(target, error);
    }
}

AtomicFile::~AtomicFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    if (!committed_) {
        std::remove(temporary_.c_str());
    }
}

void AtomicFile::closeStream() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void AtomicFile::commit() {
    if (file_ != nullptr) {
        // errno is captured right after each step because the next call may change it. When both
        // steps fail, the flush error is the one reported.
        const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
        const int flushError = errno;
        const bool closed = std::fclose(file_) == 0;
        const int closeError = errno;
        file_ = nullptr;
        if (!flushed || !closed) {
            throw writeError(target_, !flushed ? flushError : closeError);
        }
    }
    // Rename happens only after a successful close, so the target never receives a file whose
    // buffered data was lost.
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw writeError(target_, errno);
    }
    committed_ = true;
}

}  // namespace FacetronTool
