/*
 * Keeps one heap record per loaded shared library, and the record's address is the application
 * handle that the module's entry point receives and that every other method looks up. loadModule
 * opens the library, checks the version handshake, stores the record and only then sends the
 * initialisation message. unloadModule and the destructor send the unloading message before close
 * drops the record and the library. The lock and document-awareness flags live in the record, and
 * lastError is reset at the start of each load.
 */
#include "platform/host/TsRxDynamicLinker.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/host/TsRxApiVersion.h"
#include "platform/host/TsRxBuiltinClasses.h"
#include "platform/host/TsRxEntryPoint.h"

// locked starts true so that a module cannot be unloaded until it unlocks itself; mdiAware starts
// false.
struct TsRxDynamicLinker::Module {
    std::string path;
    void* library = nullptr;
    TsRxEntryPointFunction entryPoint = nullptr;
    bool locked = true;
    bool mdiAware = false;
};

namespace {

// Entry points are C functions, but a module written in C++ could still let an exception
// escape; the host survives that and counts it as a failed message.
int callEntryPoint(TsRxEntryPointFunction entryPoint, int message, void* appId) {
    // Any exception becomes the answer -1, so loadModule treats it as a refused initialisation and
    // sendMessage passes -1 on.
    try {
        return entryPoint(message, appId);
    } catch (...) {
        return -1;
    }
}

// dlerror may have nothing to report, so the fallback keeps lastError from being empty after a
// failure.
std::string dlerrorText(const char* fallback) {
    const char* text = dlerror();
    return text != nullptr ? text : fallback;
}

}  // namespace

TsRxClass* TsRxDynamicLinker::desc() {
    return tsrx_internal::builtinClasses().dynamicLinker;
}

TsRxClass* TsRxDynamicLinker::isA() const {
    return desc();
}

TsRxDynamicLinker::TsRxDynamicLinker() = default;

TsRxDynamicLinker::~TsRxDynamicLinker() {
    // close erases the last record on each pass, so the loop ends once none remain.
    while (!mModules.empty()) {
        Module* module = mModules.back().get();
        callEntryPoint(module->entryPoint, kTsRxUnloadAppMsg, module);
        close(module);
    }
}

void* TsRxDynamicLinker::loadModule(const char* path) {
    mLastError.clear();
    if (path == nullptr) {
        mLastError = "no module path";
        return nullptr;
    }
    // Clears any earlier error so that dlerrorText reports this dlopen's failure rather than a
    // stale one.
    dlerror();
    // RTLD_NOW resolves every symbol now, so a module with unresolved references fails here;
    // RTLD_LOCAL keeps its symbols out of the lookup of libraries opened later.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        mLastError = dlerrorText("cannot open the module");
        return nullptr;
    }
    // Opening a library that is already open answers the same handle and raises its reference
    // count, which is how a second load of one module is recognised.
    for (const auto& loaded : mModules) {
        if (loaded->library == library) {
            dlclose(library);  // drops the reference this call added
            return loaded.get();
        }
    }
    // Looking the symbols up through the library's own handle finds the module's definitions;
    // the runtime library itself defines neither.
    auto getApiVersion =
        reinterpret_cast<TsRxGetApiVersionFunction>(dlsym(library, "tsrxGetApiVersion"));
    auto entryPoint = reinterpret_cast<TsRxEntryPointFunction>(dlsym(library, "tsrxEntryPoint"));
    if (getApiVersion == nullptr) {
        mLastError = "the module has no tsrxGetApiVersion";
    } else if (entryPoint == nullptr) {
        mLastError = "the module has no tsrxEntryPoint";
    } else {
        // The host passes its own version. A module that answers 0, another major part or a newer
        // minor part is refused, so a module with minor part 2 loads under a host with minor part
        // 3, but not the reverse.
        const int moduleVersion = getApiVersion(kTsRxApiVersion);
        if (moduleVersion == 0 || tsrxApiMajor(moduleVersion) != tsrxApiMajor(kTsRxApiVersion) ||
            tsrxApiMinor(moduleVersion) > tsrxApiMinor(kTsRxApiVersion)) {
            mLastError = "the module was built for another API version";
        }
    }
    if (!mLastError.empty()) {
        dlclose(library);
        return nullptr;
    }

    // The record is stored before the initialisation message so that calls the module makes back
    // into this linker during initialisation, such as unlocking itself, can find it.
    auto owned = std::make_unique<Module>();
    owned->path = path;
    owned->library = library;
    owned->entryPoint = entryPoint;
    Module* module = owned.get();
    mModules.push_back(std::move(owned));
    if (callEntryPoint(entryPoint, kTsRxInitAppMsg, module) != 0) {
        mLastError = "the module refused to initialise";
        // A refused module gets no unloading message; closing it drops its record and its library.
        close(module);
        return nullptr;
    }
    return module;
}

bool TsRxDynamicLinker::unloadModule(void* appId) {
    Module* module = find(appId);
    if (module == nullptr || module->locked) {
        return false;
    }
    callEntryPoint(module->entryPoint, kTsRxUnloadAppMsg, module);
    // The entry point may itself have unloaded the module through this linker.
    if (find(appId) != nullptr) {
        close(module);
    }
    return true;
}

bool TsRxDynamicLinker::sendMessage(void* appId, int message, int* answer) {
    Module* module = find(appId);
    if (module == nullptr) {
        return false;
    }
    const int result = callEntryPoint(module->entryPoint, message, module);
    if (answer != nullptr) {
        *answer = result;
    }
    return true;
}

bool TsRxDynamicLinker::unlockApplication(void* appId) {
    Module* module = find(appId);
    if (module == nullptr) {
        return false;
    }
    module->locked = false;
    return true;
}

bool TsRxDynamicLinker::lockApplication(void* appId) {
    Module* module = find(appId);
    if (module == nullptr) {
        return false;
    }
    module->locked = true;
    return true;
}

bool TsRxDynamicLinker::registerAppMDIAware(void* appId) {
    Module* module = find(appId);
    if (module == nullptr) {
        return false;
    }
    module->mdiAware = true;
    return true;
}

bool TsRxDynamicLinker::isApplicationLocked(void* appId) const {
    const Module* module = find(appId);
    return module != nullptr && module->locked;
}

bool TsRxDynamicLinker::isAppMDIAware(void* appId) const {
    const Module* module = find(appId);
    return module != nullptr && module->mdiAware;
}

TsRxDynamicLinker::Module* TsRxDynamicLinker::find(void* appId) const {
    for (const auto& module : mModules) {
        if (module.get() == appId) {
            return module.get();
        }
    }
    return nullptr;
}

void TsRxDynamicLinker::close(Module* module) {
    const auto it = std::find_if(mModules.begin(), mModules.end(),
                                 [module](const auto& owned) { return owned.get() == module; });
    if (it == mModules.end()) {
        return;
    }
    // The handle is read first because erase destroys the record that holds it.
    void* library = module->library;
    mModules.erase(it);
    dlclose(library);
}
