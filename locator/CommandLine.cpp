/*
 * Parses Windows-style command lines. A case-insensitive search finds a `KEY=` marker, and the
 * value is taken from between the quotes that follow it. argumentsOf strips the leading program
 * name, whether quoted or bare. Case folding covers ASCII letters only; every other byte is
 * compared exactly.
 */
#include "locator/CommandLine.h"

#include <cstddef>

namespace Tsfind {

namespace {

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Tries every start position in turn. An empty key, or one longer than the text, answers npos, so
// an empty key is never found. Example: "lang=" in `x LANG="NL"` is found at 2.
std::size_t findWithoutCase(const std::string& text, const std::string& key) {
    if (key.empty() || key.size() > text.size()) {
        return std::string::npos;
    }
    for (std::size_t start = 0; start + key.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < key.size() && asciiUpper(text[start + i]) == asciiUpper(key[i])) {
            ++i;
        }
        if (i == key.size()) {
            return start;
        }
    }
    return std::string::npos;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

KeyValue findKeyValue(const std::string& commandLine, const std::string& key) {
    KeyValue result;
    const std::size_t position = findWithoutCase(commandLine, key);
    if (position == std::string::npos) {
        return result;
    }
    result.found = true;
    // The character right after the key is skipped whatever it is: it is meant to be the
    // opening quote.
    const std::size_t start = position + key.size() + 1;
    // When the key ends the line, or only one character follows it, `found` is true but the value
    // stays empty.
    if (start >= commandLine.size()) {
        return result;
    }
    const std::size_t end = commandLine.find('"', start);
    // Example: `LANG="NL"` with key "LANG=": start is 6, the closing quote is at 8, and the value
    // is "NL".
    result.value =
        commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return result;
}

std::string argumentsOf(const std::string& fullCommandLine) {
    std::size_t i = 0;
    if (!fullCommandLine.empty() && fullCommandLine[0] == '"') {
        const std::size_t closing = fullCommandLine.find('"', 1);
        // An unclosed opening quote makes the whole line the program name, so the arguments come
        // back empty.
        i = closing == std::string::npos ? fullCommandLine.size() : closing + 1;
    }
    // Characters right after the closing quote still belong to the program name, so `"a b"c d`
    // yields `d`.
    while (i < fullCommandLine.size() && !isBlank(fullCommandLine[i])) {
        ++i;
    }
    while (i < fullCommandLine.size() && isBlank(fullCommandLine[i])) {
        ++i;
    }
    return fullCommandLine.substr(i);
}

}  // namespace Tsfind
