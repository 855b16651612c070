/*
 * The abstract per-primitive properties a draw context hands to an entity, with each setter paired
 * with a getter. TsGiStoredTraits implements them by storing each value, so a getter returns the
 * last value set.
 */
#ifndef FACETRON_HOST_GI_TSGISUBENTITYTRAITS_H
#define FACETRON_HOST_GI_TSGISUBENTITYTRAITS_H

#include <cstdint>

#include "platform/host/TsRxObject.h"
#include "platform/host/db/TsDbObjectId.h"
#include "platform/host/gi/TsGiTypes.h"

// The properties of what is drawn next: colour, layer, linetype, selection marker, fill...
// An entity sets them before the primitives they apply to.
class TsGiSubEntityTraits : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsGiSubEntityTraits)

    virtual void setColor(std::uint16_t colorIndex) = 0;
    // This is separate from the 16-bit colour index that setColor takes.
    virtual void setTrueColor(std::uint32_t color) = 0;
    virtual void setLayer(TsDbObjectId layerId) = 0;
    virtual void setLineType(TsDbObjectId linetypeId) = 0;
    virtual void setSelectionMarker(std::int32_t marker) = 0;
    virtual void setFillType(TsGiFillType fillType) = 0;
    virtual void setLineWeight(int lineWeight) = 0;
    // A default argument on a virtual function is taken from the static type of the call, so
    // calling through this interface supplies 1.0 whatever an override declares.
    virtual void setLineTypeScale(double scale = 1.0) = 0;
    virtual void setThickness(double thickness) = 0;
    virtual void setPlotStyleName(TsDbObjectId plotStyleId) = 0;

    virtual std::uint16_t color() const = 0;
    virtual std::uint32_t trueColor() const = 0;
    virtual TsDbObjectId layerId() const = 0;
    virtual TsDbObjectId lineTypeId() const = 0;
    virtual std::int32_t selectionMarker() const = 0;
    virtual TsGiFillType fillType() const = 0;
    virtual int lineWeight() const = 0;
    virtual double lineTypeScale() const = 0;
    virtual double thickness() const = 0;
    virtual TsDbObjectId plotStyleNameId() const = 0;
};

#endif
