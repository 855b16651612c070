#include "modeler/geometry/ErrorCode.h"

#include <cstdio>

namespace Facetron {

namespace {

const char* const kErrorNames[] = {
#define FACETRON_ERROR_NAME(name) #name,
    FACETRON_ERROR_CODES(FACETRON_ERROR_NAME)
#undef FACETRON_ERROR_NAME
};
static_assert(sizeof kErrorNames / sizeof kErrorNames[0] == kErrorCodeCount, "one name per code");

// Room for "-2147483648" and the terminator.
char gNumberBuffer[16];

}  // namespace

char* errorString(ErrorCode code) {
    const int value = static_cast<int>(code);
    if (value >= 0 && value < kErrorCodeCount) {
        // The interface hands out char* for compatibility; callers must not write through it.
        return const_cast<char*>(kErrorNames[value]);
    }
    std::snprintf(gNumberBuffer, sizeof gNumberBuffer, "%d", value);
    return gNumberBuffer;
}

}  // namespace Facetron
