/*
 * Implements the lightweight polyline as a vector of 2D vertices, each with a bulge and two
 * widths, plus closure, elevation, normal and thickness. Segment queries pair vertex i with vertex
 * (i + 1) modulo the count, so the closing segment of a closed polyline wraps to vertex 0. World
 * geometry comes from lifting a 2D point to (x, y, elevation) and multiplying by ecs(). explode
 * turns segments into new TsDbLine and TsDbArc entities, and getClosestPointTo measures those
 * pieces and deletes them. transformBy rewrites the 2D data into the plane of the transformed
 * normal.
 */
#include "platform/host/db/TsDbPolyline.h"

#include <cmath>

#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbGeometrySupport.h"
#include "platform/host/db/TsDbLine.h"

using namespace tsdb_internal;

Tesk::ErrorStatus TsDbPolyline::addVertexAt(unsigned index, const TsGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
    // An index equal to the size appends: with 3 vertices, index 3 adds a fourth at the end, and
    // index 4 fails.
    if (index > mVertices.size()) {
        return Tesk::eInvalidIndex;
    }
    mVertices.insert(mVertices.begin() + index, Vertex{point, bulge, startWidth, endWidth});
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::getPointAt(unsigned index, TsGePoint2d& point) const {
    if (index >= mVertices.size()) {
        return Tesk::eInvalidIndex;
    }
    point = mVertices[index].point;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::getPointAt(unsigned index, TsGePoint3d& point) const {
    if (index >= mVertices.size()) {
        return Tesk::eInvalidIndex;
    }
    const TsGePoint2d& p = mVertices[index].point;
    // The 2D point is set at height mElevation in the polyline's own plane before ecs maps it to
    // world coordinates.
    point = ecs() * TsGePoint3d(p.x, p.y, mElevation);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::getBulgeAt(unsigned index, double& bulge) const {
    if (index >= mVertices.size()) {
        return Tesk::eInvalidIndex;
    }
    bulge = mVertices[index].bulge;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::getWidthsAt(unsigned index, double& startWidth,
                                            double& endWidth) const {
    if (index >= mVertices.size()) {
        return Tesk::eInvalidIndex;
    }
    startWidth = mVertices[index].startWidth;
    endWidth = mVertices[index].endWidth;
    return Tesk::eOk;
}

unsigned TsDbPolyline::numSegments() const {
    const unsigned n = numVerts();
    // With 4 vertices this gives 3 segments when open and 4 when closed; 0 or 1 vertex gives none,
    // even when closed.
    if (n < 2) {
        return 0;
    }
    return mClosed ? n : n - 1;
}

TsDbPolyline::SegType TsDbPolyline::segType(unsigned index) const {
    const unsigned n = numVerts();
    // A single vertex has no segments, yet index 0 reports a point rather than empty; every other
    // out-of-range index falls through to kEmpty.
    if (n == 1 && index == 0) {
        return kPoint;
    }
    if (index >= numSegments()) {
        return kEmpty;
    }
    const Vertex& a = mVertices[index];
    const Vertex& b = mVertices[(index + 1) % n];
    // Equal endpoints make the segment coincident even when it has a bulge, so explode emits
    // nothing for it.
    if (a.point.isEqualTo(b.point)) {
        return kCoincident;
    }
    return a.bulge != 0 ? kArc : kLine;
}

Tesk::ErrorStatus TsDbPolyline::getLineSegAt(unsigned index, TsGeLineSeg2d& segment) const {
    if (index >= numSegments()) {
        return Tesk::eInvalidIndex;
    }
    segment.set(mVertices[index].point, mVertices[(index + 1) % numVerts()].point);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::getArcSegAt(unsigned index, TsGeCircArc2d& arc) const {
    // segType already turns away out-of-range, coincident and straight segments, so only a real
    // arc reaches the constructor.
    if (segType(index) != kArc) {
        return Tesk::eInvalidIndex;
    }
    arc = TsGeCircArc2d(mVertices[index].point, mVertices[(index + 1) % numVerts()].point,
                        mVertices[index].bulge);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::getArcSegAt(unsigned index, TsGeCircArc3d& arc) const {
    TsGeCircArc2d flat;
    const Tesk::ErrorStatus status = getArcSegAt(index, flat);
    if (status != Tesk::eOk) {
        return status;
    }
    // The center is lifted as a point at the elevation, while the reference vector is a direction
    // and gets z 0.
    const TsGeMatrix3d m = ecs();
    const TsGePoint3d center = m * TsGePoint3d(flat.center().x, flat.center().y, mElevation);
    const TsGeVector3d ref = m * TsGeVector3d(flat.refVec().x, flat.refVec().y, 0);
    // A clockwise arc runs counter-clockwise about the reversed normal, from the same angles.
    const TsGeVector3d normal = flat.isClockWise() ? -mNormal : mNormal;
    arc = TsGeCircArc3d(center, normal, ref, flat.radius(), flat.startAng(), flat.endAng());
    return Tesk::eOk;
}

TsGeMatrix3d TsDbPolyline::ecs() const {
    return TsGeMatrix3d::planeToWorld(mNormal);
}

Tesk::ErrorStatus TsDbPolyline::convertFrom(TsDbEntity*& entity, bool transferId) {
    const TsDb2dPolyline* source = TsDb2dPolyline::cast(entity);
    if (source == nullptr) {
        return Tesk::eNotThatKindOfClass;
    }
    // Spline-fit sources are refused, as is transferId for a source in a database; a source
    // outside any database passes with either flag.
    if (source->polyType() == k2dQuadSplinePoly || source->polyType() == k2dCubicSplinePoly ||
        (transferId && source->database() != nullptr)) {
        return Tesk::eNotApplicable;
    }
    mVertices.clear();
    for (TsDbVertexIterator it = source->vertexIterator(); !it.done(); it.step()) {
        const TsDb2dVertex* v = TsDb2dVertex::cast(it.entity());
        // Entities that are not 2D vertices and spline control vertices are skipped; all other
        // vertices are copied in order.
        if (v == nullptr || v->vertexType() == k2dSplineCtlVertex) {
            continue;
        }
        mVertices.push_back(Vertex{TsGePoint2d(v->position().x, v->position().y), v->bulge(),
                                   v->startWidth(), v->endWidth()});
    }
    mClosed = source->isClosed();
    mElevation = source->elevation();
    mNormal = source->normal();
    mThickness = source->thickness();
    setLayer(source->layerId());
    setColorIndex(source->colorIndex());
    setLinetype(source->linetype());
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::getStartPoint(TsGePoint3d& point) const {
    if (mVertices.empty()) {
        return Tesk::eDegenerateGeometry;
    }
    return getPointAt(0, point);
}

Tesk::ErrorStatus TsDbPolyline::getEndPoint(TsGePoint3d& point) const {
    if (mVertices.empty()) {
        return Tesk::eDegenerateGeometry;
    }
    // A closed polyline ends where it starts, at vertex 0.
    return getPointAt(mClosed ? 0 : numVerts() - 1, point);
}

Tesk::ErrorStatus TsDbPolyline::getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                                  bool) const {
    if (mVertices.empty()) {
        return Tesk::eDegenerateGeometry;
    }
    // Vertex 0 seeds the search, so a polyline whose segments all vanish (one vertex, or only
    // coincident points) still returns a point.
    getPointAt(0, closest);
    TsArray<TsDbEntity*> pieces;
    explode(pieces);
    for (TsDbEntity* piece : pieces) {
        TsGePoint3d p;
        if (TsDbCurve::cast(piece)->getClosestPointTo(given, p) == Tesk::eOk &&
            p.distanceTo(given) < closest.distanceTo(given)) {
            closest = p;
        }
        // explode hands over newly allocated pieces, so each one is deleted here once it has been
        // measured.
        delete piece;
    }
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::transformBy(const TsGeMatrix3d& m) {
    if (!m.isUniScaledOrtho()) {
        return Tesk::eCannotScaleNonUniformly;
    }
    const TsGeVector3d n = transformedNormal(m, mNormal);
    // toPlane maps old plane coordinates through m into the new plane's coordinates, so x and y
    // give the new 2D vertex and z the new elevation.
    const TsGeMatrix3d toPlane = TsGeMatrix3d::planeToWorld(n).inverse() * m * ecs();
    const bool mirrored = isMirroring(m);
    const double scale = m.scale();
    double elevation = mElevation;
    for (size_t i = 0; i < mVertices.size(); ++i) {
        Vertex& v = mVertices[i];
        const TsGePoint3d p = toPlane * TsGePoint3d(v.point.x, v.point.y, mElevation);
        v.point = TsGePoint2d(p.x, p.y);
        // The elevation comes from the first vertex; under a uniformly scaled orthogonal m, every
        // vertex of the old plane lands on one plane normal to n.
        if (i == 0) {
            elevation = p.z;
        }
        if (mirrored) {
            // A mirror reverses the sense of rotation, so each bulge changes sign: a
            // counter-clockwise half circle with bulge 1 becomes -1.
            v.bulge = -v.bulge;
        }
        v.startWidth *= scale;
        v.endWidth *= scale;
    }
    if (mVertices.empty()) {
        // With no vertices, the old plane's origin still fixes the new elevation.
        elevation = (toPlane * TsGePoint3d(0, 0, mElevation)).z;
    }
    if (mThickness != 0) {
        // The thickness vector along the old normal is transformed and projected onto the new
        // normal, so a uniform scale of 2 doubles the thickness.
        mThickness = (m * (mNormal * mThickness)).dotProduct(n);
    }
    mElevation = elevation;
    mNormal = n;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbPolyline::explode(TsArray<TsDbEntity*>& entities) const {
    const TsGeMatrix3d m = ecs();
    const unsigned n = numVerts();
    // Coincident segments give no piece and are skipped, so the output may hold fewer entities
    // than numSegments.
    for (unsigned i = 0; i < numSegments(); ++i) {
        const SegType type = segType(i);
        TsDbCurve* piece = nullptr;
        if (type == kLine) {
            TsGePoint3d a, b;
            getPointAt(i, a);
            getPointAt((i + 1) % n, b);
            auto* line = new TsDbLine(a, b);
            line->setNormal(mNormal);
            line->setThickness(mThickness);
            piece = line;
        } else if (type == kArc) {
            TsGeCircArc2d flat;
            getArcSegAt(i, flat);
            // The arc as a counter-clockwise arc about the polyline's normal: a clockwise one
            // runs from its end to its start.
            const TsGePoint2d c = flat.center();
            const TsGePoint2d s = flat.isClockWise() ? flat.endPoint() : flat.startPoint();
            const TsGePoint2d e = flat.isClockWise() ? flat.startPoint() : flat.endPoint();
            // Only the center is lifted to world coordinates; the angles are measured in the 2D
            // plane and normalized.
            auto* arc = new TsDbArc(m * TsGePoint3d(c.x, c.y, mElevation), mNormal, flat.radius(),
                                    normalizeAngle(std::atan2(s.y - c.y, s.x - c.x)),
                                    normalizeAngle(std::atan2(e.y - c.y, e.x - c.x)));
            arc->setThickness(mThickness);
            piece = arc;
        }
        if (piece != nullptr) {
            // The common entity properties are copied from the polyline after the geometry is
            // built; the caller owns every appended piece.
            piece->setPropertiesFrom(*this);
            entities.append(piece);
        }
    }
    return Tesk::eOk;
}

bool TsDbPolyline::worldDraw(TsGiWorldDraw* draw) {
    draw->geometry().pline(*this);
    return true;
}
