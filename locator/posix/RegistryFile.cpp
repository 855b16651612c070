/*
 * Turns the text of a registry export into an in-memory tree below HKEY_LOCAL_MACHINE and answers
 * lookups on it. parse first undoes a UTF-16 or UTF-8 byte-order mark and checks the header line.
 * It then reads the remaining lines in order: a section line creates or removes a key and makes it
 * the current one, and each value line after it stores, replaces or deletes a value of that key.
 * Once all lines are read, order fills every key's enumeration list from its sorted subkey map.
 * Lookups upper-case the asked name and compare it with the upper-cased map keys, so they ignore
 * ASCII case.
 */
#include "locator/posix/RegistryFile.h"

#include <cstdint>

namespace Tsfind {

namespace {

const char* const kMachineHive = "HKEY_LOCAL_MACHINE";

// Only ASCII letters change; every other byte, including those of UTF-8 sequences, stays as it is,
// so names that differ only in the case of a non-ASCII letter remain different.
std::string upper(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

// The carriage return counts as blank so that lines of a file with CRLF endings trim to the same
// text as lines ending in LF.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == upper(prefix);
}

// Writes one code point as one to four UTF-8 bytes; for example U+00E9 is below 0x800 and becomes
// 0xC3 0xA9. Codes reaching here come from UTF-16, so they are at most U+10FFFF.
void appendUtf8(std::string* out, std::uint32_t code) {
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 little-endian bytes from `start` on as UTF-8; an odd last byte is dropped and unpaired
// surrogates become U+FFFD.
std::string utf16ToUtf8(const std::string& bytes, std::size_t start) {
    std::string out;
    const auto unit = [&bytes](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    std::size_t i = start;
    while (i + 1 < bytes.size()) {
        std::uint32_t code = unit(i);
        i += 2;
        // A high surrogate takes the following low one along: D83D followed by DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = U+1F600. Without a following low surrogate, only the high one
        // is replaced and the next unit is read on its own.
        if (code >= 0xD800 && code < 0xDC00) {
            if (i + 1 < bytes.size() && unit(i) >= 0xDC00 && unit(i) < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (unit(i) - 0xDC00);
                i += 2;
            } else {
                code = 0xFFFD;
            }
        } else if (code >= 0xDC00 && code < 0xE000) {
            code = 0xFFFD;
        }
        appendUtf8(&out, code);
    }
    return out;
}

// Splits on '\n' only and leaves '\r' for trim to remove. Because the loop runs while start <=
// size, "a\n" gives "a" and "", and an empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// "A\B" gives "A" and "B", and a trailing backslash adds an empty last name. An empty path gives
// no names at all, which find treats as HKEY_LOCAL_MACHINE itself.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> names;
    if (path.empty()) {
        return names;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('\\', start);
        names.push_back(path.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return names;
        }
        start = end + 1;
    }
}

// Reads a double-quoted text starting at `*pos`, where `\` takes the next character as it
// stands; leaves `*pos` after the closing quote. False when there is no closing quote.
bool readQuoted(const std::string& line, std::size_t* pos, std::string* text) {
    if (*pos >= line.size() || line[*pos] != '"') {
        return false;
    }
    text->clear();
    for (std::size_t i = *pos + 1; i < line.size(); ++i) {
        // A backslash that is the last character has nothing to escape and is kept as written; the
        // quoted text "a\"b" yields a"b.
        if (line[i] == '\\' && i + 1 < line.size()) {
            *text += line[++i];
        } else if (line[i] == '"') {
            *pos = i + 1;
            return true;
        } else {
            *text += line[i];
        }
    }
    return false;
}

// The result -1 marks any character that is not a hexadecimal digit, and readHexBytes then refuses
// the whole list.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Comma-separated hex bytes of one or two digits; false when anything else turns up.
bool readHexBytes(const std::string& list, std::string* bytes) {
    bytes->clear();
    const std::string text = trim(list);
    if (text.empty()) {
        return true;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            trim(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (item.empty() && comma == std::string::npos && start > 0) {
            return true;  // a comma before the end, as a cut-off continuation leaves it
        }
        // An empty item between commas, as in "01,,02", or an item longer than two digits fails
        // the whole list; a single digit such as "4" reads as 0x04.
        if (item.empty() || item.size() > 2) {
            return false;
        }
        int byte = 0;
        for (char c : item) {
            const int digit = hexDigit(c);
            if (digit < 0) {
                return false;
            }
            byte = byte * 16 + digit;
        }
        *bytes += static_cast<char>(byte);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

// A string stored as hex bytes, up to its terminating zero.
std::string hexString(const std::string& bytes, bool wide) {
    // In a version 5.00 file the bytes are UTF-16, so "41,00,42,00,00,00" gives "AB". In a
    // REGEDIT4 file they are single-byte text taken unchanged.
    std::string text = wide ? utf16ToUtf8(bytes, 0) : bytes;
    const std::size_t zero = text.find('\0');
    return zero == std::string::npos ? text : text.substr(0, zero);
}

}  // namespace

// ordered_ is filled only by order, so the index counts in the upper-case name order of the subkey
// map.
const RegistryFile::Key* RegistryFile::Key::subkey(std::size_t index) const {
    return index < ordered_.size() ? ordered_[index] : nullptr;
}

const RegistryFile::Key* RegistryFile::Key::findSubkey(const std::string& name) const {
    const auto found = subkeys_.find(upper(name));
    return found == subkeys_.end() ? nullptr : found->second.get();
}

const RegistryFile::Value* RegistryFile::Key::findValue(const std::string& name) const {
    const auto found = values_.find(upper(name));
    return found == values_.end() ? nullptr : &found->second;
}

const RegistryFile::Key* RegistryFile::find(const std::string& path) const {
    // An unreadable file answers every path with nullptr, the empty one included.
    if (!readable_) {
        return nullptr;
    }
    const Key* key = &machine_;
    for (const std::string& name : splitPath(path)) {
        // An empty name, as left by a doubled or trailing backslash, ends the search with nullptr
        // instead of staying on the current key.
        key = name.empty() ? nullptr : key->findSubkey(name);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

// Fills ordered_ depth first from each subkey map, which iterates in ascending upper-case name
// order. It must run after the last line has been parsed, because removals and additions change
// the maps. The stored pointers point into the unique_ptrs that subkeys_ owns.
void RegistryFile::order(Key& key) {
    key.ordered_.clear();
    for (auto& entry : key.subkeys_) {
        key.ordered_.push_back(entry.second.get());
        order(*entry.second);
    }
}

RegistryFile RegistryFile::parse(const std::string& contents) {
    RegistryFile file;
    std::string text;
    // Text starting with FF FE is converted from its third byte on as UTF-16, and a UTF-8 mark is
    // cut off. Anything else is used as it stands, as UTF-8 or ANSI bytes.
    if (contents.size() >= 2 && contents[0] == '\xFF' && contents[1] == '\xFE') {
        text = utf16ToUtf8(contents, 2);
    } else if (contents.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = contents.substr(3);
    } else {
        text = contents;
    }
    const std::vector<std::string> lines = splitLines(text);

    std::size_t i = 0;
    // Blank lines before the header are skipped; an empty file, or one of blank lines only, stays
    // unreadable.
    while (i < lines.size() && trim(lines[i]).empty()) {
        ++i;
    }
    if (i == lines.size()) {
        return file;
    }
    const std::string header = trim(lines[i]);
    bool wide = false;
    // The version 5.00 header makes hex(1) and hex(2) data UTF-16, while REGEDIT4 keeps it as
    // single bytes; the choice follows the header, not the encoding the file itself was read in.
    if (header == "Windows Registry Editor Version 5.00") {
        wide = true;
    } else if (header != "REGEDIT4") {
        return file;
    }
    file.readable_ = true;

    Key* current = nullptr;
    for (++i; i < lines.size(); ++i) {
        const std::string line = trim(lines[i]);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            // Each section line first clears current, so values after a malformed or skipped
            // section are dropped rather than added to the previous key.
            current = nullptr;
            // rfind takes the last ']' so that a key name holding ']' stays whole.
            const std::size_t close = line.rfind(']');
            if (close == std::string::npos) {
                continue;
            }
            std::string path = line.substr(1, close - 1);
            // A leading '-', as in "[-HKEY_LOCAL_MACHINE\A\B]", removes B with its whole subtree
            // from A, because erasing the map entry frees its unique_ptr.
            const bool remove = !path.empty() && path[0] == '-';
            if (remove) {
                path.erase(0, 1);
            }
            std::vector<std::string> names = splitPath(path);
            // Sections of other hives are ignored, and their values with them, because current
            // stays null.
            if (names.empty() || upper(names.front()) != kMachineHive) {
                continue;
            }
            names.erase(names.begin());
            Key* key = &file.machine_;
            // Walks, or creates, one level per name; an empty name cancels the section. A key
            // created here keeps its name as written, while its map key is the upper-case form.
            for (std::size_t n = 0; key != nullptr && n < names.size(); ++n) {
                const std::string& name = names[n];
                if (name.empty()) {
                    key = nullptr;
                    break;
                }
                auto found = key->subkeys_.find(upper(name));
                // Removal acts only on the last name. A key missing on the way means there is
                // nothing to remove, and no keys are created for it.
                if (remove && n + 1 == names.size()) {
                    if (found != key->subkeys_.end()) {
                        key->subkeys_.erase(found);
                    }
                    key = nullptr;
                } else if (found != key->subkeys_.end()) {
                    key = found->second.get();
                } else if (remove) {
                    key = nullptr;
                } else {
                    auto created = std::make_unique<Key>();
                    created->name_ = name;
                    key =
                        key->subkeys_.emplace(upper(name), std::move(created)).first->second.get();
                }
            }
            // A removal section never becomes current, so the value lines after it are ignored.
            current = remove ? nullptr : key;
            continue;
        }
        if (current == nullptr) {
            continue;
        }

        std::string name;
        std::size_t pos = 0;
        // "@" stands for the key's default value, which is stored under the empty name.
        if (line[0] == '@') {
            pos = 1;
        } else if (!readQuoted(line, &pos, &name)) {
            continue;
        }
        while (pos < line.size() && isSpace(line[pos])) {
            ++pos;
        }
        if (pos >= line.size() || line[pos] != '=') {
            continue;
        }
        std::string data = trim(line.substr(pos + 1));
        // A hex value may go on over lines ending in '\'. Each trailing backslash is dropped and
        // the next trimmed line appended, so "hex:01,\" followed by "  02" reads as "hex:01,02".
        if (startsWithNoCase(data, "hex")) {
            // A final line that promises a continuation simply ends the value.
            while (!data.empty() && data.back() == '\\') {
                data.pop_back();
                if (i + 1 == lines.size()) {
                    break;
                }
                data += trim(lines[++i]);
            }
        }

        Value value;
        std::string bytes;
        // "-" deletes the value of that name if it is present.
        if (data == "-") {
            current->values_.erase(upper(name));
            continue;
        }
        if (!data.empty() && data[0] == '"') {
            std::size_t end = 0;
            if (!readQuoted(data, &end, &value.data)) {
                continue;
            }
            const std::string rest = trim(data.substr(end));
            // Only a ';' comment may follow the closing quote; any other text drops the line.
            if (!rest.empty() && rest[0] != ';') {
                continue;
            }
            value.type = ValueType::eString;
        } else if (startsWithNoCase(data, "hex(2):") || startsWithNoCase(data, "hex(1):")) {
            if (!readHexBytes(data.substr(7), &bytes)) {
                continue;
            }
            // The fifth character of "hex(2):" is '2', which marks an expandable string; hex(1) is
            // a plain string.
            value.type = data[4] == '2' ? ValueType::eExpandString : ValueType::eString;
            value.data = hexString(bytes, wide);
        } else if (startsWithNoCase(data, "hex") || startsWithNoCase(data, "dword:")) {
            // Other hex forms and dword values are kept only as names of type eOther with no data,
            // and their bytes are not checked.
            value.type = ValueType::eOther;
        } else {
            continue;
        }
        // A later line for the same name replaces the earlier value.
        current->values_[upper(name)] = std::move(value);
    }
    file.order(file.machine_);
    return file;
}

}  // namespace Tsfind
