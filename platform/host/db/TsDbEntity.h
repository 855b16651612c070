#ifndef FACETRON_HOST_DB_TSDBENTITY_H
#define FACETRON_HOST_DB_TSDBENTITY_H

#include <cstdint>
#include <string>

#include "platform/host/TsArray.h"
#include "platform/host/db/TsDbObject.h"
#include "platform/host/ge/TsGeMatrix3d.h"

// A subentity of an entity: its kind (0 none, 1 face, 2 edge, 3 vertex) and its index.
struct TsDbSubentId {
    int type = 0;
    std::int64_t index = 0;

    TsDbSubentId() = default;
    TsDbSubentId(int t, std::int64_t i) : type(t), index(i) {}
    bool operator==(const TsDbSubentId& o) const { return type == o.type && index == o.index; }
    bool operator!=(const TsDbSubentId& o) const { return !(*this == o); }
};

// An object with geometry in a drawing: it has a layer and a colour, draws itself through the
// graphics interfaces, and can be moved, copied under a transform and broken into simpler
// entities.
class TsDbEntity : public TsDbObject {
public:
    TSRX_DECLARE_MEMBERS(TsDbEntity)

    TsDbObjectId layerId() const { return mLayerId; }
    void setLayer(TsDbObjectId layerId) { mLayerId = layerId; }
    // Colour index: 0 by block, 256 by layer, 1 to 255 a colour.
    int colorIndex() const { return mColorIndex; }
    void setColorIndex(int index) { mColorIndex = index; }
    const std::string& linetype() const { return mLinetype; }
    void setLinetype(const std::string& name) { mLinetype = name; }
    // Takes layer, colour and linetype from another entity (what a piece made from it keeps).
    void setPropertiesFrom(const TsDbEntity& other) {
        mLayerId = other.mLayerId;
        mColorIndex = other.mColorIndex;
        mLinetype = other.mLinetype;
    }

    // Applies the transform in place. eNotApplicable when the entity cannot follow it (see each
    // class); the entity is then unchanged.
    virtual Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform);
    // A transformed copy outside any database; the caller owns it. The default is a clone
    // transformed in place; classes that cannot take a transform in place (a circle under a
    // non-uniform scaling) answer another kind of entity.
    virtual Tesk::ErrorStatus getTransformedCopy(const TsGeMatrix3d& transform,
                                                 TsDbEntity*& copy) const;
    // Appends the simpler entities this one is made of (new, outside any database, the
    // caller's). eNotApplicable when the entity does not explode.
    virtual Tesk::ErrorStatus explode(TsArray<TsDbEntity*>& entities) const;

    bool worldDraw(TsGiWorldDraw*) override { return true; }
    void viewportDraw(TsGiViewportDraw*) override {}

protected:
    TsDbEntity() = default;
    TsDbEntity(const TsDbEntity& other);

private:
    TsDbObjectId mLayerId;
    int mColorIndex = 256;
    std::string mLinetype = "BYLAYER";
};

#define TSDB_DECLARE_MEMBERS(CLASS) TSDB_DECLARE_MEMBERS_OBJECT(CLASS)

#endif
