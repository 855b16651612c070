#ifndef FACETRON_TOOLS_FACETRON_MODELBUILDER_H
#define FACETRON_TOOLS_FACETRON_MODELBUILDER_H

#include <facetron/Facetron.h>

#include <string>

namespace FacetronTool {

// Whether a model may read the files it names (DXF profiles, relative to the model file's
// folder). The fuzzer refuses them: the text it makes up could name any file on the machine.
enum class ModelFiles { kRead, kRefuse };

// Builds the output body of a model file (the JSON format the README documents: named bodies
// made from primitives, profiles and their sweeps, transforms, Booleans and sections, one of
// them the output).
//
// sourceName is the file name used in messages. Every problem is thrown as a ToolError whose
// text begins with "sourceName:LINE:COLUMN: ": malformed JSON, unknown keys, values of the
// wrong type, references to bodies that do not exist or that depend on themselves, and
// modeler failures (with the failing operation and the error code's name), and profile files
// that cannot be read (with the file's name).
Facetron::Body buildModel(const std::string& sourceName, const std::string& text,
                          ModelFiles files = ModelFiles::kRead);

}  // namespace FacetronTool

#endif
