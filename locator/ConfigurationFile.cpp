/*
 * Builds the configuration file's path and text from the settings. The text is five key=value
 * lines in fixed order, each ended by CR LF on every platform. configurationPath appends the file
 * name directly because mvxFolder always ends in `/`.
 */
#include "locator/ConfigurationFile.h"

#include "locator/Texts.h"

namespace Tsfind {

std::string configurationPath(const Settings& settings) {
    return settings.mvxFolder + kConfigurationFileName;
}

std::string configurationText(const Settings& settings, const std::string& hostFolder) {
    const char* const kLineEnd = "\r\n";
    std::string text;
    text += "mvxdir=" + settings.mvxFolder + kLineEnd;
    text += "teskdir=" + hostFolder + kLineEnd;
    text += "mvxlib=" + settings.libraryFolder + kLineEnd;
    text += "name=" + settings.name + kLineEnd;
    text += "language=" + settings.language + kLineEnd;
    return text;
}

}  // namespace Tsfind
