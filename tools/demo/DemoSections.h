#ifndef FACETRON_TOOLS_DEMOSECTIONS_H
#define FACETRON_TOOLS_DEMOSECTIONS_H

// Each section of the demonstration program shows one area of the modeler on built-in data.
void showGeometry();
void showBodies();
// Writes the triangles of the solids it shows to meshPath.
void showSolids(const char* meshPath);
// Profiles with arcs and fillets swept into solids.
void showProfiles();
// Saves the part it builds to partPath and reads it back, then draws it to drawingBase with
// the extensions .svg and .dxf.
void showPart(const char* partPath, const char* drawingBase);

#endif
