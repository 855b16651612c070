/*
 * Runs one pass of the locator. It reads the settings, then looks up the installations. With
 * several installations it hands control to the platform's chooser, whose callbacks share
 * hostFolder_ and finished_ with run. Otherwise it checks the single installation itself.
 * writeConfiguration is the only place that sets finished_, and the outcome of run follows
 * writeSucceeded_.
 */
#include "locator/Locator.h"

#include "locator/ConfigurationFile.h"
#include "locator/Installations.h"
#include "locator/Texts.h"

namespace Tsfind {

Outcome Locator::run(const std::string& commandLine) {
    if (commandLine.empty()) {
        return Outcome::eEmptyCommandLine;
    }
    finished_ = false;
    writeSucceeded_ = false;
    platform_.showSplash();
    std::vector<std::string> missingKeys;
    settings_ = readSettings(commandLine, &missingKeys);
    // One identical message box is shown per missing key.
    for (std::size_t i = 0; i < missingKeys.size(); ++i) {
        platform_.messageBox(kTooFewArguments, kProgramTitle);
    }

    hostFolder_.clear();
    installations_ = findInstallations(platform_);
    // Finding no installation does not stop the run. It goes on to the single-installation branch,
    // which writes the file with an empty host folder.
    if (installations_.empty()) {
        platform_.messageBox(kNotFound, kProgramTitle);
    }

    if (installations_.size() > 1) {
        ChooserWindow window;
        window.caption = kChooserCaption;
        window.label = settings_.prompt;
        window.entries = installations_;
        platform_.runChooser(window, *this);
        // finished_ is set only by writeConfiguration, so closing the chooser without a successful
        // Ok writes nothing.
        if (!finished_) {
            return Outcome::eClosedWithoutChoice;
        }
    } else {
        // With no installation there is nothing to check: the check fails as it would for a
        // damaged one, whatever happens to lie in the root folder.
        if (!installations_.empty()) {
            hostFolder_ = withFinalBackslash(installations_.front());
        }
        if (installations_.empty() || !hostProgramExists()) {
            platform_.messageBox(kOnlyInstallationDamaged, kLocationTitle);
            hostFolder_.clear();
        }
        writeConfiguration();
    }
    return writeSucceeded_ ? Outcome::eWritten : Outcome::eWriteFailed;
}

void Locator::entryClicked(std::size_t index) {
    if (index < installations_.size()) {
        // The raw registry text is stored; the final backslash is added when Ok is clicked.
        hostFolder_ = installations_[index];
    }
}

bool Locator::okClicked() {
    // Once the file is written, further Ok clicks answer true. An Ok with no entry chosen answers
    // false and the window stays open.
    if (finished_ || hostFolder_.empty()) {
        return finished_;
    }
    hostFolder_ = withFinalBackslash(hostFolder_);
    if (!hostProgramExists()) {
        platform_.messageBox(kChosenInstallationDamaged, kLocationTitle);
        // Answering false keeps the chooser open, and the rejected folder stays chosen until
        // another entry is clicked.
        return false;
    }
    writeConfiguration();
    return true;
}

bool Locator::hostProgramExists() const {
    return platform_.fileExists(hostFolder_ + kHostProgramName);
}

void Locator::writeConfiguration() {
    writeSucceeded_ = platform_.writeFile(configurationPath(settings_),
                                          configurationText(settings_, hostFolder_));
    finished_ = true;
}

}  // namespace Tsfind
