#ifndef FACETRON_LOCATOR_CONFIGURATIONFILE_H
#define FACETRON_LOCATOR_CONFIGURATIONFILE_H

#include <string>

#include "locator/Settings.h"

namespace Tsfind {

// Where the configuration file goes: the Mvx folder in its slash form + "mvxv6.cfg".
std::string configurationPath(const Settings& settings);

// The five lines of the configuration file, each ended by CR LF. `hostFolder` is the chosen
// installation's folder ending in `\`, or empty when there is none.
std::string configurationText(const Settings& settings, const std::string& hostFolder);

}  // namespace Tsfind

#endif
