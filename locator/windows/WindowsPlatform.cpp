/*
 * Carries out the Platform calls with Win32: ANSI registry calls below HKEY_LOCAL_MACHINE, file
 * checks and writes, message boxes, a splash window, and a chooser window that runs its own
 * message loop. The constructor registers the two window classes that showSplash and runChooser
 * create. chooserProcedure reaches the chooser's ChooserState through the pointer passed at
 * creation, and reports list selections and OK clicks to ChooserEvents. While the chooser is up,
 * owner_ makes message boxes belong to it. A RegistryKey carries the opened HKEY as an integer
 * handle.
 */
#include "locator/windows/WindowsPlatform.h"

#include <vector>

#include "locator/Texts.h"

namespace Tsfind {

namespace {

// These names must match between registerClass in the constructor and the CreateWindowExW calls,
// or creating the window fails.
const wchar_t* const kSplashClass = L"TsfindSplash";
const wchar_t* const kChooserClass = L"TsfindChooser";

// kOkId is IDOK so that Enter, which IsDialogMessageW turns into an IDOK command for the default
// button, reaches the same branch as a click.
enum ControlId { kLabelId = 101, kListId = 102, kOkId = IDOK };

// Uses two passes: the first asks for the length in wide characters, the second converts into a
// buffer of exactly that size. Empty input, or a failed conversion, gives an empty string.
std::wstring wide(const std::string& text, UINT codePage) {
    if (text.empty()) {
        return std::wstring();
    }
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        return std::wstring();
    }
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &result[0],
                        length);
    return result;
}

// The handle holds the HKEY that openKey stored as an integer.
HKEY keyHandle(RegistryKey key) {
    return reinterpret_cast<HKEY>(key.handle);
}

// What the chooser's window procedure needs while the window is up.
struct ChooserState {
    ChooserEvents* events = nullptr;
    HWND list = nullptr;
    bool gone = false;
};

