#ifndef FACETRON_LOCATOR_PLATFORM_H
#define FACETRON_LOCATOR_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tsfind {

// Registry answers, with the numbers the Windows registry functions use, so that the Windows
// platform can hand its results through unchanged.
inline constexpr long kRegistrySuccess = 0;
inline constexpr long kRegistryMoreData = 234;
inline constexpr long kRegistryNoMoreItems = 259;
// Every key is opened with this access mask.
inline constexpr std::uint32_t kRegistryAccessMask = 0x10000000;
// Subkey names are read into a buffer of this many characters, terminating zero included; a
// longer name makes the enumeration answer kRegistryMoreData for that index.
inline constexpr std::size_t kSubkeyNameBufferSize = 2048;

// An open registry key; what the number means is the platform's business.
struct RegistryKey {
    std::uintptr_t handle = 0;
};

// What the chooser window shows.
struct ChooserWindow {
    std::string caption;
    std::string label;                 // UTF-8 text of this program, may be empty
    std::vector<std::string> entries;  // texts read from the registry, in the system's encoding
};

// The user's actions in the chooser window.
class ChooserEvents {
public:
    virtual ~ChooserEvents() = default;
    // The user clicked the entry with this index (0-based).
    virtual void entryClicked(std::size_t index) = 0;
    // The user clicked "Ok". Answers true when the window is done and must close.
    virtual bool okClicked() = 0;
};

// Everything tsfind needs from the machine it runs on. The locator's logic sees nothing else,
// so that the same logic runs as the Windows program, as the Linux program and under test.
class Platform {
public:
    virtual ~Platform() = default;

    // Opens `path` below HKEY_LOCAL_MACHINE with kRegistryAccessMask; false when it does not open.
    virtual bool openKey(const std::string& path, RegistryKey* key) = 0;
    // Names the subkey with this index; answers kRegistrySuccess, kRegistryNoMoreItems past the
    // last subkey, kRegistryMoreData for a name too long for the buffer, or another error.
    virtual long enumerateSubkey(RegistryKey key, std::uint32_t index, std::string* name) = 0;
    // Reads a string or expandable-string value (both alike, nothing expanded); false when the
    // value is missing or of another type.
    virtual bool readString(RegistryKey key, const std::string& valueName, std::string* value) = 0;
    virtual void closeKey(RegistryKey key) = 0;

    // True when `path` names an existing file (not a folder).
    virtual bool fileExists(const std::string& path) = 0;
    // A message box with an OK button only; returns when the user has dismissed it.
    virtual void messageBox(const std::string& text, const std::string& title) = 0;
    // Shows the chooser window and returns when `events.okClicked()` has answered true or when
    // the user has closed the window.
    virtual void runChooser(const ChooserWindow& window, ChooserEvents& events) = 0;
    // Creates or empties the file `path` and writes `contents` as they stand; false on failure.
    virtual bool writeFile(const std::string& path, const std::string& contents) = 0;

    // Start-up has begun (the command line was not empty): a windowed platform shows its
    // splash window now.
    virtual void showSplash() {}
};

}  // namespace Tsfind

#endif
