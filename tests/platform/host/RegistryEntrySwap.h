#ifndef FACETRON_HOST_REGISTRYENTRYSWAP_H
#define FACETRON_HOST_REGISTRYENTRYSWAP_H

#include <string>

#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxRuntime.h"

// For the life of the object, the system registry holds replacement (or nothing, for null)
// under name; the original entry is kept aside and put back afterwards, and the replacement is
// deleted then.
class RegistryEntrySwap {
public:
    RegistryEntrySwap(const char* name, TsRxObject* replacement)
        : mName(name), mOriginal(tsrxSysRegistry()->remove(name)) {
        tsrxSysRegistry()->atPut(name, replacement);
    }
    ~RegistryEntrySwap() {
        TsRxDictionary* registry = tsrxSysRegistry();
        delete (mOriginal != nullptr ? registry->atPut(mName.c_str(), mOriginal)
                                     : registry->remove(mName.c_str()));
    }
    RegistryEntrySwap(const RegistryEntrySwap&) = delete;
    RegistryEntrySwap& operator=(const RegistryEntrySwap&) = delete;

    TsRxObject* original() const { return mOriginal; }

private:
    std::string mName;
    TsRxObject* mOriginal;
};

#endif
