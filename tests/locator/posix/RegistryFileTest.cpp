/*
 * Checks RegistryFile::parse against exported registry text: the two accepted headers, UTF-16 and
 * UTF-8 input, case-insensitive lookup, sorted subkey enumeration, the string value forms,
 * deletions, and malformed or odd bytes. Each case builds its text inline, parses it, and reaches
 * values through find for the key path and findValue for the name. The HKEY_LOCAL_MACHINE prefix
 * is not part of the lookup path. Lookups report absence with null pointers, so each case asserts
 * non-null before it reads data or type.
 */
#include "locator/posix/RegistryFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tsfind {
namespace {

using ValueType = RegistryFile::ValueType;

// Two-step lookup that yields null when either the key path or the value name is absent, so
// callers need only one null check.
const RegistryFile::Value* valueAt(const RegistryFile& file, const std::string& path,
                                   const std::string& name) {
    const RegistryFile::Key* key = file.find(path);
    return key == nullptr ? nullptr : key->findValue(name);
}

std::vector<std::string> subkeyNames(const RegistryFile::Key& key) {
    std::vector<std::string> names;
    // subkey(i) returning null is the only end signal used, so indexes run from zero in the key's
    // enumeration order.
    for (std::size_t i = 0; key.subkey(i) != nullptr; ++i) {
        names.push_back(key.subkey(i)->name());
    }
    return names;
}

// UTF-16 little-endian bytes of an ASCII text, with a byte-order mark when asked.
std::string utf16(const std::string& text, bool mark) {
    std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
    // Appending a zero after each byte supplies the high byte of the unit, so 'A' becomes the
    // bytes 41 00.
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST(RegistryFileTest, ReadsBothHeaders) {
    // Both header lines must be accepted with the same body following, with CRLF line ends and a
    // blank line before the section.
    for (const char* header : {"REGEDIT4", "Windows Registry Editor Version 5.00"}) {
        const RegistryFile file =
            RegistryFile::parse(std::string(header) +
                                "\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Korvane]"
                                "\r\n\"TeskLocation\"=\"D:\\\\Host\"\r\n");
        EXPECT_TRUE(file.readable()) << header;
        // The doubled backslash inside the quoted data reads as one, giving D:\Host.
        const RegistryFile::Value* value = valueAt(file, R"(Software\Korvane)", "TeskLocation");
        ASSERT_NE(value, nullptr) << header;
        EXPECT_EQ(value->type, ValueType::eString);
        EXPECT_EQ(value->data, R"(D:\Host)");
    }
}

TEST(RegistryFileTest, WithoutHeaderNothingOpens) {
    // Empty text, blank lines, a section with no header, an unknown header word and binary bytes
    // must all leave the file unreadable. The binary entry is split into two literals because a
    // hex escape runs on through following hex digits, so \x7F written directly before E and F
    // would become one escape.
    const char* const contents[] = {
        "",
        "\n\n",
        "[HKEY_LOCAL_MACHINE\\Software]\n",
        "REGEDIT5\n[HKEY_LOCAL_MACHINE\\Software]\n",
        "\x7F"
        "ELF\x02\x01\x01",
    };
    for (const char* text : contents) {
        const RegistryFile file = RegistryFile::parse(text);
        EXPECT_FALSE(file.readable());
        // Even the empty path finds nothing, so an unreadable file has no root key either.
        EXPECT_EQ(file.find("Software"), nullptr);
        EXPECT_EQ(file.find(""), nullptr);
    }
}

TEST(RegistryFileTest, ReadsUtf16AndUtf8Files) {
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\K]\r\n"
        "\"TeskLocation\"=\"D:\\\\H\"\r\n";
    // The UTF-16 copy carries the byte-order mark. The UTF-8 copy below starts with the UTF-8 mark
    // EF BB BF, and both must yield the same key.
    std::string wide = utf16(text, true);
    // "H" becomes "H" followed by U+00F4 and U+1F600 (a surrogate pair).
    const std::size_t h = wide.find(std::string("H\0\"\0", 4));
    ASSERT_NE(h, std::string::npos);
    // h + 2 steps past the two bytes of H, so the six bytes land between H and the closing quote
    // as low-byte-first units: U+00F4, then the two halves of the pair.
    wide.insert(h + 2, std::string("\xF4\x00\x3D\xD8\x00\xDE", 6));
    const RegistryFile fromWide = RegistryFile::parse(wide);
    const RegistryFile::Value* value = valueAt(fromWide, R"(Software\K)", "TeskLocation");
    ASSERT_NE(value, nullptr);
    // The expected data is the UTF-8 form of the two characters, with the pair combined into one
    // four-byte sequence.
    EXPECT_EQ(value->data, "D:\\H\xC3\xB4\xF0\x9F\x98\x80");

    const RegistryFile fromUtf8 = RegistryFile::parse("\xEF\xBB\xBF" + text);
    ASSERT_NE(valueAt(fromUtf8, R"(Software\K)", "TeskLocation"), nullptr);
}

TEST(RegistryFileTest, NamesIgnoreCaseAndSubkeysEnumerateSorted) {
    const RegistryFile file = RegistryFile::parse(
        "REGEDIT4\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Korvane\\Tessarc\\R15.0\\zeta]\n"
        "[hkey_local_machine\\SOFTWARE\\korvane\\Tessarc\\R15.0\\Alpha]\n"
        "\"teskLOCATION\"=\"A\"\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Korvane\\Tessarc\\R15.0\\_under]\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Korvane\\Tessarc\\R15.0\\beta]\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Korvane\\Tessarc\\R15.0\\ALPHA]\n"
        "\"TeskLocation\"=\"A2\"\n");
    // The lookup path differs in case from every section header, so each component must match
    // without regard to case.
    const RegistryFile::Key* root = file.find(R"(software\KORVANE\tessarc\r15.0)");
    ASSERT_NE(root, nullptr);
    // Upper-case order puts "_" (0x5F) after the letters, as the registry does.
    EXPECT_EQ(subkeyNames(*root), (std::vector<std::string>{"Alpha", "beta", "zeta", "_under"}));
    // Alpha and ALPHA name one key: enumeration keeps the first spelling, while the later
    // section's TeskLocation replaces teskLOCATION, as A2 shows.
    const RegistryFile::Value* value =
        valueAt(file, R"(Software\Korvane\Tessarc\R15.0\alpha)", "TeskLocation");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, "A2");
    // Parent keys exist without a section of their own.
    ASSERT_NE(file.find("Software"), nullptr);
    EXPECT_EQ(subkeyNames(*file.find("Software")), std::vector<std::string>{"Korvane"});
    // A doubled separator and a trailing separator both leave the path unmatched; neither is
    // collapsed or trimmed.
    EXPECT_EQ(file.find(R"(Software\\Korvane)"), nullptr);
    EXPECT_EQ(file.find(R"(Software\Korvane\)"), nullptr);
}

