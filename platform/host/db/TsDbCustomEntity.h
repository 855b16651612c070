#ifndef FACETRON_HOST_DB_TSDBCUSTOMENTITY_H
#define FACETRON_HOST_DB_TSDBCUSTOMENTITY_H

#include <functional>

#include "platform/host/db/TsDbEntity.h"

// An entity of a class no converter knows, for tests: it has no data of its own and only draws
// itself, by the functions it was given. worldDraw answers what the world function answers, so
// a test can ask for a viewport drawing as well.
class TsDbCustomEntity : public TsDbEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbCustomEntity)

    using WorldDrawFunction = std::function<bool(TsGiWorldDraw*)>;
    using ViewportDrawFunction = std::function<void(TsGiViewportDraw*)>;

    TsDbCustomEntity() = default;
    explicit TsDbCustomEntity(WorldDrawFunction world, ViewportDrawFunction viewport = nullptr)
        : mWorld(std::move(world)), mViewport(std::move(viewport)) {}

    // Every transform is taken and remembered: a later drawing pushes it first.
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    TsGeMatrix3d transform() const { return mTransform; }
    bool worldDraw(TsGiWorldDraw* draw) override;
    void viewportDraw(TsGiViewportDraw* draw) override;

private:
    WorldDrawFunction mWorld;
    ViewportDrawFunction mViewport;
    TsGeMatrix3d mTransform;
};

#endif
