/*
 * Holds a layer's name and its display state as plain fields with getters and setters. The name is
 * fixed at construction, and no setter changes it, so the key the database indexes the layer under
 * stays matching.
 */
#ifndef FACETRON_HOST_DB_TSDBLAYERTABLERECORD_H
#define FACETRON_HOST_DB_TSDBLAYERTABLERECORD_H

#include <string>

#include "platform/host/db/TsDbObject.h"

// A layer: a name, and whether its entities are hidden (frozen or off).
class TsDbLayerTableRecord : public TsDbObject {
public:
    TSDB_DECLARE_MEMBERS_OBJECT(TsDbLayerTableRecord)

    explicit TsDbLayerTableRecord(const std::string& name = "0") : mName(name) {}

    const std::string& getName() const { return mName; }
    bool isFrozen() const { return mFrozen; }
    bool isOff() const { return mOff; }
    void setIsFrozen(bool frozen) { mFrozen = frozen; }
    void setIsOff(bool off) { mOff = off; }
    int colorIndex() const { return mColorIndex; }
    void setColorIndex(int index) { mColorIndex = index; }
    const std::string& linetype() const { return mLinetype; }
    void setLinetype(const std::string& name) { mLinetype = name; }

private:
    std::string mName;
    bool mFrozen = false;
    bool mOff = false;
    // The default colour index is 7, unlike an entity's default of 256, which means by layer.
    int mColorIndex = 7;
    std::string mLinetype = "CONTINUOUS";
};

#endif
