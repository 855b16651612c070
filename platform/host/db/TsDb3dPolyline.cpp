/*
 * Derives endpoints, exploded lines and drawing from one list of drawn positions. Spline control
 * vertices are left out, and a closed polyline repeats its first position at the end.
 */
#include "platform/host/db/TsDb3dPolyline.h"

#include "platform/host/db/TsDbLine.h"

std::vector<TsGePoint3d> TsDb3dPolyline::drawnPoints() const {
    std::vector<TsGePoint3d> points;
    for (const TsDb3dPolylineVertex* v : mVertices.of<TsDb3dPolylineVertex>()) {
        if (v->vertexType() != k3dControlVertex) {
            points.push_back(v->position());
        }
    }
    // The polyline is closed only with three or more points, because with two the closing segment
    // would retrace the one already there.
    if (mClosed && points.size() > 2) {
        points.push_back(points.front());
    }
    return points;
}

Tesk::ErrorStatus TsDb3dPolyline::getStartPoint(TsGePoint3d& point) const {
    const std::vector<TsGePoint3d> points = drawnPoints();
    if (points.empty()) {
        return Tesk::eDegenerateGeometry;
    }
    point = points.front();
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDb3dPolyline::getEndPoint(TsGePoint3d& point) const {
    const std::vector<TsGePoint3d> points = drawnPoints();
    if (points.empty()) {
        return Tesk::eDegenerateGeometry;
    }
    point = points.back();
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDb3dPolyline::transformBy(const TsGeMatrix3d& m) {
    mVertices.transformBy(m);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDb3dPolyline::explode(TsArray<TsDbEntity*>& entities) const {
    const std::vector<TsGePoint3d> points = drawnPoints();
    for (size_t i = 1; i < points.size(); ++i) {
        // Consecutive equal points would give a zero-length line, so none is made; each line that
        // is made belongs to the caller.
        if (points[i - 1].isEqualTo(points[i])) {
            continue;
        }
        auto* line = new TsDbLine(points[i - 1], points[i]);
        line->setPropertiesFrom(*this);
        entities.append(line);
    }
    return Tesk::eOk;
}

bool TsDb3dPolyline::worldDraw(TsGiWorldDraw* draw) {
    const std::vector<TsGePoint3d> points = drawnPoints();
    // With fewer than two points nothing is drawn, yet drawing still reports success.
    if (points.size() >= 2) {
        draw->geometry().polyline(static_cast<std::uint32_t>(points.size()), points.data());
    }
    return true;
}
