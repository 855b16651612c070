#ifndef FACETRON_TOOLS_FACETRON_MESHWRITERS_H
#define FACETRON_TOOLS_FACETRON_MESHWRITERS_H

#include <facetron/Facetron.h>

#include <string>

namespace FacetronTool {

enum class MeshFormat { kStlBinary, kStlAscii, kObj, kDxf };

// Writes the body's triangles (the modeler's triangulation of its faces) to path, whole or not
// at all; returns the number of triangles. DXF goes through the modeler's own writer, as 3DFACE
// entities. Throws ToolError.
int writeMesh(const Facetron::Body& body, const std::string& path, MeshFormat format);

}  // namespace FacetronTool

#endif
