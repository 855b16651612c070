#ifndef FACETRON_LOCATOR_WINDOWS_WINDOWSPLATFORM_H
#define FACETRON_LOCATOR_WINDOWS_WINDOWSPLATFORM_H

#include <windows.h>

#include "locator/Platform.h"

namespace Tsfind {

// tsfind on Windows: the machine's registry, its files, message boxes, the splash window and
// the chooser window.
class WindowsPlatform : public Platform {
public:
    explicit WindowsPlatform(HINSTANCE instance);
    ~WindowsPlatform() override;
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;

    bool openKey(const std::string& path, RegistryKey* key) override;
    long enumerateSubkey(RegistryKey key, std::uint32_t index, std::string* name) override;
    bool readString(RegistryKey key, const std::string& valueName, std::string* value) override;
    void closeKey(RegistryKey key) override;

    bool fileExists(const std::string& path) override;
    void messageBox(const std::string& text, const std::string& title) override;
    void runChooser(const ChooserWindow& window, ChooserEvents& events) override;
    bool writeFile(const std::string& path, const std::string& contents) override;
    void showSplash() override;

private:
    HINSTANCE instance_;
    HFONT font_ = nullptr;
    HFONT titleFont_ = nullptr;
    HWND splash_ = nullptr;
    HWND owner_ = nullptr;  // the window message boxes belong to
};

}  // namespace Tsfind

#endif
