#ifndef FACETRON_LOCATOR_LOCATOR_H
#define FACETRON_LOCATOR_LOCATOR_H

#include <cstddef>
#include <string>
#include <vector>

#include "locator/Platform.h"
#include "locator/Settings.h"

namespace Tsfind {

// How a run of tsfind ended.
enum class Outcome {
    eEmptyCommandLine,     // nothing to do: no window, no file
    eWritten,              // the configuration file was written
    eWriteFailed,          // the configuration file could not be written
    eClosedWithoutChoice,  // the chooser was closed before a valid choice; nothing written
};

// The whole program: reads the command line, looks up the installations, lets the user choose
// one when there are several, checks it and writes the configuration file.
class Locator : private ChooserEvents {
public:
    explicit Locator(Platform& platform) : platform_(platform) {}

    // `commandLine` is what follows the program name.
    Outcome run(const std::string& commandLine);

private:
    void entryClicked(std::size_t index) override;
    bool okClicked() override;

    bool hostProgramExists() const;
    void writeConfiguration();

    Platform& platform_;
    Settings settings_;
    std::vector<std::string> installations_;
    std::string hostFolder_;
    bool finished_ = false;
    bool writeSucceeded_ = false;
};

}  // namespace Tsfind

#endif
