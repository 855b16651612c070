#ifndef FACETRON_TOOLS_FACETRON_TOOLERROR_H
#define FACETRON_TOOLS_FACETRON_TOOLERROR_H

#include <stdexcept>
#include <string>

namespace FacetronTool {

// A failure the program reports on one line after "facetron: " and answers with exit status 1.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

// A wrong command line, found after the option parser accepted it (a bad number list, an
// unknown file extension): reported like ToolError, with the usage hint and exit status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace FacetronTool

#endif
