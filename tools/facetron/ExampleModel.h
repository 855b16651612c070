#ifndef FACETRON_TOOLS_FACETRON_EXAMPLEMODEL_H
#define FACETRON_TOOLS_FACETRON_EXAMPLEMODEL_H

namespace FacetronTool {

// The model file of the built-in example part (examples/bracket/bracket.json, compiled in so
// that the program needs no data files) and the name it goes by in messages.
extern const char* const kExampleModel;
extern const char* const kExampleModelName;

}  // namespace FacetronTool

#endif
