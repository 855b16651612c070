/*
 * Builds the built-in class descriptors and the process-wide registry lazily, each once, through
 * function-local statics, and routes service registration and linker calls through the registry's
 * entries. Every lookup casts the entry it finds, so a missing or wrongly typed entry gives null
 * or false instead of a bad pointer.
 */
#include "platform/host/TsRxRuntime.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host/TsRxBuiltinClasses.h"
#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxService.h"

namespace tsrx_internal {

const BuiltinClasses& builtinClasses() {
    // The descriptors are made once, on the first call, and every built-in class other than the
    // root has the root as its parent.
    static const BuiltinClasses classes = [] {
        BuiltinClasses c{};
        c.object = new TsRxClass("TsRxObject", nullptr);
        c.rxClass = new TsRxClass("TsRxClass", c.object);
        c.dictionary = new TsRxClass("TsRxDictionary", c.object);
        c.service = new TsRxClass("TsRxService", c.object);
        c.dynamicLinker = new TsRxClass("TsRxDynamicLinker", c.object);
        return c;
    }();
    return classes;
}

}  // namespace tsrx_internal

namespace {

TsRxDictionary* buildRegistry() {
    const tsrx_internal::BuiltinClasses& builtin = tsrx_internal::builtinClasses();
    auto* classes = new TsRxDictionary();
    for (TsRxClass* c : {builtin.object, builtin.rxClass, builtin.dictionary, builtin.service,
                         builtin.dynamicLinker}) {
        // The class dictionary owns the descriptors by name, and since the registry is never
        // destroyed, they are never deleted.
        classes->atPut(c->name(), c);
    }
    auto* registry = new TsRxDictionary();
    registry->atPut(kTsRxClassDictionary, classes);
    registry->atPut(kTsRxServiceDictionary, new TsRxDictionary());
    registry->atPut(kTsRxDynamicLinker, new TsRxDynamicLinker());
    return registry;
}

TsRxDynamicLinker* dynamicLinker() {
    return TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
}

}  // namespace

TsRxDictionary* tsrxSysRegistry() {
    static TsRxDictionary* const registry = buildRegistry();
    return registry;
}

TsRxService* tsrxRegisterService(const char* name) {
    TsRxDictionary* services = TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxServiceDictionary));
    if (name == nullptr || services == nullptr) {
        return nullptr;
    }
    // A name that already holds a non-service object answers null, and that object stays in place.
    if (TsRxObject* existing = services->at(name)) {
        return TsRxService::cast(existing);
    }
    auto* service = new TsRxService();
    services->atPut(name, service);
    return service;
}

bool tsrxUnlockApplication(void* appId) {
    TsRxDynamicLinker* linker = dynamicLinker();
    return linker != nullptr && linker->unlockApplication(appId);
}

bool tsrxRegisterAppMDIAware(void* appId) {
    TsRxDynamicLinker* linker = dynamicLinker();
    return linker != nullptr && linker->registerAppMDIAware(appId);
}

void tsrx_abort(const char* message) {
    std::fprintf(stderr, "tsrx_abort: %s\n", message != nullptr ? message : "");
    // std::abort does not flush streams, so the message is flushed first.
    std::fflush(stderr);
    std::abort();
}
