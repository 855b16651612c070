#ifndef FACETRON_HOST_GI_TSGIDRAW_H
#define FACETRON_HOST_GI_TSGIDRAW_H

#include "platform/host/TsRxObject.h"
#include "platform/host/db/TsDbObjectId.h"
#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/gi/TsGiContext.h"
#include "platform/host/gi/TsGiGeometry.h"
#include "platform/host/gi/TsGiSubEntityTraits.h"
#include "platform/host/gi/TsGiTypes.h"
#include "platform/host/gi/TsGiViewport.h"

// What both kinds of draw context offer: the reason for the drawing, the traits, the raw
// geometry, the tessellation settings and the context.
class TsGiCommonDraw : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsGiCommonDraw)

    virtual TsGiRegenType regenType() const = 0;
    virtual bool regenAbort() const = 0;
    virtual TsGiSubEntityTraits& subEntityTraits() const = 0;
    virtual TsGiGeometry* rawGeometry() const = 0;
    virtual bool isDragging() const = 0;
    // The largest distance a tessellation may keep from the true curve near point.
    virtual double deviation(TsGiDeviationType type, const TsGePoint3d& point) const = 0;
    virtual std::uint32_t numberOfIsolines() const = 0;
    virtual TsGiContext* context() = 0;
};

// The context of a view-independent drawing (TsGiDrawable::worldDraw).
class TsGiWorldDraw : public TsGiCommonDraw {
public:
    TSRX_DECLARE_MEMBERS(TsGiWorldDraw)

    virtual TsGiWorldGeometry& geometry() const = 0;
};

// The context of a drawing for one viewport (TsGiDrawable::viewportDraw).
class TsGiViewportDraw : public TsGiCommonDraw {
public:
    TSRX_DECLARE_MEMBERS(TsGiViewportDraw)

    virtual TsGiViewportGeometry& geometry() const = 0;
    virtual TsGiViewport& viewport() const = 0;
    virtual TsDbObjectId viewportObjectId() const = 0;
};

// Anything that draws itself through these interfaces. worldDraw answers true when the drawing
// is complete, false when viewportDraw must be called for each viewport as well.
class TsGiDrawable : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsGiDrawable)

    virtual bool worldDraw(TsGiWorldDraw* worldDraw) = 0;
    virtual void viewportDraw(TsGiViewportDraw* viewportDraw) = 0;
};

#endif
