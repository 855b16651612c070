#ifndef FACETRON_HOST_GI_TSGIGEOMETRY_H
#define FACETRON_HOST_GI_TSGIGEOMETRY_H

#include <cstdint>

#include "platform/host/TsRxObject.h"
#include "platform/host/ge/TsGeMatrix3d.h"
#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/ge/TsGeVector3d.h"
#include "platform/host/gi/TsGiTypes.h"

class TsDbPolyline;
class TsGiDrawable;

// The drawing primitives an entity calls while it draws itself. Whoever draws (a display, an
// exporter, a capture) implements them. Coordinates are in the current model space: the top of
// the model-transform stack maps them to world space.
//
// Primitives answer true when the drawing should stop (the caller aborted), except the
// transform stack's push and pop, which answer whether they did what was asked.
class TsGiGeometry : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsGiGeometry)

    virtual TsGeMatrix3d getModelToWorldTransform() const = 0;
    virtual TsGeMatrix3d getWorldToModelTransform() const = 0;
    // Pushes the coordinate system of a plane with this normal (arbitrary-axis rule), or a
    // matrix, on top of the current transform.
    virtual bool pushModelTransform(const TsGeVector3d& normal) = 0;
    virtual bool pushModelTransform(const TsGeMatrix3d& matrix) = 0;
    virtual bool popModelTransform() = 0;

    virtual bool circle(const TsGePoint3d& center, double radius, const TsGeVector3d& normal) = 0;
    virtual bool circle(const TsGePoint3d& p1, const TsGePoint3d& p2, const TsGePoint3d& p3) = 0;
    // An arc from center + radius * startVector (normalised), turning sweepAngle about normal.
    virtual bool circularArc(const TsGePoint3d& center, double radius, const TsGeVector3d& normal,
                             const TsGeVector3d& startVector, double sweepAngle,
                             TsGiArcType arcType = kTsGiArcSimple) = 0;
    virtual bool circularArc(const TsGePoint3d& start, const TsGePoint3d& point,
                             const TsGePoint3d& end, TsGiArcType arcType = kTsGiArcSimple) = 0;
    // An open polyline through n points; selection marker i + baseSubEntMarker belongs to the
    // segment from point i to i + 1 unless the base marker is -1.
    virtual bool polyline(std::uint32_t n, const TsGePoint3d* points,
                          const TsGeVector3d* normal = nullptr,
                          std::int32_t baseSubEntMarker = -1) = 0;
    // A closed polygon through n points (filled when the fill type says so).
    virtual bool polygon(std::uint32_t n, const TsGePoint3d* points) = 0;
    // A grid of rows x columns points, row by row. Edge data, when given, holds one value per
    // grid edge: first the edges along the rows ((rows) x (columns - 1), row by row), then the
    // edges along the columns ((rows - 1) x columns, row by row).
    virtual bool mesh(std::uint32_t rows, std::uint32_t columns, const TsGePoint3d* points,
                      const TsGiEdgeData* edgeData = nullptr) = 0;
    // Faces over shared vertices. The face list holds, for each face, its vertex count and
    // that many vertex indices; a negative count makes the face a hole of the face before it.
    // Edge data, when given, holds one value per face edge in face-list order (edge i of a face
    // runs from its vertex i to vertex i + 1, the last back to the first).
    virtual bool shell(std::uint32_t numVertices, const TsGePoint3d* vertices,
                       std::uint32_t faceListSize, const std::int32_t* faceList,
                       const TsGiEdgeData* edgeData = nullptr) = 0;
    virtual bool text(const TsGePoint3d& position, const TsGeVector3d& normal,
                      const TsGeVector3d& direction, double height, double width, double oblique,
                      const char* message) = 0;
    virtual bool xline(const TsGePoint3d& p1, const TsGePoint3d& p2) = 0;
    virtual bool ray(const TsGePoint3d& base, const TsGePoint3d& through) = 0;
    // A lightweight polyline drawn whole: numSegs segments from fromIndex (0 = all).
    virtual bool pline(const TsDbPolyline& polyline, std::uint32_t fromIndex = 0,
                       std::uint32_t numSegs = 0) = 0;
    // Another drawable drawn in place (a block's entity, say).
    virtual bool draw(TsGiDrawable* drawable) = 0;
};

// The primitives available to the view-independent drawing.
class TsGiWorldGeometry : public TsGiGeometry {
public:
    TSRX_DECLARE_MEMBERS(TsGiWorldGeometry)

    // A line given in world coordinates.
    virtual bool worldLine(const TsGePoint3d points[2]) = 0;
};

// The primitives available to the drawing for one viewport, with the eye-space polylines.
class TsGiViewportGeometry : public TsGiGeometry {
public:
    TSRX_DECLARE_MEMBERS(TsGiViewportGeometry)

    virtual bool polylineEye(std::uint32_t n, const TsGePoint3d* points) = 0;
    virtual bool polygonEye(std::uint32_t n, const TsGePoint3d* points) = 0;
};

#endif
