#include <cstdint>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

// Stream versions from this one on carry the per-surface normals and the face attribute.
constexpr int kVersionWithVertexDataAndAttrib = 1000;

// Markers in front of each per-surface normal of a vertex record and after the last one.
constexpr unsigned char kMoreVertexData = 1;
constexpr unsigned char kEndOfVertexData = 0;

}  // namespace

void VertexSurfaceData::save(SaveRestoreCallback* cb) const {
    recordio::saveTuple(cb, normal_);
    recordio::saveInt32(cb, surface_ != nullptr ? surface_->index() : -1);
    recordio::savePadding(cb, 4);
}

void VertexSurfaceData::restore(SaveRestoreCallback* cb) {
    normal_ = recordio::restoreTuple<Vector3d>(cb);
    surface_ = nullptr;
    flags_ = recordio::restoreUint32(cb);
    recordio::skipPadding(cb, 4);
}

void Vertex::save(SaveRestoreCallback* cb) const {
    recordio::saveTuple(cb, point_);
    for (const VertexSurfaceData* d = vertexSurfaceDataList_; d != nullptr; d = d->next()) {
        if (d->surface() != nullptr) {
            recordio::saveByte(cb, kMoreVertexData);
            d->save(cb);
        }
    }
    recordio::saveByte(cb, kEndOfVertexData);
}

void Vertex::restore(SaveRestoreCallback* cb, int version) {
    point_ = recordio::restoreTuple<Point3d>(cb);
    deleteVertexSurfaceData();
    if (version < kVersionWithVertexDataAndAttrib) {
        return;
    }
    // Each entry joins the list before its record is read, so a failing read leaves nothing
    // that the vertex does not free.
    VertexSurfaceData* tail = nullptr;
    for (;;) {
        const unsigned char marker = recordio::restoreByte(cb);
        if (marker == kEndOfVertexData) {
            return;
        }
        if (marker != kMoreVertexData) {
            throw eBadDataRestored;
        }
        auto* d = new VertexSurfaceData();
        if (tail == nullptr) {
            vertexSurfaceDataList_ = d;
        } else {
            tail->setNext(d);
        }
        tail = d;
        d->restore(cb);
    }
}

void Edge::save(SaveRestoreCallback* cb) const {
    const bool last = face_ != nullptr && next_ == face_->edgeLoop();
    const unsigned flags = last ? (flags_ | kEdgeLastInLoopFlag) : (flags_ & ~kEdgeLastInLoopFlag);
    recordio::saveUint32(cb, flags);
    recordio::saveInt32(cb, vertex_ != nullptr ? static_cast<std::int32_t>(vertex_->tag()) : -1);
    recordio::saveInt32(cb, curve_ != nullptr ? curve_->index() : -1);
    recordio::saveInt32(cb, color_);
}

void Edge::restore(SaveRestoreCallback* cb, int& vertexIndex, int& curveIndex) {
    const std::uint32_t flags = recordio::restoreUint32(cb);
    const std::int32_t v = recordio::restoreInt32(cb);
    const std::int32_t c = recordio::restoreInt32(cb);
    // Color has int as its underlying type, so every stored value is a valid Color.
    const auto k = static_cast<Color>(recordio::restoreInt32(cb));
    flags_ = flags;
    color_ = k;
    vertexIndex = v;
    curveIndex = c;
}

void Face::save(SaveRestoreCallback* cb) const {
    recordio::saveUint32(cb, flags_ & ~kFaceFrontFacingFlag);
    recordio::saveInt32(cb, surface_ != nullptr ? surface_->index() : -1);
    recordio::saveInt32(cb, color_);
    // Only the low 32 bits of the caller's value travel; they mean nothing to the modeler.
    recordio::saveUint32(cb, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(attrib_)));
}

int Face::restore(SaveRestoreCallback* cb, int version) {
    const std::uint32_t flags = recordio::restoreUint32(cb);
    const std::int32_t s = recordio::restoreInt32(cb);
    const auto k = static_cast<Color>(recordio::restoreInt32(cb));
    std::uintptr_t a = 0;
    if (version >= kVersionWithVertexDataAndAttrib) {
        a = recordio::restoreUint32(cb);
    }
    // No projected box comes with the record, so the face cannot claim to have one.
    flags_ = flags & ~kFaceFrontFacingFlag;
    color_ = k;
    attrib_ = reinterpret_cast<void*>(a);
    return s;
}

}  // namespace Facetron
