// Places of values and keys in a JSON text, which every model-file message depends on.
#include <gtest/gtest.h>

#include <string>

#include "tools/facetron/JsonDocument.h"

using namespace FacetronTool;

namespace {

// The place of the first "@" in marked, which is removed from the text.
struct Marked {
    std::string text;
    TextPosition at;
};

// Each newline before the marker adds a line and resets the column to 1, and every other byte adds
// a column. So in "{\"a\":\n  [true, @false]}" the marker is one line down, at column 10.
Marked mark(const std::string& marked) {
    Marked m;
    const std::size_t at = marked.find('@');
    m.text = marked.substr(0, at) + marked.substr(at + 1);
    for (std::size_t i = 0; i < at; ++i) {
        if (marked[i] == '\n') {
            ++m.at.line;
            m.at.column = 1;
        } else if ((static_cast<unsigned char>(marked[i]) & 0xC0) != 0x80) {
            ++m.at.column;
        }
    }
    return m;
}

// The pointers use the escapes ~1 for / and ~0 for ~. The cases also cover CRLF and tab
// whitespace, signed numbers with exponents, escaped quotes inside keys and strings, and a bare
// top-level value.
TEST(JsonDocument, EveryKindOfValueIsPlacedAtItsFirstCharacter) {
    const struct {
        const char* marked;
        const char* pointer;
    } cases[] = {
        {"@{\"a\": 1}", ""},
        {"{\"a\": @[1, 2]}", "/a"},
        {"{\"a\": [1, @-2.5e3]}", "/a/1"},
        {"{\"a\": [1,@2]}", "/a/1"},
        {"{\"a\":\n  [true, @false]}", "/a/1"},
        {"{\"a\": [@null ]}", "/a/0"},
        {"{\"a\": [@true]}", "/a/0"},
        {"{\"a\": {\"b\": @\"x\\\"y\\\\\"}}", "/a/b"},
        {"{\"k\\\"ey\": @0}", "/k\"ey"},
        {"{\"a/b~c\": @{}}", "/a~1b~0c"},
        {"{\"\xc3\xa9t\xc3\xa9\": 1, \"b\": @2}", "/b"},
        {"{\"a\": 1,\r\n\"b\":\t@12}", "/b"},
        {"@17", ""},
    };
    for (const auto& c : cases) {
        const Marked m = mark(c.marked);
        const JsonDocument doc(m.text);
        const TextPosition p = doc.valuePosition(c.pointer);
        EXPECT_EQ(p.line, m.at.line) << c.marked;
        EXPECT_EQ(p.column, m.at.column) << c.marked;
    }
}

// The key is located at its opening quote, not at its value. The last check reads the escaped key
// back in its unescaped form through root().
TEST(JsonDocument, KeysArePlacedAtTheirOpeningQuote) {
    const Marked m = mark("{\"a\": {\"x\": 1,\n   @\"y\\\"z\": [2]}}");
    const JsonDocument doc(m.text);
    const TextPosition p = doc.keyPosition("/a/y\"z");
    EXPECT_EQ(p.line, m.at.line);
    EXPECT_EQ(p.column, m.at.column);
    EXPECT_EQ(doc.root()["a"]["y\"z"][0], 2);
}

// A key repeated within one object and the out-of-range number 1e999 must fail like syntax errors.
// For the lone "@", the text is empty, so the error is expected at the first position.
TEST(JsonDocument, MalformedTextAndRepeatedKeysAreRefusedWithTheirPlace) {
    const char* cases[] = {
        "{\"a\": 1 @\"b\": 2}", "{\"a\": [1, 2]@x", "{\"a\": 1, \"b\": {\"c\": 1, @\"c\": 2}}", "@",
        "{\"a\": @1e999}",
    };
    for (const char* marked : cases) {
        const Marked m = mark(marked);
        try {
            JsonDocument doc(m.text);
            ADD_FAILURE() << "accepted " << marked;
        } catch (const JsonSyntaxError& e) {
            EXPECT_EQ(e.position.line, m.at.line) << marked;
            EXPECT_EQ(e.position.column, m.at.column) << marked << ": " << e.what();
        }
    }
}

// 100000 nested arrays must be refused with JsonSyntaxError while 200 levels are accepted, so the
// nesting limit lies between the two.
TEST(JsonDocument, DeepNestingIsRefusedBeforeItCanExhaustTheStack) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(JsonDocument doc(deep), JsonSyntaxError);
    const std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_NO_THROW(JsonDocument doc(fine));
}

}  // namespace
