#ifndef FACETRON_TOOLS_FACETRON_FILENAMES_H
#define FACETRON_TOOLS_FACETRON_FILENAMES_H

#include <string>

namespace FacetronTool {

// The extension of the last component of path with its dot, in lower case ("" when none):
// output formats are chosen by it.
std::string lowerExtension(const std::string& path);

}  // namespace FacetronTool

#endif
