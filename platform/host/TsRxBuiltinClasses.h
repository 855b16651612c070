#ifndef FACETRON_HOST_TSRXBUILTINCLASSES_H
#define FACETRON_HOST_TSRXBUILTINCLASSES_H

// Internal to the runtime library: the descriptors of the runtime's own classes, made together
// on first use so that every desc() can answer before (and while) the registry is built.

class TsRxClass;

namespace tsrx_internal {

struct BuiltinClasses {
    TsRxClass* object;
    TsRxClass* rxClass;
    TsRxClass* dictionary;
    TsRxClass* service;
    TsRxClass* dynamicLinker;
};

const BuiltinClasses& builtinClasses();

}  // namespace tsrx_internal

#endif
