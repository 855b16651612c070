#ifndef FACETRON_TOOLS_FACETRON_JSONDOCUMENT_H
#define FACETRON_TOOLS_FACETRON_JSONDOCUMENT_H

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace FacetronTool {

// One-based line and column of a character in a text; columns count characters, not bytes.
struct TextPosition {
    int line = 1;
    int column = 1;
};

// A JSON text with the place of every value in it, so that errors found while interpreting
// the values (an unknown key, a wrong type, a missing body) can name a line and a column.
// Places are keyed by JSON pointer ("/bodies/plate/box/size/2"); keys have places of their own.
class JsonDocument {
public:
    // Parses text; throws JsonSyntaxError for malformed JSON and for a key repeated in one
    // object (which JSON parsers otherwise resolve silently by keeping one of the values).
    explicit JsonDocument(std::string text);

    const nlohmann::json& root() const { return root_; }
    const std::string& text() const { return text_; }

    // The place of the value at pointer, or of the key that names it; the start of the text
    // when the pointer is unknown.
    TextPosition valuePosition(const std::string& pointer) const;
    TextPosition keyPosition(const std::string& pointer) const;
    TextPosition position(std::size_t offset) const;

    // Extends a JSON pointer by an object key (escaped as JSON pointers require) or an index.
    static std::string child(const std::string& pointer, const std::string& key);
    static std::string child(const std::string& pointer, std::size_t index);

private:
    friend class PositionRecorder;

    std::string text_;
    nlohmann::json root_;
    std::unordered_map<std::string, std::size_t> valueOffsets_;
    std::unordered_map<std::string, std::size_t> keyOffsets_;
};

// Malformed JSON: what is wrong and where.
class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(TextPosition where, const std::string& what)
        : std::runtime_error(what), position(where) {}
    TextPosition position;
};

}  // namespace FacetronTool

#endif
