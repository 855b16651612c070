/*
 * Splits text at each comma and parses every piece with strtod. The whole list is rejected with
 * one prebuilt UsageError unless every piece is a complete finite number and there are exactly
 * count of them.
 */
#include "tools/facetron/NumberList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tools/facetron/ToolError.h"

namespace FacetronTool {

std::vector<double> numberList(const std::string& text, std::size_t count,
                               const std::string& what) {
    const UsageError wrong(what + " must be " + std::to_string(count) +
                           " comma-separated numbers, not \"" + text + "\"");
    std::vector<double> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(item.c_str(), &end);
        // A piece fails when it is empty (as in "1,,2" or a trailing comma), when strtod stops
        // before its end ("1x"), or when the value overflows or is infinite or NaN ("inf").
        if (item.empty() || end == item.c_str() || *end != '\0' || errno == ERANGE ||
            !std::isfinite(v)) {
            throw wrong;
        }
        values.push_back(v);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Counting comes after parsing, so "1,2,3" with count 4 fails here with the same message.
    if (values.size() != count) {
        throw wrong;
    }
    return values;
}

}  // namespace FacetronTool
