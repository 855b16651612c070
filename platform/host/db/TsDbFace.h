#ifndef FACETRON_HOST_DB_TSDBFACE_H
#define FACETRON_HOST_DB_TSDBFACE_H

#include "platform/host/db/TsDbEntity.h"

// A 3D face: four corners (a triangle repeats its third) and the visibility of the four edges;
// edge i runs from corner i to corner i + 1, the last back to the first.
class TsDbFace : public TsDbEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbFace)

    TsDbFace() = default;
    TsDbFace(const TsGePoint3d& p0, const TsGePoint3d& p1, const TsGePoint3d& p2,
             const TsGePoint3d& p3, bool e0Visible = true, bool e1Visible = true,
             bool e2Visible = true, bool e3Visible = true)
        : mCorners{p0, p1, p2, p3}, mVisible{e0Visible, e1Visible, e2Visible, e3Visible} {}

    // eInvalidIndex outside 0 to 3.
    Tesk::ErrorStatus getVertexAt(int index, TsGePoint3d& point) const;
    Tesk::ErrorStatus setVertexAt(int index, const TsGePoint3d& point);
    Tesk::ErrorStatus isEdgeVisibleAt(int index, bool& visible) const;
    Tesk::ErrorStatus makeEdgeVisibleAt(int index);
    Tesk::ErrorStatus makeEdgeInvisibleAt(int index);

    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // One shell primitive of one four-vertex face with the edges' visibility.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsGePoint3d mCorners[4];
    bool mVisible[4] = {true, true, true, true};
};

#endif
