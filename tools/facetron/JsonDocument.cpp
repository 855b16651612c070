#include "tools/facetron/JsonDocument.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace FacetronTool {

using nlohmann::json;

namespace {

// Walks the text for the parser and keeps count of the characters it has taken. The parser
// reads lazily and reports each value right after its last character (numbers: after one
// character of look-ahead), so the count at a report locates the value's end.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* p, const char* base, std::size_t* consumed)
        : p_(p), base_(base), consumed_(consumed) {}
    reference operator*() const { return *p_; }
    CountingIterator& operator++() {
        ++p_;
        *consumed_ = static_cast<std::size_t>(p_ - base_);
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const CountingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_;
    const char* base_;
    std::size_t* consumed_;
};

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The text of a parse error without the library's prefix and position, which we give
// ourselves as line and column.
std::string parseErrorText(const std::string& what) {
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos) {
            return what.substr(colon + 2);
        }
    }
    const std::size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

// Builds the document's values from the parser's events and notes where each one starts.
class PositionRecorder {
public:
    explicit PositionRecorder(JsonDocument& doc) : doc_(doc) {}

    std::size_t consumed = 0;

    bool null() { return scalar(json(nullptr), literalStart(4)); }
    bool boolean(bool v) { return scalar(json(v), literalStart(v ? 4 : 5)); }
    bool number_integer(json::number_integer_t v) { return scalar(json(v), numberStart()); }
    bool number_unsigned(json::number_unsigned_t v) { return scalar(json(v), numberStart()); }
    bool number_float(json::number_float_t v, const std::string&) {
        return scalar(json(v), numberStart());
    }
    bool string(std::string& v) { return scalar(json(std::move(v)), stringStart()); }
    bool binary(json::binary_t&) { return false; }  // JSON text has no binary values
    bool start_object(std::size_t) { return open(json::object(), consumed - 1); }
    bool start_array(std::size_t) { return open(json::array(), consumed - 1); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& k) {
        Frame& frame = stack_.back();
        const std::string pointer = JsonDocument::child(frame.pointer, k);
        const std::size_t at = stringStart();
        if (frame.container->contains(k)) {
            throw JsonSyntaxError(doc_.position(at),
                                  "the key \"" + k + "\" appears twice in one object");
        }
        doc_.keyOffsets_[pointer] = at;
        frame.key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) {
        // position counts the characters read, the offending token included. A string or a
        // number is pointed at where it starts; for anything else the parser's token may run back
        // over earlier tokens, so the last character read is taken.
        const std::string& t = doc_.text_;
        std::size_t at = position > 0 ? position - 1 : 0;
        bool number = !lastToken.empty();
        for (char c : lastToken) {
            number = number && isNumberChar(c);
        }
        const bool string = !lastToken.empty() && lastToken[0] == '"';
        if ((number || string) && lastToken.size() <= position && position <= t.size() &&
            t.compare(position - lastToken.size(), lastToken.size(), lastToken) == 0) {
            at = position - lastToken.size();
        }
        throw JsonSyntaxError(doc_.position(at), parseErrorText(ex.what()));
    }

private:
    struct Frame {
        json* container;
        std::string pointer;
        std::string key;
    };

    std::size_t literalStart(std::size_t length) const { return consumed - length; }
    std::size_t numberStart() const {
        const std::string& t = doc_.text_;
        std::size_t end = consumed;  // one past the last character read
        if (end > 0 && !isNumberChar(t[end - 1])) {
            --end;  // the look-ahead character
        }
        while (end > 0 && isNumberChar(t[end - 1])) {
            --end;
        }
        return end;
    }
    std::size_t stringStart() const {
        const std::string& t = doc_.text_;
        std::size_t i = consumed - 1;  // the closing quote
        while (i > 0) {
            --i;
            if (t[i] == '"') {
                std::size_t backslashes = 0;
                while (backslashes < i && t[i - 1 - backslashes] == '\\') {
                    ++backslashes;
                }
                if (backslashes % 2 == 0) {
                    return i;
                }
            }
        }
        return 0;
    }

    // Places a value in its container and returns it with its pointer.
    json* place(json value, std::size_t offset, std::string& pointer) {
        if (stack_.empty()) {
            doc_.root_ = std::move(value);
            pointer.clear();
            doc_.valueOffsets_[pointer] = offset;
            return &doc_.root_;
        }
        Frame& frame = stack_.back();
        json* slot;
        if (frame.container->is_array()) {
            pointer = JsonDocument::child(frame.pointer, frame.container->size());
            frame.container->push_back(std::move(value));
            slot = &frame.container->back();
        } else {
            pointer = JsonDocument::child(frame.pointer, frame.key);
            slot = &(*frame.container)[frame.key];
            *slot = std::move(value);
        }
        doc_.valueOffsets_[pointer] = offset;
        return slot;
    }
    bool scalar(json value, std::size_t offset) {
        std::string pointer;
        place(std::move(value), offset, pointer);
        return true;
    }
    bool open(json value, std::size_t offset) {
        if (stack_.size() >= kMaxDepth) {
            throw JsonSyntaxError(doc_.position(offset), "values are nested too deeply");
        }
        std::string pointer;
        json* slot = place(std::move(value), offset, pointer);
        stack_.push_back(Frame{slot, pointer, std::string()});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    // Deeper nesting than any model needs; the limit keeps the programs that walk the values
    // recursively within their stack.
    static constexpr std::size_t kMaxDepth = 256;

    JsonDocument& doc_;
    // The open containers. An array grows only while none of its elements is open, so the
    // pointers held here stay valid.
    std::vector<Frame> stack_;
};

JsonDocument::JsonDocument(std::string text) : text_(std::move(text)) {
    PositionRecorder recorder(*this);
    const char* begin = text_.data();
    CountingIterator first(begin, begin, &recorder.consumed);
    CountingIterator last(begin + text_.size(), begin, &recorder.consumed);
    json::sax_parse(first, last, &recorder);
}

TextPosition JsonDocument::position(std::size_t offset) const {
    TextPosition p;
    const std::size_t end = offset < text_.size() ? offset : text_.size();
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text_[i]);
        if (c == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // not a UTF-8 continuation byte
            ++p.column;
        }
    }
    return p;
}

TextPosition JsonDocument::valuePosition(const std::string& pointer) const {
    const auto it = valueOffsets_.find(pointer);
    return position(it == valueOffsets_.end() ? 0 : it->second);
}

TextPosition JsonDocument::keyPosition(const std::string& pointer) const {
    const auto it = keyOffsets_.find(pointer);
    return it == keyOffsets_.end() ? valuePosition(pointer) : position(it->second);
}

std::string JsonDocument::child(const std::string& pointer, const std::string& key) {
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonDocument::child(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

}  // namespace FacetronTool