TEST(RegistryFileTest, ReadsStringsInAllTheirForms) {
    const RegistryFile file = RegistryFile::parse(
        "REGEDIT4\n"
        "[HKEY_LOCAL_MACHINE\\K]\n"
        "\"Escaped\"=\"C:\\\\Say \\\"hi\\\"\" ; a comment\n"
        "\"Ansi\"=hex(2):43,3a,5c,e9,00\n"
        "\"Continued\"=hex(2):43,3a,5c,\\\n"
        "  48,00,00\n"
        "\"Plain\"=hex(1):41,42,00\n"
        "\"Count\"=dword:00000001\n"
        "\"Blob\"=hex:01,02\n"
        "\"Multi\"=hex(7):41,00,00\n"
        "@=\"default\"\n"
        "\"Spaced\" = \"ok\"\n");
    // Entries of type eOther are checked only for their type, because their data is not compared.
    struct Case {
        const char* name;
        ValueType type;
        const char* data;
    };
    // Escaped combines backslash and quote escapes with a trailing comment. Ansi is hex(2) in a
    // REGEDIT4 file, read as single bytes, so e9 stays one byte. Continued joins a hex line ending
    // in a backslash with the next line. The at-sign is the value with the empty name. In each hex
    // string the final 00 ends the text.
    const Case cases[] = {
        {"Escaped", ValueType::eString, R"(C:\Say "hi")"},
        {"Ansi", ValueType::eExpandString, "C:\\\xE9"},
        {"Continued", ValueType::eExpandString, R"(C:\H)"},
        {"Plain", ValueType::eString, "AB"},
        {"Count", ValueType::eOther, ""},
        {"Blob", ValueType::eOther, ""},
        {"Multi", ValueType::eOther, ""},
        {"", ValueType::eString, "default"},
        {"Spaced", ValueType::eString, "ok"},
    };
    for (const Case& c : cases) {
        const RegistryFile::Value* value = valueAt(file, "K", c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->type, c.type) << c.name;
        if (c.type != ValueType::eOther) {
            EXPECT_EQ(value->data, c.data) << c.name;
        }
    }
}

TEST(RegistryFileTest, ExpandableStringsOfVersion5AreUtf16) {
    // In a version 5 file, hex(2) bytes are read as little-endian UTF-16 units. So 25 00 is %, e9
    // 00 becomes U+00E9 and is stored as the UTF-8 bytes C3 A9, and the closing 00 00 ends the
    // string.
    const RegistryFile file = RegistryFile::parse(
        "Windows Registry Editor Version 5.00\n"
        "[HKEY_LOCAL_MACHINE\\K]\n"
        "\"TeskLocation\"=hex(2):25,00,50,00,25,00,5c,00,e9,00,00,00\n");
    const RegistryFile::Value* value = valueAt(file, "K", "TeskLocation");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, ValueType::eExpandString);
    // Nothing is expanded.
    EXPECT_EQ(value->data, "%P%\\\xC3\xA9");
}

