#include "platform/host/TsRxApiVersion.h"

namespace {

// The release of the development kit this module was built with; it travels inside the module.
struct ApiVersionBlock {
    int major;
    int minor;
};
const ApiVersionBlock kBuiltWith = {tsrxApiMajor(kTsRxApiVersion), tsrxApiMinor(kTsRxApiVersion)};

}  // namespace

extern "C" int tsrxGetApiVersion(int hostApiVersion) {
    if (tsrxApiMajor(hostApiVersion) != kBuiltWith.major ||
        tsrxApiMinor(hostApiVersion) < kBuiltWith.minor) {
        return 0;
    }
    return tsrxMakeApiVersion(kBuiltWith.major, kBuiltWith.minor);
}
