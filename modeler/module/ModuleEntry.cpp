#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxEntryPoint.h"
#include "platform/host/TsRxRuntime.h"

namespace {

// Dependent modules look this name up to make sure the modeler is loaded.
const char* const kServiceName = "OrvFacetron";

void initialiseModule(void* appId) {
    tsrxUnlockApplication(appId);
    tsrxRegisterAppMDIAware(appId);
    tsrxRegisterService(kServiceName);
}

// The service dictionary may have been replaced by something else, or be gone altogether; the
// registration is taken back only from a real dictionary.
void unregisterService() {
    TsRxObject* services = tsrxSysRegistry()->at(kTsRxServiceDictionary);
    if (services == nullptr || !services->isKindOf(TsRxDictionary::desc())) {
        return;
    }
    delete static_cast<TsRxDictionary*>(services)->remove(kServiceName);
}

}  // namespace

// The host must never see an exception or an error from here: every message is answered 0.
extern "C" int tsrxEntryPoint(int message, void* appId) {
    try {
        switch (message) {
            case kTsRxInitAppMsg:
                initialiseModule(appId);
                break;
            case kTsRxUnloadAppMsg:
                unregisterService();
                break;
            default:
                break;
        }
    } catch (...) {
    }
    return 0;
}
