#ifndef FACETRON_HOST_DB_TSDBSPLINE_H
#define FACETRON_HOST_DB_TSDBSPLINE_H

#include "platform/host/TsArray.h"
#include "platform/host/db/TsDbCurve.h"

// A NURBS curve: degree, control points, knots (control points + degree + 1 of them) and, for a
// rational spline, one weight per control point. Fit points read from a drawing are kept beside
// it; a spline given only by fit points has no NURBS data.
class TsDbSpline : public TsDbCurve {
public:
    TSDB_DECLARE_MEMBERS(TsDbSpline)

    TsDbSpline() = default;
    // A non-rational spline when weights is empty.
    TsDbSpline(int degree, const TsArray<TsGePoint3d>& controlPoints, const TsArray<double>& knots,
               const TsArray<double>& weights, double controlPtTol = 0, double knotTol = 0,
               bool periodic = false);

    Tesk::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const TsArray<TsGePoint3d>& controlPoints,
                                   const TsArray<double>& knots, const TsArray<double>& weights,
                                   double controlPtTol = 0, double knotTol = 0);
    // eNotApplicable for a spline without valid NURBS data (see isValidNurbs).
    Tesk::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                   TsArray<TsGePoint3d>& controlPoints, TsArray<double>& knots,
                                   TsArray<double>& weights, double& controlPtTol,
                                   double& knotTol) const;
    // Degree 1 to kMaxDegree, at least degree + 1 control points, the right number of
    // non-decreasing knots, a positive weight per control point when rational.
    bool isValidNurbs() const;
    // Evaluation costs the square of the degree; drawings use far less than this.
    static constexpr int kMaxDegree = 25;

    int degree() const { return mDegree; }
    bool isRational() const { return mRational; }
    bool isPeriodic() const { return mPeriodic; }
    int numControlPoints() const { return mControlPoints.length(); }
    const TsArray<TsGePoint3d>& controlPoints() const { return mControlPoints; }
    const TsArray<double>& knots() const { return mKnots; }
    const TsArray<double>& weights() const { return mWeights; }
    const TsArray<TsGePoint3d>& fitPoints() const { return mFitPoints; }
    void setFitPoints(const TsArray<TsGePoint3d>& points) { mFitPoints = points; }
    void setClosed(bool closed) { mClosed = closed; }
    // The curve's parameter range and the point at a parameter (valid NURBS data only).
    double startParam() const;
    double endParam() const;
    TsGePoint3d pointAtParam(double t) const;

    bool isClosed() const override { return mClosed; }
    Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                        bool extend = false) const override;
    Tesk::ErrorStatus getOrthoProjectedCurve(const TsGePlane& plane,
                                             TsDbCurve*& projected) const override;
    // Any affine transform, applied to the control (and fit) points.
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // A polyline through points of the curve (through the fit points when there is no NURBS
    // data).
    bool worldDraw(TsGiWorldDraw* draw) override;

private:
    int mDegree = 0;
    bool mRational = false;
    bool mClosed = false;
    bool mPeriodic = false;
    TsArray<TsGePoint3d> mControlPoints;
    TsArray<double> mKnots;
    TsArray<double> mWeights;
    TsArray<TsGePoint3d> mFitPoints;
    double mControlPtTol = 0;
    double mKnotTol = 0;
};

#endif
