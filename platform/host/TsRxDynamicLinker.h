#ifndef FACETRON_HOST_TSRXDYNAMICLINKER_H
#define FACETRON_HOST_TSRXDYNAMICLINKER_H

#include <memory>
#include <string>
#include <vector>

#include "platform/host/TsRxObject.h"

// Loads and unloads extension modules and keeps what each one declared about itself. A module is
// known by its application handle, the opaque pointer its entry point receives. A freshly loaded
// module is locked (it cannot be unloaded) until it unlocks itself, and it is assumed to handle
// one document at a time until it registers as aware of several.
class TsRxDynamicLinker : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsRxDynamicLinker)

    TsRxDynamicLinker();
    // Unloads the modules still loaded, locked or not, last loaded first.
    ~TsRxDynamicLinker() override;

    // Opens the shared library at path, checks its API-version handshake and sends its entry
    // point the initialisation message. Answers the module's application handle, or null (see
    // lastError) when the library cannot be opened, lacks an entry point or a compatible
    // handshake, or its entry point answers the initialisation with anything but 0. Loading a
    // module that is already loaded answers its handle and sends nothing.
    void* loadModule(const char* path);

    // Sends the unloading message and closes the library. Refused (false) for an unknown handle
    // or a locked module.
    bool unloadModule(void* appId);

    // Sends any message to a loaded module; false for an unknown handle. answer, when given,
    // receives what the entry point returned.
    bool sendMessage(void* appId, int message, int* answer = nullptr);

    bool unlockApplication(void* appId);
    bool lockApplication(void* appId);
    bool registerAppMDIAware(void* appId);

    bool isLoaded(void* appId) const { return find(appId) != nullptr; }
    bool isApplicationLocked(void* appId) const;
    bool isAppMDIAware(void* appId) const;
    unsigned numModules() const { return static_cast<unsigned>(mModules.size()); }

    // Why the last loadModule failed.
    const char* lastError() const { return mLastError.c_str(); }

private:
    struct Module;

    Module* find(void* appId) const;
    void close(Module* module);

    std::vector<std::unique_ptr<Module>> mModules;
    std::string mLastError;
};

#endif
