#ifndef FACETRON_HOST_DB_TSDBCURVE_H
#define FACETRON_HOST_DB_TSDBCURVE_H

#include "platform/host/db/TsDbEntity.h"
#include "platform/host/ge/TsGePlane.h"
#include "platform/host/ge/TsGePoint3d.h"

// An entity that is one curve: lines, arcs, circles, ellipses, splines and polylines.
class TsDbCurve : public TsDbEntity {
public:
    TSRX_DECLARE_MEMBERS(TsDbCurve)

    virtual bool isClosed() const { return false; }
    virtual Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const;
    virtual Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const;
    // The point of the curve nearest to given (of the unbounded curve when extend is true,
    // where that means something).
    virtual Tesk::ErrorStatus getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                                bool extend = false) const;
    // The curve projected onto the plane along the plane's normal, as a new entity outside any
    // database (a line stays a line, a circle or arc becomes an ellipse, a spline stays a
    // spline). eDegenerateGeometry when the projection collapses to a point.
    virtual Tesk::ErrorStatus getOrthoProjectedCurve(const TsGePlane& plane,
                                                     TsDbCurve*& projected) const;

protected:
    TsDbCurve() = default;
    TsDbCurve(const TsDbCurve&) = default;
};

#endif