TEST(RegistryFileTest, DeletionsAndOtherHives) {
    // Lines apply in order. The minus-bracket form removes Gone after it was filled, and the value
    // after it is stored nowhere. "W"=- deletes W from Kept. Removing a path that was never
    // created is ignored.
    const RegistryFile file = RegistryFile::parse(
        "REGEDIT4\n"
        "[HKEY_LOCAL_MACHINE\\K\\Gone]\n"
        "\"V\"=\"x\"\n"
        "[HKEY_LOCAL_MACHINE\\K\\Kept]\n"
        "\"V\"=\"x\"\n"
        "\"W\"=\"y\"\n"
        "\"W\"=-\n"
        "[-HKEY_LOCAL_MACHINE\\K\\Gone]\n"
        "\"V\"=\"not stored anywhere\"\n"
        "[-HKEY_LOCAL_MACHINE\\K\\NeverThere\\Deeper]\n"
        "[HKEY_CURRENT_USER\\K\\User]\n"
        "\"V\"=\"user\"\n");
    ASSERT_NE(file.find("K"), nullptr);
    // Only Kept remains: Gone was removed, and the HKEY_CURRENT_USER section adds no User key
    // under K.
    EXPECT_EQ(subkeyNames(*file.find("K")), std::vector<std::string>{"Kept"});
    EXPECT_NE(valueAt(file, R"(K\Kept)", "V"), nullptr);
    EXPECT_EQ(valueAt(file, R"(K\Kept)", "W"), nullptr);
}

TEST(RegistryFileTest, MalformedLinesAreSkipped) {
    const RegistryFile file = RegistryFile::parse(
        "REGEDIT4\n"
        "\"Orphan\"=\"before any key\"\n"
        "[HKEY_LOCAL_MACHINE\\K\n"
        "\"InBrokenSection\"=\"x\"\n"
        "[HKEY_LOCAL_MACHINE\\K]\n"
        "\"Unterminated=\"x\n"
        "\"NoEquals\" \"x\"\n"
        "\"BadHex\"=hex(2):4g,00\n"
        "\"LongHex\"=hex(2):414,00\n"
        "\"Trailing\"=\"x\" junk\n"
        "\"Unknown\"=text:x\n"
        "garbage without quotes\n"
        "\"Empty\"=\n"
        "[HKEY_LOCAL_MACHINE\\K\\\\Double]\n"
        "\"Lost\"=\"x\"\n"
        "[]\n"
        "[HKEY_LOCAL_MACHINE\\K]\n"
        "\"Good\"=\"kept\"\n"
        "\"Tail\"=hex(2):41,00,\\");
    const RegistryFile::Key* key = file.find("K");
    ASSERT_NE(key, nullptr);
    // Each name comes from a line rejected whole. The lines are: a value before any section, one
    // under a section missing its closing bracket, an unterminated name, no equals sign, a non-hex
    // digit, a three-digit byte, text after the closing quote, an unknown type, no data, and a
    // value under a section path with an empty component.
    for (const char* name : {"Orphan", "InBrokenSection", "Unterminated", "NoEquals", "BadHex",
                             "LongHex", "Trailing", "Unknown", "Empty", "Lost"}) {
        EXPECT_EQ(key->findValue(name), nullptr) << name;
    }
    // The section with a doubled separator must not create a Double subkey under K.
    EXPECT_TRUE(subkeyNames(*key).empty());
    ASSERT_NE(key->findValue("Good"), nullptr);
    EXPECT_EQ(key->findValue("Good")->data, "kept");
    // Tail ends the whole text with a continuation backslash and no next line, yet the bytes read
    // so far still form the value A.
    ASSERT_NE(key->findValue("Tail"), nullptr);
    EXPECT_EQ(key->findValue("Tail")->data, "A");
}

TEST(RegistryFileTest, OddBytesDoNotBreakTheParser) {
    // Truncated UTF-16, lone surrogates and stray zero bytes.
    std::string wide =
        utf16("Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"V\"=\"a", true);
    // 00 DC is a lone low surrogate, and 00 D8 is a lone high surrogate followed by a quote, so
    // neither forms a pair.
    wide += std::string("\x00\xDC\x00\xD8", 4);
    wide += utf16("\"\r\n", false);
    // One extra byte leaves an odd byte count, a truncated last unit.
    wide += "\x41";
    const RegistryFile file = RegistryFile::parse(wide);
    const RegistryFile::Value* value = valueAt(file, "K", "V");
    ASSERT_NE(value, nullptr);
    // Each lone surrogate becomes one replacement character, EF BF BD in UTF-8.
    EXPECT_EQ(value->data, "a\xEF\xBF\xBD\xEF\xBF\xBD");

    // A zero byte inside a quoted string is kept as data and does not end the value or the text.
    const RegistryFile zeros = RegistryFile::parse("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"a" +
                                                   std::string(1, '\0') + "b\"\n");
    ASSERT_NE(valueAt(zeros, "K", "V"), nullptr);
    EXPECT_EQ(valueAt(zeros, "K", "V")->data, std::string("a\0b", 3));
}

}  // namespace
}  // namespace Tsfind
