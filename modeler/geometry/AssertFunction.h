#ifndef FACETRON_GEOMETRY_ASSERTFUNCTION_H
#define FACETRON_GEOMETRY_ASSERTFUNCTION_H

namespace Facetron {

// Offered to callers for their own checks; the modeler never calls it. When the condition is 0
// it reports the failed expression on standard error and ends the process with status 999.
void assertFunction(int condition, const char* file, int line, const char* expression);

}  // namespace Facetron

#endif
