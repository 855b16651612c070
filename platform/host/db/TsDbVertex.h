#ifndef FACETRON_HOST_DB_TSDBVERTEX_H
#define FACETRON_HOST_DB_TSDBVERTEX_H

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/db/TsDbEntity.h"

// The vertex entities of the heavy polylines and meshes. Each belongs to its polyline, which
// owns it; vertices are reached through a TsDbVertexIterator and are never in a database of
// their own.
class TsDbVertex : public TsDbEntity {
public:
    TSRX_DECLARE_MEMBERS(TsDbVertex)

protected:
    TsDbVertex() = default;
    TsDbVertex(const TsDbVertex&) = default;
};

enum TsDb2dVertexType {
    k2dVertex = 0,
    k2dSplineCtlVertex = 1,
    k2dSplineFitVertex = 2,
    k2dCurveFitVertex = 3,
};

// A vertex of a 2D polyline: a point in the polyline's coordinate system (its z is the
// polyline's elevation), the bulge of the segment it starts and its widths.
class TsDb2dVertex : public TsDbVertex {
public:
    TSDB_DECLARE_MEMBERS(TsDb2dVertex)

    TsDb2dVertex() = default;
    TsDb2dVertex(const TsGePoint3d& position, double bulge = 0, double startWidth = 0,
                 double endWidth = 0)
        : mPosition(position), mBulge(bulge), mStartWidth(startWidth), mEndWidth(endWidth) {}

    TsGePoint3d position() const { return mPosition; }
    void setPosition(const TsGePoint3d& p) { mPosition = p; }
    double bulge() const { return mBulge; }
    void setBulge(double b) { mBulge = b; }
    double startWidth() const { return mStartWidth; }
    double endWidth() const { return mEndWidth; }
    void setWidths(double start, double end) {
        mStartWidth = start;
        mEndWidth = end;
    }
    TsDb2dVertexType vertexType() const { return mType; }
    void setVertexType(TsDb2dVertexType t) { mType = t; }

private:
    TsGePoint3d mPosition;
    double mBulge = 0;
    double mStartWidth = 0;
    double mEndWidth = 0;
    TsDb2dVertexType mType = k2dVertex;
};

enum TsDb3dPolylineVertexType {
    k3dSimpleVertex = 0,
    k3dControlVertex = 1,
    k3dFitVertex = 2,
};

// A vertex of a 3D polyline, in world coordinates.
class TsDb3dPolylineVertex : public TsDbVertex {
public:
    TSDB_DECLARE_MEMBERS(TsDb3dPolylineVertex)

    TsDb3dPolylineVertex() = default;
    explicit TsDb3dPolylineVertex(const TsGePoint3d& position) : mPosition(position) {}

    TsGePoint3d position() const { return mPosition; }
    void setPosition(const TsGePoint3d& p) { mPosition = p; }
    TsDb3dPolylineVertexType vertexType() const { return mType; }
    void setVertexType(TsDb3dPolylineVertexType t) { mType = t; }

private:
    TsGePoint3d mPosition;
    TsDb3dPolylineVertexType mType = k3dSimpleVertex;
};

// A vertex of a polygon mesh, in world coordinates.
class TsDbPolygonMeshVertex : public TsDbVertex {
public:
    TSDB_DECLARE_MEMBERS(TsDbPolygonMeshVertex)

    TsDbPolygonMeshVertex() = default;
    explicit TsDbPolygonMeshVertex(const TsGePoint3d& position) : mPosition(position) {}

    TsGePoint3d position() const { return mPosition; }
    void setPosition(const TsGePoint3d& p) { mPosition = p; }

private:
    TsGePoint3d mPosition;
};

// A vertex of a polyface mesh, in world coordinates.
class TsDbPolyFaceMeshVertex : public TsDbVertex {
public:
    TSDB_DECLARE_MEMBERS(TsDbPolyFaceMeshVertex)

    TsDbPolyFaceMeshVertex() = default;
    explicit TsDbPolyFaceMeshVertex(const TsGePoint3d& position) : mPosition(position) {}

    TsGePoint3d position() const { return mPosition; }
    void setPosition(const TsGePoint3d& p) { mPosition = p; }

private:
    TsGePoint3d mPosition;
};

// A face of a polyface mesh: up to four 1-based vertex indices; 0 ends the face early (a
// triangle has 0 in the fourth place); a negative index marks the edge that starts at that
// vertex as invisible.
class TsDbFaceRecord : public TsDbVertex {
public:
    TSDB_DECLARE_MEMBERS(TsDbFaceRecord)

    TsDbFaceRecord() = default;
    TsDbFaceRecord(std::int16_t i0, std::int16_t i1, std::int16_t i2, std::int16_t i3)
        : mIndex{i0, i1, i2, i3} {}

    // The signed index in place 0 to 3 (eInvalidIndex outside).
    Tesk::ErrorStatus getVertexAt(int place, std::int16_t& index) const;
    Tesk::ErrorStatus setVertexAt(int place, std::int16_t index);
    bool isEdgeVisibleAt(int place) const { return place >= 0 && place < 4 && mIndex[place] > 0; }

private:
    std::int16_t mIndex[4] = {0, 0, 0, 0};
};

// Walks the vertices of a heavy polyline or mesh in order (for a polyface mesh: its vertices,
// then its face records). The entities stay the polyline's.
class TsDbVertexIterator {
public:
    explicit TsDbVertexIterator(const std::vector<TsDbVertex*>& vertices) : mVertices(vertices) {}

    void start() { mIndex = 0; }
    bool done() const { return mIndex >= mVertices.size(); }
    void step() { ++mIndex; }
    TsDbVertex* entity() const { return done() ? nullptr : mVertices[mIndex]; }

private:
    std::vector<TsDbVertex*> mVertices;
    size_t mIndex = 0;
};

// The owned vertex list the heavy polylines and meshes share.
class TsDbVertexList {
public:
    TsDbVertexList() = default;
    TsDbVertexList(const TsDbVertexList& other);
    TsDbVertexList& operator=(const TsDbVertexList& other);
    ~TsDbVertexList() = default;

    void append(TsDbVertex* vertex) { mVertices.emplace_back(vertex); }
    size_t size() const { return mVertices.size(); }
    TsDbVertex* at(size_t i) const { return mVertices[i].get(); }
    std::vector<TsDbVertex*> pointers() const;
    void transformBy(const TsGeMatrix3d& transform);

    // The vertices of one class, in order.
    template <class V>
    std::vector<V*> of() const {
        std::vector<V*> found;
        for (const auto& v : mVertices) {
            if (V* typed = V::cast(v.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }

private:
    std::vector<std::unique_ptr<TsDbVertex>> mVertices;
};

#endif
