// The runtime classes of the graphics interfaces, which modules derive their own draw contexts
// from by name.

#include "platform/host/TsRxClass.h"
#include "platform/host/gi/TsGiDraw.h"

TSRX_DEFINE_MEMBERS(TsGiDrawable, TsRxObject)
TSRX_DEFINE_MEMBERS(TsGiGeometry, TsRxObject)
TSRX_DEFINE_MEMBERS(TsGiWorldGeometry, TsGiGeometry)
TSRX_DEFINE_MEMBERS(TsGiViewportGeometry, TsGiGeometry)
TSRX_DEFINE_MEMBERS(TsGiSubEntityTraits, TsRxObject)
TSRX_DEFINE_MEMBERS(TsGiContext, TsRxObject)
TSRX_DEFINE_MEMBERS(TsGiViewport, TsRxObject)
TSRX_DEFINE_MEMBERS(TsGiCommonDraw, TsRxObject)
TSRX_DEFINE_MEMBERS(TsGiWorldDraw, TsGiCommonDraw)
TSRX_DEFINE_MEMBERS(TsGiViewportDraw, TsGiCommonDraw)
