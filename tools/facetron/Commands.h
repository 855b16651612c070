#ifndef FACETRON_TOOLS_FACETRON_COMMANDS_H
#define FACETRON_TOOLS_FACETRON_COMMANDS_H

#include <string>
#include <vector>

namespace FacetronTool {

// The program's commands. Each writes its results, prints a short account to standard output
// and throws ToolError (or UsageError) on failure.

// Builds the output body of a model file and saves it.
void buildCommand(const std::string& modelPath, const std::string& outPath);
// Reports one body, or two with their interference.
void reportCommand(const std::vector<std::string>& bodyPaths, bool asJson);
// Writes the body's triangles; the format follows the extension (.stl binary unless ascii, .obj,
// .dxf as 3D faces).
void meshCommand(const std::string& bodyPath, const std::string& outPath, bool ascii);
// operation is union, difference or intersection.
void booleanCommand(const std::string& operation, const std::string& aPath,
                    const std::string& bPath, const std::string& outPath);
// plane is "NX,NY,NZ,D": keeps the side where NX x + NY y + NZ z + D > 0.
void sectionCommand(const std::string& bodyPath, const std::string& plane,
                    const std::string& outPath);
// A hidden-line drawing of the bodies together (.svg or .dxf by the extension of outPath); view
// and perspective as viewTransform takes them, hidden "dashed" or "off".
void drawCommand(const std::vector<std::string>& bodyPaths, const std::string& view,
                 const std::string& perspective, const std::string& hidden,
                 const std::string& outPath);
// Builds the built-in example part and writes it into folder (saved body, STL mesh, an
// isometric SVG drawing and a top-view DXF drawing), then prints its report.
void exampleCommand(const std::string& folder);

}  // namespace FacetronTool

#endif
