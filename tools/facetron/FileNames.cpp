/*
 * Extracts a path's extension for choosing output formats, lower-cased so "PART.STL" gives ".stl".
 */
#include "tools/facetron/FileNames.h"

#include <cctype>

namespace FacetronTool {

std::string lowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string ext = path.substr(dot);
    for (char& c : ext) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

}  // namespace FacetronTool
