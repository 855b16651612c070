// Polyface meshes, polygon meshes and 3D faces.

#include <cstdlib>
#include <vector>

#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"

// ---- TsDbPolyFaceMesh

int TsDbPolyFaceMesh::numVertices() const {
    // Vertex records and face records share one container and are told apart by type: of<T>
    // answers only the records of that kind.
    return static_cast<int>(mVertices.of<TsDbPolyFaceMeshVertex>().size());
}

int TsDbPolyFaceMesh::numFaces() const {
    return static_cast<int>(mVertices.of<TsDbFaceRecord>().size());
}

Tesk::ErrorStatus TsDbPolyFaceMesh::transformBy(const TsGeMatrix3d& m) {
    mVertices.transformBy(m);
    return Tesk::eOk;
}

bool TsDbPolyFaceMesh::worldDraw(TsGiWorldDraw* draw) {
    // The shell takes every vertex position in stored order, so a face's 1-based index n addresses
    // points[n - 1].
    std::vector<TsGePoint3d> points;
    for (const TsDbPolyFaceMeshVertex* v : mVertices.of<TsDbPolyFaceMeshVertex>()) {
        points.push_back(v->position());
    }
    std::vector<std::int32_t> faceList;
    std::vector<std::uint8_t> visibility;
    for (const TsDbFaceRecord* f : mVertices.of<TsDbFaceRecord>()) {
        std::vector<std::int32_t> indices;
        std::vector<std::uint8_t> visible;
        bool usable = true;
        // A face record names up to four vertices, 1-based, and a 0 ends its list early. A
        // negative index makes that position's edge invisible. For 3, -5, 2, 0 the face is points
        // 2, 3, 1 with edges visible, invisible, visible.
        for (int place = 0; place < 4; ++place) {
            std::int16_t index = 0;
            f->getVertexAt(place, index);
            if (index == 0) {
                break;
            }
            const int position = std::abs(index);
            // A face naming a vertex past those stored is dropped whole instead of being drawn
            // with a bad index.
            if (position > static_cast<int>(points.size())) {
                usable = false;
                break;
            }
            indices.push_back(position - 1);
            visible.push_back(index > 0 ? kTsGiVisible : kTsGiInvisible);
        }
        // Faces with fewer than three vertices are dropped as well. Only kept faces write their
        // indices and visibilities, so the two lists stay one entry per index.
        if (!usable || indices.size() < 3) {
            continue;
        }
        // faceList holds, per face, its vertex count and then its indices: a triangle and then a
        // quad give 3 a b c 4 d e f g.
        faceList.push_back(static_cast<std::int32_t>(indices.size()));
        faceList.insert(faceList.end(), indices.begin(), indices.end());
        visibility.insert(visibility.end(), visible.begin(), visible.end());
    }
    // With no usable face nothing is drawn, and the call still reports success.
    if (faceList.empty()) {
        return true;
    }
    TsGiEdgeData edges;
    edges.setVisibility(visibility.data());
    draw->geometry().shell(static_cast<std::uint32_t>(points.size()), points.data(),
                           static_cast<std::uint32_t>(faceList.size()), faceList.data(), &edges);
    return true;
}

// ---- TsDbPolygonMesh

Tesk::ErrorStatus TsDbPolygonMesh::transformBy(const TsGeMatrix3d& m) {
    mVertices.transformBy(m);
    return Tesk::eOk;
}

bool TsDbPolygonMesh::worldDraw(TsGiWorldDraw* draw) {
    const std::vector<TsDbPolygonMeshVertex*> vertices = mVertices.of<TsDbPolygonMeshVertex>();
    // The grid needs exactly mM * mN vertices, and any other count draws nothing. The product is
    // taken in long long so it cannot overflow int.
    if (mM < 1 || mN < 1 || static_cast<long long>(vertices.size()) != 1LL * mM * mN) {
        return true;
    }
    // A closed direction repeats its first row or column at the end: with mM = 3 and closed, rows
    // = 4, and row 3 reads vertex row 3 % 3 = 0.
    const int rows = mM + (mMClosed ? 1 : 0), columns = mN + (mNClosed ? 1 : 0);
    std::vector<TsGePoint3d> grid;
    grid.reserve(static_cast<size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Vertices are stored row by row, mN per row, so row r and column c sit at r * mN + c
            // once both are wrapped.
            grid.push_back(vertices[static_cast<size_t>(r % mM) * mN + c % mN]->position());
        }
    }
    draw->geometry().mesh(rows, columns, grid.data());
    return true;
}

// ---- TsDbFace

Tesk::ErrorStatus TsDbFace::getVertexAt(int index, TsGePoint3d& point) const {
    // Each accessor checks the index this way and leaves its output or the face unchanged on
    // eInvalidIndex.
    if (index < 0 || index > 3) {
        return Tesk::eInvalidIndex;
    }
    point = mCorners[index];
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbFace::setVertexAt(int index, const TsGePoint3d& point) {
    if (index < 0 || index > 3) {
        return Tesk::eInvalidIndex;
    }
    mCorners[index] = point;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbFace::isEdgeVisibleAt(int index, bool& visible) const {
    if (index < 0 || index > 3) {
        return Tesk::eInvalidIndex;
    }
    visible = mVisible[index];
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbFace::makeEdgeVisibleAt(int index) {
    if (index < 0 || index > 3) {
        return Tesk::eInvalidIndex;
    }
    mVisible[index] = true;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbFace::makeEdgeInvisibleAt(int index) {
    if (index < 0 || index > 3) {
        return Tesk::eInvalidIndex;
    }
    mVisible[index] = false;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbFace::transformBy(const TsGeMatrix3d& m) {
    for (TsGePoint3d& p : mCorners) {
        p.transformBy(m);
    }
    return Tesk::eOk;
}

bool TsDbFace::worldDraw(TsGiWorldDraw* draw) {
    // One face of four vertices, the count 4 and then indices 0 to 3. A triangle's repeated third
    // corner therefore gives edge 2 zero length.
    const std::int32_t faceList[5] = {4, 0, 1, 2, 3};
    std::uint8_t visibility[4];
    for (int i = 0; i < 4; ++i) {
        visibility[i] = mVisible[i] ? kTsGiVisible : kTsGiInvisible;
    }
    TsGiEdgeData edges;
    edges.setVisibility(visibility);
    draw->geometry().shell(4, mCorners, 5, faceList, &edges);
    return true;
}
