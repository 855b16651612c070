// Demonstration of the modeler on built-in example data.
#include <cstdio>

#include "tools/demo/DemoSections.h"

// The optional arguments name the mesh file written (default facetron-demo.stl), the file the
// part is saved to (default facetron-part.fct) and the drawings of the part (default
// facetron-part, written as .svg and .dxf).
int main(int argc, char** argv) {
    std::printf("Facetron demo\n\n");
    showGeometry();
    showBodies();
    showSolids(argc > 1 ? argv[1] : "facetron-demo.stl");
    showProfiles();
    showPart(argc > 2 ? argv[2] : "facetron-part.fct", argc > 3 ? argv[3] : "facetron-part");
    return 0;
}