LRESULT CALLBACK chooserProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lpCreateParams is the &state passed as the last CreateWindowExW argument. It is stored in
    // GWLP_USERDATA so later messages can find it. Messages sent before WM_NCCREATE see no state,
    // hence the null checks below.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<ChooserState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_COMMAND:
            if (state == nullptr) {
                break;
            }
            // The list sends LBN_SELCHANGE only because it has LBS_NOTIFY. Entries were added in
            // order without sorting, so the index matches the position in window.entries.
            if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_SELCHANGE) {
                const LRESULT selected = SendMessageW(state->list, LB_GETCURSEL, 0, 0);
                if (selected != LB_ERR) {
                    state->events->entryClicked(static_cast<std::size_t>(selected));
                }
                return 0;
            }
            if (LOWORD(wParam) == kOkId && HIWORD(wParam) == BN_CLICKED) {
                // Only a true answer closes the window; otherwise the chooser stays up for another
                // choice.
                if (state->events->okClicked()) {
                    DestroyWindow(window);
                }
                return 0;
            }
            break;
        // The close box destroys the window without calling okClicked, so the loop ends with no
        // choice reported.
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // gone ends the message loop in runChooser.
            if (state != nullptr) {
                state->gone = true;
            }
            // A message sent from another thread is handled inside GetMessage, which then goes
            // on waiting; a posted message of no meaning lets the loop see that we are done.
            PostMessageW(nullptr, WM_NULL, 0, 0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A failed registration is not reported here; the later CreateWindowExW then fails, and the
// callers return early. COLOR_BTNFACE + 1 is the Win32 way of naming a system colour as a class
// brush.
void registerClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

// The id travels in the HMENU argument, as Win32 expects for child windows. The font is set
// without redrawing, since the parent is not shown yet.
HWND addControl(HWND parent, HINSTANCE instance, const wchar_t* controlClass,
                const std::wstring& text, DWORD style, int x, int y, int width, int height, int id,
                HFONT font) {
    HWND control = CreateWindowExW(
        0, controlClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (control != nullptr && font != nullptr) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return control;
}

// Lets a freshly shown window paint before the program goes on with its work.
void pumpPendingMessages() {
    MSG message;
    // Handles only what is already queued and returns without waiting, unlike GetMessageW.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The outer size of a window whose client area has the given size, centred on the screen.
RECT centredFrame(int clientWidth, int clientHeight, DWORD style) {
    RECT frame = {0, 0, clientWidth, clientHeight};
    // AdjustWindowRect adds the border and caption that the style brings. If the frame comes to
    // 362 by 182 on a 1920 by 1080 screen, the window starts at 779, 449.
    AdjustWindowRect(&frame, style, FALSE);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{x, y, x + width, y + height};
}

}  // namespace

WindowsPlatform::WindowsPlatform(HINSTANCE instance) : instance_(instance) {
    // The stock font is shared and is not deleted. titleFont_ is the only font created here, and
    // the destructor deletes it. Height -32 asks for a character height of 32 pixels.
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    titleFont_ =
        CreateFontW(-32, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    registerClass(instance_, kSplashClass, DefWindowProcW);
    registerClass(instance_, kChooserClass, chooserProcedure);
}

WindowsPlatform::~WindowsPlatform() {
    if (splash_ != nullptr) {
        DestroyWindow(splash_);
    }
    if (titleFont_ != nullptr) {
        DeleteObject(titleFont_);
    }
}

// The path is taken below HKEY_LOCAL_MACHINE; on failure *key is left untouched.
bool WindowsPlatform::openKey(const std::string& path, RegistryKey* key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, kRegistryAccessMask, &opened) !=
        ERROR_SUCCESS) {
        return false;
    }
    key->handle = reinterpret_cast<std::uintptr_t>(opened);
    return true;
}

long WindowsPlatform::enumerateSubkey(RegistryKey key, std::uint32_t index, std::string* name) {
    char buffer[kSubkeyNameBufferSize];
    // length goes in as the buffer size and comes back as the number of characters copied, without
    // the terminating zero. A name too long for the buffer makes the call return ERROR_MORE_DATA
    // and leaves *name unchanged.
    DWORD length = static_cast<DWORD>(sizeof buffer);
    const LONG answer =
        RegEnumKeyExA(keyHandle(key), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    if (answer == ERROR_SUCCESS) {
        name->assign(buffer, length);
    }
    // The raw status is returned so that the caller can tell ERROR_NO_MORE_ITEMS apart from other
    // failures.
    return answer;
}

bool WindowsPlatform::readString(RegistryKey key, const std::string& valueName,
                                 std::string* value) {
    // The value may grow between asking for its size and reading it: ask again a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        // The first call fetches only the type and byte size; a value that is not REG_SZ or
        // REG_EXPAND_SZ fails at once.
        if (RegQueryValueExA(keyHandle(key), valueName.c_str(), nullptr, &type, nullptr, &size) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return false;
        }
        // One spare zero byte past the reported size keeps the buffer terminated even when the
        // stored text lacks its zero.
        std::vector<char> data(static_cast<std::size_t>(size) + 1, '\0');
        DWORD read = size;
        const LONG answer = RegQueryValueExA(keyHandle(key), valueName.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(data.data()), &read);
        // Example: the value grows from 10 to 14 bytes between the two calls, so reading into 10
        // bytes gives ERROR_MORE_DATA and the size is asked again; after four such rounds the read
        // gives up with false.
        if (answer == ERROR_MORE_DATA) {
            continue;
        }
        if (answer != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return false;
        }
        // The stored text need not end in a zero, and may hold one early.
        const std::string stored(data.data(), read);
        // Assigning through c_str stops at the first zero, so a stored "ab", zero, "cd" gives
        // "ab".
        value->assign(stored.c_str());
        return true;
    }
    return false;
}

void WindowsPlatform::closeKey(RegistryKey key) {
    RegCloseKey(keyHandle(key));
}

bool WindowsPlatform::fileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A directory counts as no file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void WindowsPlatform::messageBox(const std::string& text, const std::string& title) {
    // owner_ is null unless the chooser is running, and then the box has no owner window.
    MessageBoxA(owner_, text.c_str(), title.c_str(), MB_OK);
}

bool WindowsPlatform::writeFile(const std::string& path, const std::string& contents) {
    // CREATE_ALWAYS creates the file or empties an existing one; share mode 0 keeps others out
    // while it is written.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool written = true;
    std::size_t done = 0;
    while (written && done < contents.size()) {
        DWORD count = 0;
        // The loop goes on after partial writes. A write of zero bytes counts as a failure, so it
        // cannot loop forever.
        written = WriteFile(file, contents.data() + done,
                            static_cast<DWORD>(contents.size() - done), &count, nullptr) != 0 &&
                  count > 0;
        done += count;
    }
    // The handle is closed even after a failed write, and the result is false if either the writes
    // or the close failed.
    return CloseHandle(file) != 0 && written;
}

void WindowsPlatform::showSplash() {
    // The splash is created once; a second call keeps the window that exists.
    if (splash_ != nullptr) {
        return;
    }
    const DWORD style = WS_POPUP | WS_BORDER;
    const RECT frame = centredFrame(360, 180, style);
    splash_ = CreateWindowExW(WS_EX_TOOLWINDOW, kSplashClass, wide(kSplashProduct, CP_UTF8).c_str(),
                              style, frame.left, frame.top, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, instance_, nullptr);
    // Without a window the splash is silently skipped, and the rest of the program works without
    // it.
    if (splash_ == nullptr) {
        return;
    }
    // The group box fills the 360 by 180 client area less margins of 8 and 4 pixels.
    addControl(splash_, instance_, L"BUTTON", L"", BS_GROUPBOX, 8, 4, 344, 168, 0, font_);
    HWND picture =
        addControl(splash_, instance_, L"STATIC", L"", SS_ICON, 24, 28, 32, 32, 0, nullptr);
    SendMessageW(
        picture, STM_SETICON,
        reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION))),
        0);
    addControl(splash_, instance_, L"STATIC", wide(kSplashProduct, CP_UTF8), SS_LEFT, 80, 20, 250,
               40, 0, titleFont_);
    addControl(splash_, instance_, L"STATIC", wide(kSplashVersion, CP_UTF8), SS_LEFT, 80, 64, 250,
               18, 0, font_);
    addControl(splash_, instance_, L"STATIC", L"for Tessarc 2000", SS_LEFT, 80, 84, 250, 18, 0,
               font_);
    addControl(splash_, instance_, L"STATIC", L"Looking for Tessarc installations...", SS_LEFT, 24,
               136, 320, 18, 0, font_);
    ShowWindow(splash_, SW_SHOW);
    UpdateWindow(splash_);
    // The search that follows runs no message loop, so the queued paint messages are handled here
    // or the window would stay blank.
    pumpPendingMessages();
}

