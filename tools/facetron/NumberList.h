#ifndef FACETRON_TOOLS_FACETRON_NUMBERLIST_H
#define FACETRON_TOOLS_FACETRON_NUMBERLIST_H

#include <string>
#include <vector>

namespace FacetronTool {

// Exactly count finite numbers separated by commas ("1,0,0,-5"), as options take them; throws
// UsageError naming what (the option) otherwise.
std::vector<double> numberList(const std::string& text, std::size_t count, const std::string& what);

}  // namespace FacetronTool

#endif
