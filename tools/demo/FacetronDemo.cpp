// Demonstration of the modeler on built-in example data.
#include <cstdio>

#include "tools/demo/DemoSections.h"

// The optional arguments name the mesh file written (default facetron-demo.stl) and the file
// the part is saved to (default facetron-part.fct).
int main(int argc, char** argv) {
    std::printf("Facetron demo\n\n");
    showGeometry();
    showBodies();
    showSolids(argc > 1 ? argv[1] : "facetron-demo.stl");
    showPart(argc > 2 ? argv[2] : "facetron-part.fct");
    return 0;
}
