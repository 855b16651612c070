#ifndef FACETRON_HOST_DB_TSDBPOLYLINE_H
#define FACETRON_HOST_DB_TSDBPOLYLINE_H

#include <vector>

#include "platform/host/db/TsDbCurve.h"
#include "platform/host/ge/TsGeCircArc2d.h"
#include "platform/host/ge/TsGeCircArc3d.h"
#include "platform/host/ge/TsGeLineSeg2d.h"
#include "platform/host/ge/TsGePoint2d.h"

// A lightweight polyline: a chain of 2D vertices in its own coordinate system (the plane normal
// to its normal, by the arbitrary-axis rule, lifted by its elevation). The segment from vertex
// i to the next is straight, or a circular arc when vertex i has a bulge (the tangent of a
// quarter of the included angle, positive counter-clockwise). A closed polyline has a segment
// from the last vertex back to the first.
class TsDbPolyline : public TsDbCurve {
public:
    TSDB_DECLARE_MEMBERS(TsDbPolyline)

    enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

    TsDbPolyline() = default;

    Tesk::ErrorStatus addVertexAt(unsigned index, const TsGePoint2d& point, double bulge = 0,
                                  double startWidth = 0, double endWidth = 0);
    unsigned numVerts() const { return static_cast<unsigned>(mVertices.size()); }
    // eInvalidIndex for an index past the end.
    Tesk::ErrorStatus getPointAt(unsigned index, TsGePoint2d& point) const;
    Tesk::ErrorStatus getPointAt(unsigned index, TsGePoint3d& point) const;  // world
    Tesk::ErrorStatus getBulgeAt(unsigned index, double& bulge) const;
    Tesk::ErrorStatus getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
    // Segments number 0 to numVerts - 2, plus numVerts - 1 when closed.
    unsigned numSegments() const;
    SegType segType(unsigned index) const;
    Tesk::ErrorStatus getLineSegAt(unsigned index, TsGeLineSeg2d& segment) const;
    Tesk::ErrorStatus getArcSegAt(unsigned index, TsGeCircArc2d& arc) const;
    Tesk::ErrorStatus getArcSegAt(unsigned index, TsGeCircArc3d& arc) const;  // world

    bool isClosed() const override { return mClosed; }
    void setClosed(bool closed) { mClosed = closed; }
    double elevation() const { return mElevation; }
    void setElevation(double e) { mElevation = e; }
    TsGeVector3d normal() const { return mNormal; }
    void setNormal(const TsGeVector3d& n) { mNormal = n.normal(); }
    double thickness() const { return mThickness; }
    void setThickness(double t) { mThickness = t; }
    // The polyline's coordinate system: 2D vertex (x, y) is the world point
    // ecs * (x, y, elevation).
    TsGeMatrix3d ecs() const;

    // Takes over the vertices, bulges, widths, closure, elevation, normal, thickness and the
    // entity properties of a simple or curve-fit TsDb2dPolyline (curve-fit vertices included).
    // eNotThatKindOfClass for anything else, eNotApplicable for a spline-fit polyline or when
    // asked to take over the id of an entity that is in a database.
    Tesk::ErrorStatus convertFrom(TsDbEntity*& entity, bool transferId = true);

    Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                        bool extend = false) const override;
    // Moves, turns, mirrors and scales uniformly; eCannotScaleNonUniformly otherwise.
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // One TsDbLine per straight segment and one TsDbArc per arc segment, in order; segments of
    // zero length give nothing.
    Tesk::ErrorStatus explode(TsArray<TsDbEntity*>& entities) const override;
    // The whole polyline through the pline primitive.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    struct Vertex {
        TsGePoint2d point;
        double bulge;
        double startWidth;
        double endWidth;
    };
    std::vector<Vertex> mVertices;
    bool mClosed = false;
    double mElevation = 0;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
    double mThickness = 0;
};

#endif
