#ifndef FACETRON_HOST_DB_TSDB2DPOLYLINE_H
#define FACETRON_HOST_DB_TSDB2DPOLYLINE_H

#include "platform/host/db/TsDbCurve.h"
#include "platform/host/db/TsDbVertex.h"

enum TsDb2dPolyType {
    k2dSimplePoly = 0,
    k2dFitCurvePoly = 1,
    k2dQuadSplinePoly = 2,
    k2dCubicSplinePoly = 3,
};

// A heavy 2D polyline: vertex entities (TsDb2dVertex) in its own coordinate system, as a
// lightweight polyline has them, possibly smoothed into a fit curve or spline.
class TsDb2dPolyline : public TsDbCurve {
public:
    TSDB_DECLARE_MEMBERS(TsDb2dPolyline)

    TsDb2dPolyline() = default;

    // Takes the vertex over.
    void appendVertex(TsDb2dVertex* vertex) { mVertices.append(vertex); }
    TsDbVertexIterator vertexIterator() const { return TsDbVertexIterator(mVertices.pointers()); }
    int numVertices() const { return static_cast<int>(mVertices.size()); }

    TsDb2dPolyType polyType() const { return mType; }
    void setPolyType(TsDb2dPolyType t) { mType = t; }
    bool isClosed() const override { return mClosed; }
    void setClosed(bool closed) { mClosed = closed; }
    double elevation() const { return mElevation; }
    void setElevation(double e) { mElevation = e; }
    TsGeVector3d normal() const { return mNormal; }
    void setNormal(const TsGeVector3d& n) { mNormal = n.normal(); }
    double thickness() const { return mThickness; }
    void setThickness(double t) { mThickness = t; }
    TsGeMatrix3d ecs() const;
    // A vertex position in world coordinates.
    TsGePoint3d vertexPosition(const TsDb2dVertex& vertex) const;

    Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // As the lightweight polyline it converts to (spline-fit polylines: lines between the
    // vertices that are not control vertices).
    Tesk::ErrorStatus explode(TsArray<TsDbEntity*>& entities) const override;
    // Straight segments through the polyline primitive, bulged ones through the arc primitive.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsDbVertexList mVertices;
    TsDb2dPolyType mType = k2dSimplePoly;
    bool mClosed = false;
    double mElevation = 0;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
    double mThickness = 0;
};

#endif
