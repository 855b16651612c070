// Drives the Windows chooser window the way a user would, from a second thread, and checks
// what it shows and what it reports. Runs under Wine in CI; prints one line per failed check
// and exits with 1 if there was any.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "locator/Settings.h"
#include "locator/Texts.h"
#include "locator/windows/WindowsPlatform.h"

namespace {

// Counts failed checks across both runs, and main's exit code depends on it.
int failures = 0;

void check(bool condition, const char* what) {
    if (!condition) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

class RecordingEvents : public Tsfind::ChooserEvents {
public:
    void entryClicked(std::size_t index) override { clicks.push_back(index); }
    // Answers true only from the okNeeded-th call on, so earlier Ok clicks leave the window open.
    bool okClicked() override {
        ++oks;
        return oks >= okNeeded;
    }
    std::vector<std::size_t> clicks;
    int oks = 0;
    int okNeeded = 1;
};

std::wstring utf16(const std::string& text) {
    // One wide character per byte plus the terminator is enough, since UTF-8 never yields more
    // UTF-16 units than bytes. The returned length counts the terminator, hence length - 1.
    std::wstring result(text.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &result[0],
                                           static_cast<int>(result.size()));
    result.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return result;
}

HWND waitForChooser() {
    // Polls up to 200 times, 50 ms apart, for a visible window of class TsfindChooser.
    for (int attempt = 0; attempt < 200; ++attempt) {
        HWND window = FindWindowW(L"TsfindChooser", nullptr);
        if (window != nullptr && IsWindowVisible(window)) {
            return window;
        }
        Sleep(50);
    }
    return nullptr;
}

// What the user thread does to the chooser, and what it saw there.
struct Script {
    bool pickSecondAndOk = true;
    std::wstring caption;
    std::wstring label;
    std::vector<std::wstring> entries;
    bool found = false;
};

// Runs on the second thread while runChooser blocks the main one. It records the caption, label
// and entries before acting, while the window is sure to be open.
DWORD WINAPI user(void* parameter) {
    Script& script = *static_cast<Script*>(parameter);
    HWND chooser = waitForChooser();
    if (chooser == nullptr) {
        return 1;
    }
    script.found = true;
    // One 512-unit buffer serves the caption, the label and each list entry in turn.
    wchar_t text[512] = {};
    GetWindowTextW(chooser, text, 512);
    script.caption = text;
    HWND label = FindWindowExW(chooser, nullptr, L"STATIC", nullptr);
    GetWindowTextW(label, text, 512);
    script.label = text;
    HWND list = FindWindowExW(chooser, nullptr, L"LISTBOX", nullptr);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        script.entries.push_back(text);
    }
    if (!script.pickSecondAndOk) {
        SendMessageW(chooser, WM_CLOSE, 0, 0);
        return 0;
    }
    HWND ok = FindWindowExW(chooser, nullptr, L"BUTTON", L"Ok");
    // Ok before any choice, a click on the second entry, then Ok twice: the events decide
    // when the window is done.
    SendMessageW(ok, BM_CLICK, 0, 0);
    RECT item = {};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(list, WM_LBUTTONUP, 0, point);
    SendMessageW(ok, BM_CLICK, 0, 0);
    // The third Ok is sent only if the window survived the second, which it does when okClicked
    // needs three calls.
    if (IsWindow(chooser)) {
        SendMessageW(ok, BM_CLICK, 0, 0);
    }
    return 0;
}

void runScript(Tsfind::WindowsPlatform& platform, Script& script, RecordingEvents& events,
               const Tsfind::ChooserWindow& window) {
    // The user thread starts first because runChooser returns only once the window is done. The
    // wait afterwards is bounded at 20 seconds.
    HANDLE thread = CreateThread(nullptr, 0, user, &script, 0, nullptr);
    platform.runChooser(window, events);
    WaitForSingleObject(thread, 20000);
    CloseHandle(thread);
}

}  // namespace

int main() {
    Tsfind::WindowsPlatform platform(GetModuleHandleW(nullptr));
    Tsfind::ChooserWindow window;
    window.caption = Tsfind::kChooserCaption;
    window.label = Tsfind::promptFor("DE");
    // The entries repeat a folder so that the checks can confirm duplicates are kept and the order
    // is unchanged.
    window.entries = {"C:\\One", "C:\\Two", "C:\\One"};

    Script choosing;
    RecordingEvents chosen;
    // Three matches the Ok clicks the script sends in all: one before the choice and two after it.
    chosen.okNeeded = 3;
    runScript(platform, choosing, chosen, window);
    check(choosing.found, "the chooser window appears");
    check(choosing.caption == L"Multiple Tessarc installations", "caption");
    check(choosing.label == utf16(Tsfind::promptFor("DE")), "label in UTF-16");
    check(choosing.entries == std::vector<std::wstring>{L"C:\\One", L"C:\\Two", L"C:\\One"},
          "entries in order, duplicates kept");
    check(chosen.clicks == std::vector<std::size_t>{1}, "a click on the second entry");
    check(chosen.oks == 3, "the window stays until Ok is answered with true");
    check(FindWindowW(L"TsfindChooser", nullptr) == nullptr, "the window is gone");

    Script closing;
    closing.pickSecondAndOk = false;
    RecordingEvents closed;
    runScript(platform, closing, closed, window);
    check(closing.found, "the chooser window appears again");
    check(closed.clicks.empty() && closed.oks == 0, "closing reports no click");

    std::printf(
        failures == 0 ? "chooser window: all checks passed\n" : "chooser window: %d failed\n",
        failures);
    return failures == 0 ? 0 : 1;
}