void WindowsPlatform::runChooser(const ChooserWindow& window, ChooserEvents& events) {
    // state lives on this stack frame, and the window reaches it through its create parameter. It
    // stays valid because the window is destroyed before this function returns, either in the
    // procedure or below.
    ChooserState state;
    state.events = &events;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    const RECT frame = centredFrame(420, 250, style);
    HWND chooser =
        CreateWindowExW(WS_EX_DLGMODALFRAME, kChooserClass, wide(window.caption, CP_UTF8).c_str(),
                        style, frame.left, frame.top, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance_, &state);
    if (chooser == nullptr) {
        return;
    }
    addControl(chooser, instance_, L"STATIC", wide(window.label, CP_UTF8), SS_LEFT, 10, 10, 400, 32,
               kLabelId, font_);
    state.list = addControl(chooser, instance_, L"LISTBOX", L"",
                            WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                            10, 46, 400, 156, kListId, font_);
    for (const std::string& entry : window.entries) {
        // Entries are converted from the ANSI code page, while the caption, label and button text
        // are taken as UTF-8.
        SendMessageW(state.list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wide(entry, CP_ACP).c_str()));
    }
    addControl(chooser, instance_, L"BUTTON", wide(kOkCaption, CP_UTF8),
               BS_DEFPUSHBUTTON | WS_TABSTOP, 320, 212, 90, 28, kOkId, font_);

    ShowWindow(chooser, SW_SHOW);
    UpdateWindow(chooser);
    // The splash is hidden only after the chooser is visible, so there is no moment without a
    // window.
    if (splash_ != nullptr) {
        ShowWindow(splash_, SW_HIDE);
    }
    // owner_ makes message boxes shown from ChooserEvents modal to the chooser.
    owner_ = chooser;
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and either ends the loop. IsDialogMessageW
    // supplies Tab and Enter handling between the controls.
    while (!state.gone && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(chooser, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    owner_ = nullptr;
    // If the loop ended through WM_QUIT or an error, the window still exists and is destroyed
    // here, while state is still alive for its WM_DESTROY.
    if (!state.gone) {
        DestroyWindow(chooser);
    }
}

}  // namespace Tsfind
