/*
 * Reports a failed check on standard error and exits with status 999; a nonzero condition returns
 * at once, and a null file prints as empty.
 */
#include "modeler/geometry/AssertFunction.h"

#include <cstdio>
#include <cstdlib>

namespace Facetron {

void assertFunction(int condition, const char* file, int line, const char* expression) {
    if (condition != 0) {
        return;
    }
    std::fputs("\nAssertion", stderr);
    if (expression != nullptr) {
        std::fprintf(stderr, " \"%s\"", expression);
    }
    std::fprintf(stderr, " failed in file %s, line %d\n\n", file != nullptr ? file : "", line);
    std::fflush(stderr);
    std::exit(999);
}

}  // namespace Facetron
