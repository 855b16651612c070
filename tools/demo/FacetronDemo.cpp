// Demonstration of the modeler on built-in example data.
#include <cstdio>

#include "tools/demo/DemoSections.h"

int main() {
    std::printf("Facetron demo\n\n");
    showGeometry();
    showBodies();
    return 0;
}
