/*
 * Deep-copies and transforms the owned vertex list of heavy polylines and meshes, and range-checks
 * access to the four indices of a face record. Copies clone each vertex, so two lists never share
 * an entity.
 */
#include "platform/host/db/TsDbVertex.h"

#include "platform/host/db/TsDb2dPolyline.h"

TsDbVertexList::TsDbVertexList(const TsDbVertexList& other) {
    *this = other;
}

TsDbVertexList& TsDbVertexList::operator=(const TsDbVertexList& other) {
    // Self-assignment is skipped because clearing first would destroy the very vertices being
    // copied.
    if (this != &other) {
        mVertices.clear();
        for (const auto& v : other.mVertices) {
            mVertices.emplace_back(static_cast<TsDbVertex*>(v->clone()));
        }
    }
    return *this;
}

std::vector<TsDbVertex*> TsDbVertexList::pointers() const {
    std::vector<TsDbVertex*> result;
    for (const auto& v : mVertices) {
        result.push_back(v.get());
    }
    return result;
}

// Only the three world-coordinate vertex kinds move. 2D vertices and face records fall through
// every branch unchanged.
void TsDbVertexList::transformBy(const TsGeMatrix3d& transform) {
    for (const auto& v : mVertices) {
        if (auto* p = TsDb3dPolylineVertex::cast(v.get())) {
            p->setPosition(transform * p->position());
        } else if (auto* g = TsDbPolygonMeshVertex::cast(v.get())) {
            g->setPosition(transform * g->position());
        } else if (auto* f = TsDbPolyFaceMeshVertex::cast(v.get())) {
            f->setPosition(transform * f->position());
        }
    }
}

Tesk::ErrorStatus TsDbFaceRecord::getVertexAt(int place, std::int16_t& index) const {
    if (place < 0 || place > 3) {
        return Tesk::eInvalidIndex;
    }
    index = mIndex[place];
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbFaceRecord::setVertexAt(int place, std::int16_t index) {
    if (place < 0 || place > 3) {
        return Tesk::eInvalidIndex;
    }
    mIndex[place] = index;
    return Tesk::eOk;
}
