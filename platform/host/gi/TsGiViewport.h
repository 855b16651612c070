#ifndef FACETRON_HOST_GI_TSGIVIEWPORT_H
#define FACETRON_HOST_GI_TSGIVIEWPORT_H

#include <cstdint>

#include "platform/host/TsRxObject.h"
#include "platform/host/db/TsDbObjectId.h"
#include "platform/host/ge/TsGeMatrix3d.h"
#include "platform/host/ge/TsGePoint2d.h"
#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/ge/TsGeVector3d.h"

// The view an entity is being drawn for, during a viewport-dependent drawing.
class TsGiViewport : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsGiViewport)

    virtual void getModelToEyeTransform(TsGeMatrix3d& matrix) const = 0;
    virtual void getEyeToModelTransform(TsGeMatrix3d& matrix) const = 0;
    virtual void getWorldToEyeTransform(TsGeMatrix3d& matrix) const = 0;
    virtual void getEyeToWorldTransform(TsGeMatrix3d& matrix) const = 0;
    virtual bool isPerspective() const = 0;
    // Map a point into and out of the perspective projection; false when it cannot.
    virtual bool doPerspective(TsGePoint3d& point) const = 0;
    virtual bool doInversePerspective(TsGePoint3d& point) const = 0;
    virtual void getNumPixelsInUnitSquare(const TsGePoint3d& point, TsGePoint2d& pixels) const = 0;
    virtual void getCameraLocation(TsGePoint3d& location) const = 0;
    virtual void getCameraTarget(TsGePoint3d& target) const = 0;
    virtual void getCameraUpVector(TsGeVector3d& up) const = 0;
    virtual std::int32_t viewportId() const = 0;
    virtual std::int32_t windowId() const = 0;
    virtual void getViewportDcCorners(TsGePoint2d& lowerLeft, TsGePoint2d& upperRight) const = 0;
    // The clipping planes' distances and whether each is on; answers whether either is.
    virtual bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                                           double& back) const = 0;
    virtual double linetypeScaleMultiplier() const = 0;
    virtual double linetypeGenerationCriteria() const = 0;
    virtual bool layerVisible(const TsDbObjectId& layerId) const = 0;
    virtual TsGeVector3d viewDir() const = 0;
};

#endif
