#ifndef FACETRON_HOST_DB_TSDBPOLYGONMESH_H
#define FACETRON_HOST_DB_TSDBPOLYGONMESH_H

#include "platform/host/db/TsDbEntity.h"
#include "platform/host/db/TsDbVertex.h"

enum TsDbPolyMeshType {
    kSimpleMesh = 0,
    kQuadSurfaceMesh = 1,
    kCubicSurfaceMesh = 2,
    kBezierSurfaceMesh = 3,
};

// A grid of M x N vertex entities (TsDbPolygonMeshVertex), row by row (M rows of N), possibly
// closed in either direction.
class TsDbPolygonMesh : public TsDbEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbPolygonMesh)

    TsDbPolygonMesh() = default;
    TsDbPolygonMesh(TsDbPolyMeshType type, int mSize, int nSize)
        : mType(type), mM(mSize), mN(nSize) {}

    void appendVertex(TsDbPolygonMeshVertex* vertex) { mVertices.append(vertex); }
    TsDbVertexIterator vertexIterator() const { return TsDbVertexIterator(mVertices.pointers()); }
    int numVertices() const { return static_cast<int>(mVertices.size()); }
    TsDbPolyMeshType polyMeshType() const { return mType; }
    void setPolyMeshType(TsDbPolyMeshType t) { mType = t; }
    int mSize() const { return mM; }
    int nSize() const { return mN; }
    void setMSize(int m) { mM = m; }
    void setNSize(int n) { mN = n; }
    bool isMClosed() const { return mMClosed; }
    bool isNClosed() const { return mNClosed; }
    void setMClosed(bool closed) { mMClosed = closed; }
    void setNClosed(bool closed) { mNClosed = closed; }

    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // One mesh primitive over the grid (its first row or column repeated at the end when
    // closed); nothing when the vertex count is not M x N.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsDbVertexList mVertices;
    TsDbPolyMeshType mType = kSimpleMesh;
    int mM = 0;
    int mN = 0;
    bool mMClosed = false;
    bool mNClosed = false;
};

#endif
