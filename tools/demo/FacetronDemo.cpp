// Demonstration of the modeler on built-in example data.
#include <cstdio>

#include "tools/demo/DemoSections.h"

// The optional argument names the mesh file written (default facetron-demo.stl).
int main(int argc, char** argv) {
    std::printf("Facetron demo\n\n");
    showGeometry();
    showBodies();
    showSolids(argc > 1 ? argv[1] : "facetron-demo.stl");
    return 0;
}
