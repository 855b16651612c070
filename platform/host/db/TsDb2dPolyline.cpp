/*
 * Keeps a heavy 2D polyline's vertices as plane coordinates in the frame built from its normal,
 * lifted to its elevation. Endpoints and exploding are delegated to a lightweight polyline
 * converted from it.
 */
#include "platform/host/db/TsDb2dPolyline.h"

#include "platform/host/db/TsDbGeometrySupport.h"
#include "platform/host/db/TsDbPolyline.h"

using namespace tsdb_internal;

TsGeMatrix3d TsDb2dPolyline::ecs() const {
    return TsGeMatrix3d::planeToWorld(mNormal);
}

TsGePoint3d TsDb2dPolyline::vertexPosition(const TsDb2dVertex& vertex) const {
    return ecs() * TsGePoint3d(vertex.position().x, vertex.position().y, mElevation);
}

Tesk::ErrorStatus TsDb2dPolyline::getStartPoint(TsGePoint3d& point) const {
    TsDbPolyline flat;
    // convertFrom takes a non-const entity pointer, so the const this is cast.
    TsDbEntity* self = const_cast<TsDb2dPolyline*>(this);
    flat.convertFrom(self, false);
    return flat.getStartPoint(point);
}

Tesk::ErrorStatus TsDb2dPolyline::getEndPoint(TsGePoint3d& point) const {
    TsDbPolyline flat;
    TsDbEntity* self = const_cast<TsDb2dPolyline*>(this);
    flat.convertFrom(self, false);
    return flat.getEndPoint(point);
}

Tesk::ErrorStatus TsDb2dPolyline::transformBy(const TsGeMatrix3d& m) {
    if (!m.isUniScaledOrtho()) {
        return Tesk::eCannotScaleNonUniformly;
    }
    const TsGeVector3d n = transformedNormal(m, mNormal);
    // Maps old plane coordinates through world space and m into the plane of the transformed
    // normal.
    const TsGeMatrix3d toPlane = TsGeMatrix3d::planeToWorld(n).inverse() * m * ecs();
    const bool mirrored = isMirroring(m);
    const double scale = m.scale();
    bool first = true;
    // The first transformed vertex sets the new elevation; with no vertices, the transformed old
    // elevation point is used.
    double elevation = (toPlane * TsGePoint3d(0, 0, mElevation)).z;
    for (TsDb2dVertex* v : mVertices.of<TsDb2dVertex>()) {
        const TsGePoint3d p = toPlane * TsGePoint3d(v->position().x, v->position().y, mElevation);
        if (first) {
            elevation = p.z;
            first = false;
        }
        v->setPosition(TsGePoint3d(p.x, p.y, p.z));
        if (mirrored) {
            // A mirror reverses the turning direction, so the sign of each arc's bulge flips.
            v->setBulge(-v->bulge());
        }
        v->setWidths(v->startWidth() * scale, v->endWidth() * scale);
    }
    if (mThickness != 0) {
        // The extrusion vector is transformed and then measured along the new normal, so the
        // thickness can come out negative.
        mThickness = (m * (mNormal * mThickness)).dotProduct(n);
    }
    mElevation = elevation;
    mNormal = n;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDb2dPolyline::explode(TsArray<TsDbEntity*>& entities) const {
    TsDb2dPolyline simple(*this);
    simple.mType = k2dSimplePoly;  // a smoothed polyline explodes along its drawn vertices
    TsDbEntity* source = &simple;
    TsDbPolyline flat;
    const Tesk::ErrorStatus status = flat.convertFrom(source, false);
    return status != Tesk::eOk ? status : flat.explode(entities);
}

bool TsDb2dPolyline::worldDraw(TsGiWorldDraw* draw) {
    TsArray<TsDbEntity*> pieces;
    explode(pieces);
    for (TsDbEntity* piece : pieces) {
        piece->worldDraw(draw);
        // explode hands its pieces to the caller, so each piece is deleted once it has been drawn.
        delete piece;
    }
    return true;
}
