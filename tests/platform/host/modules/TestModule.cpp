// A stand-in extension module for the dynamic linker's tests. On initialisation it registers the
// service "TsRxTestModule" (and refuses to start when it cannot), but it never unlocks itself; on
// unloading it takes the service back; every other message is answered with its own number, so
// that a test can see which message arrived.
#include "platform/host/TsRxApiVersion.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxEntryPoint.h"
#include "platform/host/TsRxRuntime.h"

namespace {
const char* const kServiceName = "TsRxTestModule";
}

extern "C" int tsrxEntryPoint(int message, void* /*appId*/) {
    switch (message) {
        case kTsRxInitAppMsg:
            return tsrxRegisterService(kServiceName) != nullptr ? 0 : 1;
        case kTsRxUnloadAppMsg:
            if (auto* services =
                    TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxServiceDictionary))) {
                delete services->remove(kServiceName);
            }
            return 0;
        default:
            return message;
    }
}

#ifdef TEST_MODULE_API_MAJOR
// Built for another release of the development kit: answers that release whatever the host is.
extern "C" int tsrxGetApiVersion(int /*hostApiVersion*/) {
    return tsrxMakeApiVersion(TEST_MODULE_API_MAJOR, TEST_MODULE_API_MINOR);
}
#endif
