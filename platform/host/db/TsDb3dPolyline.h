#ifndef FACETRON_HOST_DB_TSDB3DPOLYLINE_H
#define FACETRON_HOST_DB_TSDB3DPOLYLINE_H

#include "platform/host/db/TsDbCurve.h"
#include "platform/host/db/TsDbVertex.h"

enum TsDbPoly3dType {
    k3dSimplePoly = 0,
    k3dQuadSplinePoly = 1,
    k3dCubicSplinePoly = 2,
};

// A 3D polyline: straight segments through vertex entities (TsDb3dPolylineVertex) in world
// coordinates.
class TsDb3dPolyline : public TsDbCurve {
public:
    TSDB_DECLARE_MEMBERS(TsDb3dPolyline)

    TsDb3dPolyline() = default;

    void appendVertex(TsDb3dPolylineVertex* vertex) { mVertices.append(vertex); }
    TsDbVertexIterator vertexIterator() const { return TsDbVertexIterator(mVertices.pointers()); }
    int numVertices() const { return static_cast<int>(mVertices.size()); }
    TsDbPoly3dType polyType() const { return mType; }
    void setPolyType(TsDbPoly3dType t) { mType = t; }
    bool isClosed() const override { return mClosed; }
    void setClosed(bool closed) { mClosed = closed; }

    Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // One TsDbLine per segment between drawn vertices (not the spline control vertices).
    Tesk::ErrorStatus explode(TsArray<TsDbEntity*>& entities) const override;
    // One polyline primitive through the drawn vertices (back to the first when closed).
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    std::vector<TsGePoint3d> drawnPoints() const;

    TsDbVertexList mVertices;
    TsDbPoly3dType mType = k3dSimplePoly;
    bool mClosed = false;
};

#endif
