#ifndef FACETRON_TOOLS_FACETRON_BODYFILES_H
#define FACETRON_TOOLS_FACETRON_BODYFILES_H

#include <facetron/Facetron.h>

#include <string>

namespace FacetronTool {

// Reads a body in the modeler's saved form; throws ToolError naming the file and the read
// error (the modeler's code name for a file that is not a sound saved body).
Facetron::Body readBody(const std::string& path);

// Saves the body to path, whole or not at all; throws ToolError.
void writeBody(const Facetron::Body& body, const std::string& path);

// Reads a whole text file; throws ToolError.
std::string readText(const std::string& path);

}  // namespace FacetronTool

#endif
