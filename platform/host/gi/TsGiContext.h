#ifndef FACETRON_HOST_GI_TSGICONTEXT_H
#define FACETRON_HOST_GI_TSGICONTEXT_H

#include <cstdint>

#include "platform/host/TsRxObject.h"
#include "platform/host/db/TsDbObjectId.h"

class TsDbDatabase;

// What an entity may ask about the drawing under way.
class TsGiContext : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsGiContext)

    virtual bool isPsOut() const = 0;
    virtual bool isPlotGeneration() const = 0;
    virtual TsDbDatabase* database() const = 0;
    virtual bool isBoundaryClipping() const = 0;
    // The colour and linetype an entity uses where its own say "by block".
    virtual std::uint32_t byBlockTrueColor() const = 0;
    virtual TsDbObjectId byBlockLinetype() const = 0;
};

#endif
