#ifndef FACETRON_HOST_DB_TSDBPOLYFACEMESH_H
#define FACETRON_HOST_DB_TSDBPOLYFACEMESH_H

#include "platform/host/db/TsDbEntity.h"
#include "platform/host/db/TsDbVertex.h"

// A mesh of faces over shared vertices: vertex entities (TsDbPolyFaceMeshVertex) followed by
// face records (TsDbFaceRecord) naming them.
class TsDbPolyFaceMesh : public TsDbEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbPolyFaceMesh)

    TsDbPolyFaceMesh() = default;

    // Vertices must come before the faces that name them.
    void appendVertex(TsDbPolyFaceMeshVertex* vertex) { mVertices.append(vertex); }
    void appendFaceRecord(TsDbFaceRecord* face) { mVertices.append(face); }
    TsDbVertexIterator vertexIterator() const { return TsDbVertexIterator(mVertices.pointers()); }
    int numVertices() const;
    int numFaces() const;

    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // One shell primitive: each face record with its vertices (indices past the vertex count
    // drop the face), edge visibility from the signs of the indices.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsDbVertexList mVertices;
};

#endif
