#ifndef FACETRON_HOST_TSRXSERVICE_H
#define FACETRON_HOST_TSRXSERVICE_H

#include "platform/host/TsRxObject.h"

// The object that stands for a registered service in the registry's "ServiceDictionary". Its
// presence under a name is what other modules check; it carries no data of its own.
class TsRxService : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsRxService)
};

#endif
