// tsfind for Windows.

#include <windows.h>

#include "locator/CommandLine.h"
#include "locator/Locator.h"
#include "locator/windows/WindowsPlatform.h"

// Runs the locator on the Windows platform with the process command line passed through
// argumentsOf, and turns its outcome into the exit code: 0, 1 after a failed write, 2 without a
// choice.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Tsfind::WindowsPlatform platform(instance);
    switch (Tsfind::Locator(platform).run(Tsfind::argumentsOf(GetCommandLineA()))) {
        case Tsfind::Outcome::eEmptyCommandLine:
        case Tsfind::Outcome::eWritten:
            return 0;
        case Tsfind::Outcome::eWriteFailed:
            return 1;
        case Tsfind::Outcome::eClosedWithoutChoice:
            return 2;
    }
    return 1;
}
