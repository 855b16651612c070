/*
 * Implements Platform without Windows. The registry is parsed once at construction from an
 * exported file. Each opened key gets a handle from a counter, mapped to its parsed key, and the
 * registry calls only accept handles this object opened and has not closed. File paths go through
 * localPath, message boxes are written to the error stream, and the chooser is a numbered text
 * menu answered line by line from the input stream.
 */
#include "locator/posix/PosixPlatform.h"

#include <sys/stat.h>

#include <fstream>
#include <istream>
#include <ostream>

#include "locator/posix/LocalPath.h"

namespace Tsfind {

namespace {

// A registry export beyond this size is not a registry export; reading stops there so that a
// wrong file name (a device, say) cannot hold the program up.
constexpr std::size_t kMaxRegistryFileSize = 64u << 20;

// Answered for a handle that is not open here. It is neither success nor more-data, so
// findInstallations stops its enumeration on it.
constexpr long kInvalidHandle = 6;

// An empty name or a file that does not open yields empty contents, as if the registry were empty.
// Content beyond the size limit is also discarded entirely rather than cut.
std::string readRegistryFile(const char* name) {
    std::string contents;
    if (name == nullptr || *name == '\0') {
        return contents;
    }
    std::ifstream file(name, std::ios::binary);
    char buffer[65536];
    while (file && contents.size() <= kMaxRegistryFileSize) {
        file.read(buffer, sizeof buffer);
        // Appending after each read, even a failed one, keeps the last partial chunk at end of
        // file, because gcount still reports it.
        contents.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    if (contents.size() > kMaxRegistryFileSize) {
        contents.clear();
    }
    return contents;
}

// Strips spaces and tabs from both ends, and a trailing CR left by CR LF input.
std::string trimmed(const std::string& line) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) {
        ++begin;
    }
    while (end > begin &&
           (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) {
        --end;
    }
    return line.substr(begin, end - begin);
}

// The entry number a line names (1-based), or 0 when it names none of `count` entries.
std::size_t entryNumber(const std::string& line, std::size_t count) {
    // Empty text or "0" answers 0. The function returns as soon as the number exceeds `count`, so
    // it cannot overflow: with count 3, "12" stops at 12.
    std::size_t number = 0;
    for (char c : line) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + static_cast<std::size_t>(c - '0');
        if (number > count) {
            return 0;
        }
    }
    return number;
}

}  // namespace

// When drivesFolder is null, drivesFolder_ stores an empty string and hasDrivesFolder_ stays
// false, so the file calls pass null to localPath.
PosixPlatform::PosixPlatform(const char* registryFile, const char* drivesFolder,
                             std::istream& input, std::ostream& output, std::ostream& errors)
    : registry_(RegistryFile::parse(readRegistryFile(registryFile))),
      drivesFolder_(drivesFolder == nullptr ? "" : drivesFolder),
      hasDrivesFolder_(drivesFolder != nullptr),
      input_(input),
      output_(output),
      errors_(errors) {}

const RegistryFile::Key* PosixPlatform::keyOf(RegistryKey key) const {
    const auto found = openKeys_.find(key.handle);
    return found == openKeys_.end() ? nullptr : found->second;
}

bool PosixPlatform::openKey(const std::string& path, RegistryKey* key) {
    const RegistryFile::Key* found = registry_.find(path);
    if (found == nullptr) {
        return false;
    }
    // Each open takes a fresh handle from the counter, so opening the same key twice gives two
    // independent handles.
    key->handle = nextHandle_++;
    // The map stores a pointer into registry_, which lives as long as the platform.
    openKeys_[key->handle] = found;
    return true;
}

long PosixPlatform::enumerateSubkey(RegistryKey key, std::uint32_t index, std::string* name) {
    const RegistryFile::Key* open = keyOf(key);
    if (open == nullptr) {
        return kInvalidHandle;
    }
    const RegistryFile::Key* subkey = open->subkey(index);
    if (subkey == nullptr) {
        return kRegistryNoMoreItems;
    }
    // Reproduces the Windows buffer limit: a name of 2048 characters or more leaves no room for
    // the terminating zero.
    if (subkey->name().size() >= kSubkeyNameBufferSize) {
        return kRegistryMoreData;
    }
    *name = subkey->name();
    return kRegistrySuccess;
}

bool PosixPlatform::readString(RegistryKey key, const std::string& valueName, std::string* value) {
    const RegistryFile::Key* open = keyOf(key);
    const RegistryFile::Value* found = open == nullptr ? nullptr : open->findValue(valueName);
    // String and expandable-string values pass through unchanged; values of any other type are
    // refused.
    if (found == nullptr || found->type == RegistryFile::ValueType::eOther) {
        return false;
    }
    *value = found->data;
    return true;
}

void PosixPlatform::closeKey(RegistryKey key) {
    // Erasing a handle that is unknown or already closed does nothing.
    openKeys_.erase(key.handle);
}

bool PosixPlatform::fileExists(const std::string& path) {
    struct stat status;
    const std::string local = localPath(path, hasDrivesFolder_ ? drivesFolder_.c_str() : nullptr);
    // A directory answers false, so only non-folder entries count as existing files.
    return stat(local.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void PosixPlatform::messageBox(const std::string& text, const std::string& title) {
    errors_ << '[' << title << "] " << text << std::endl;
}

void PosixPlatform::runChooser(const ChooserWindow& window, ChooserEvents& events) {
    output_ << window.caption << '\n' << window.label << '\n';
    for (std::size_t i = 0; i < window.entries.size(); ++i) {
        output_ << (i + 1) << ' ' << window.entries[i] << '\n';
    }
    output_.flush();
    std::string line;
    // An empty line is an Ok click, a valid number selects that entry (numbered from 1), and any
    // other line is ignored. End of input returns as though the window had been closed. Example
    // with two entries: "2" then "" calls entryClicked(1), then okClicked.
    while (std::getline(input_, line)) {
        const std::string answer = trimmed(line);
        if (answer.empty()) {
            if (events.okClicked()) {
                return;
            }
        } else if (const std::size_t number = entryNumber(answer, window.entries.size())) {
            events.entryClicked(number - 1);
        }
    }
}

bool PosixPlatform::writeFile(const std::string& path, const std::string& contents) {
    const std::string local = localPath(path, hasDrivesFolder_ ? drivesFolder_.c_str() : nullptr);
    std::ofstream file(local, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    file.close();
    // Closing flushes the file. An open, write or flush failure leaves the stream failed, and then
    // false is returned.
    return static_cast<bool>(file);
}

}  // namespace Tsfind
