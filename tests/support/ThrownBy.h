#ifndef FACETRON_SUPPORT_THROWNBY_H
#define FACETRON_SUPPORT_THROWNBY_H

#include "modeler/geometry/ErrorCode.h"

namespace Facetron {

// Runs f and returns the ErrorCode it throws, or eOk when it returns.
template <class F>
ErrorCode thrownBy(F f) {
    try {
        f();
    } catch (ErrorCode e) {
        return e;
    }
    return eOk;
}

}  // namespace Facetron

#endif
