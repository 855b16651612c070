// Demonstration of the modeler on built-in example data.
#include <facetron/Facetron.h>

#include <cstdio>

using namespace Facetron;

int main() {
    std::printf("Facetron demo\n");
    try {
        throw eBadPlane;
    } catch (ErrorCode code) {
        std::printf("caught %s\n", errorString(code));
    }
    return 0;
}
