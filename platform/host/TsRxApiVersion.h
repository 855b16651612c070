#ifndef FACETRON_HOST_TSRXAPIVERSION_H
#define FACETRON_HOST_TSRXAPIVERSION_H

#include "platform/host/TsRxEntryPoint.h"

// API versions pack a major release in the high 16 bits and a minor release in the low 16 bits.
// Modules and host agree when the majors are equal and the host's minor is at least the one the
// module was built with.
constexpr int tsrxMakeApiVersion(int major, int minor) {
    return (major << 16) | minor;
}
constexpr int tsrxApiMajor(int version) {
    return static_cast<int>((unsigned(version) >> 16));
}
constexpr int tsrxApiMinor(int version) {
    return static_cast<int>(unsigned(version) & 0xFFFFu);
}

// The release of the runtime library tsrx15.
constexpr int kTsRxApiVersion = tsrxMakeApiVersion(15, 0);

extern "C" {
using TsRxGetApiVersionFunction = int (*)(int hostApiVersion);

// The handshake the host calls right after loading a module: given the host's API version, the
// module answers the version it was built for, or 0 when it cannot run on that host. The
// development kit's support code supplies it to every module.
TSRX_MODULE_EXPORT int tsrxGetApiVersion(int hostApiVersion);
}

#endif
