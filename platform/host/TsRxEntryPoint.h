#ifndef FACETRON_HOST_TSRXENTRYPOINT_H
#define FACETRON_HOST_TSRXENTRYPOINT_H

// The contract between the host and an extension module: the host finds the module's entry
// point by its unmangled name and sends it messages with the module's application handle.

// Keeps a module's entry points visible even when the module hides its other symbols.
#define TSRX_MODULE_EXPORT __attribute__((visibility("default")))

enum TsRxAppMessage {
    kTsRxInitAppMsg = 1,    // just loaded: register what the module offers
    kTsRxUnloadAppMsg = 2,  // about to be unloaded: take the registrations back
};

extern "C" {
using TsRxEntryPointFunction = int (*)(int message, void* appId);

// Defined by every extension module; answers 0 when it handled the message.
TSRX_MODULE_EXPORT int tsrxEntryPoint(int message, void* appId);
}

#endif
