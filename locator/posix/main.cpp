// tsfind for Linux: the same locator as on Windows, with the registry read from the export
// file named by TSFIND_REGISTRY and Windows drives mapped into the folder named by
// TSFIND_DRIVES.

#include <cstdlib>
#include <iostream>
#include <string>

#include "locator/Locator.h"
#include "locator/posix/PosixPlatform.h"

int main(int argc, char** argv) {
    // Joined by single blanks, the arguments read as the Windows command line would.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    Tsfind::PosixPlatform platform(std::getenv("TSFIND_REGISTRY"), std::getenv("TSFIND_DRIVES"),
                                   std::cin, std::cout, std::cerr);
    switch (Tsfind::Locator(platform).run(commandLine)) {
        case Tsfind::Outcome::eEmptyCommandLine:
        case Tsfind::Outcome::eWritten:
            return EXIT_SUCCESS;
        case Tsfind::Outcome::eWriteFailed:
            return 1;
        case Tsfind::Outcome::eClosedWithoutChoice:
            return 2;
    }
    return EXIT_FAILURE;
}
