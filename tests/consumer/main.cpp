// A minimal program built against the installed Facetron package.
#include <facetron/Facetron.h>

#include <cstdio>
#include <cstring>

int main() {
    using namespace Facetron;
    if (std::strcmp(errorString(eBadPlane), "eBadPlane") != 0) {
        std::puts("unexpected error name");
        return 1;
    }
    std::puts("Facetron consumer OK");
    return 0;
}
