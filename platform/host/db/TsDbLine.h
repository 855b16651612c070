/*
 * Declares a line entity stored as two end points, a thickness and an extrusion normal. It
 * overrides its base's curve queries, transform and drawing.
 */
#ifndef FACETRON_HOST_DB_TSDBLINE_H
#define FACETRON_HOST_DB_TSDBLINE_H

#include "platform/host/db/TsDbCurve.h"

// A straight segment, extruded along its normal by its thickness.
class TsDbLine : public TsDbCurve {
public:
    TSDB_DECLARE_MEMBERS(TsDbLine)

    TsDbLine() = default;
    // The two-point constructor keeps thickness 0 and the z-axis normal.
    TsDbLine(const TsGePoint3d& start, const TsGePoint3d& end) : mStart(start), mEnd(end) {}

    // startPoint answers the point directly, while getStartPoint is the curve-interface form that
    // reports through an argument and a status.
    TsGePoint3d startPoint() const { return mStart; }
    TsGePoint3d endPoint() const { return mEnd; }
    void setStartPoint(const TsGePoint3d& p) { mStart = p; }
    void setEndPoint(const TsGePoint3d& p) { mEnd = p; }
    double thickness() const { return mThickness; }
    void setThickness(double t) { mThickness = t; }
    TsGeVector3d normal() const { return mNormal; }
    // Only the direction is kept: (0, 0, 5) is stored as the z axis.
    void setNormal(const TsGeVector3d& n) { mNormal = n.normal(); }

    Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                        bool extend = false) const override;
    Tesk::ErrorStatus getOrthoProjectedCurve(const TsGePlane& plane,
                                             TsDbCurve*& projected) const override;
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // Without thickness a two-point polyline; with it, the outline of the swept rectangle.
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    TsGePoint3d mStart;
    TsGePoint3d mEnd;
    double mThickness = 0;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
};

#endif
