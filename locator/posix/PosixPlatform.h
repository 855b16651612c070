#ifndef FACETRON_LOCATOR_POSIX_POSIXPLATFORM_H
#define FACETRON_LOCATOR_POSIX_POSIXPLATFORM_H

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "locator/Platform.h"
#include "locator/posix/RegistryFile.h"

namespace Tsfind {

// tsfind on Linux: the registry is an export file, Windows paths map into a folder of drive
// folders, message boxes are lines on the error stream and the chooser is a numbered list on
// the output stream answered line by line on the input stream.
class PosixPlatform : public Platform {
public:
    // `registryFile` names the registry export file (nullptr or unreadable: no key opens);
    // `drivesFolder` holds one folder per drive letter (nullptr: paths keep their drives).
    PosixPlatform(const char* registryFile, const char* drivesFolder, std::istream& input,
                  std::ostream& output, std::ostream& errors);

    bool openKey(const std::string& path, RegistryKey* key) override;
    long enumerateSubkey(RegistryKey key, std::uint32_t index, std::string* name) override;
    bool readString(RegistryKey key, const std::string& valueName, std::string* value) override;
    void closeKey(RegistryKey key) override;

    bool fileExists(const std::string& path) override;
    void messageBox(const std::string& text, const std::string& title) override;
    void runChooser(const ChooserWindow& window, ChooserEvents& events) override;
    bool writeFile(const std::string& path, const std::string& contents) override;

private:
    const RegistryFile::Key* keyOf(RegistryKey key) const;

    RegistryFile registry_;
    std::string drivesFolder_;
    bool hasDrivesFolder_ = false;
    std::istream& input_;
    std::ostream& output_;
    std::ostream& errors_;
    std::map<std::uintptr_t, const RegistryFile::Key*> openKeys_;
    std::uintptr_t nextHandle_ = 1;
};

}  // namespace Tsfind

#endif
