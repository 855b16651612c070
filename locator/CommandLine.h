#ifndef FACETRON_LOCATOR_COMMANDLINE_H
#define FACETRON_LOCATOR_COMMANDLINE_H

#include <string>

namespace Tsfind {

// A value looked up on the command line.
struct KeyValue {
    bool found = false;
    std::string value;
};

// Finds the first occurrence of `key` (ASCII letters compared without regard to case) and
// takes the value that stands between the character after the key, normally the opening
// double quote, and the next double quote. When no closing quote follows, the value runs to
// the end of the command line.
KeyValue findKeyValue(const std::string& commandLine, const std::string& key);

// The part of a full Windows command line after the program name, without the blanks that
// separate the two: the program name ends at its closing quote when it starts with one, else
// at the first blank or tab.
std::string argumentsOf(const std::string& fullCommandLine);

}  // namespace Tsfind

#endif
