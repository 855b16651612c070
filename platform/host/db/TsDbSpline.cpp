/*
 * Implements a NURBS spline kept as degree, control points, knots, optional weights and
 * tolerances, with fit points as a fallback when that data is invalid. Every query checks
 * isValidNurbs first. pointAtParam evaluates the curve with de Boor's algorithm, and the start and
 * end points, the closest-point search and drawing are all built on it. Projection and
 * transformation move control points and fit points alike and leave knots and weights unchanged.
 */
#include "platform/host/db/TsDbSpline.h"

#include <cmath>
#include <vector>

#include "platform/host/db/TsDbGeometrySupport.h"

TsDbSpline::TsDbSpline(int degree, const TsArray<TsGePoint3d>& controlPoints,
                       const TsArray<double>& knots, const TsArray<double>& weights,
                       double controlPtTol, double knotTol, bool periodic) {
    // A non-empty weights array makes the spline rational, and closure is derived afterwards from
    // whether the curve starts and ends at the same point.
    setNurbsData(degree, !weights.isEmpty(), false, periodic, controlPoints, knots, weights,
                 controlPtTol, knotTol);
    if (isValidNurbs()) {
        TsGePoint3d s, e;
        getStartPoint(s);
        getEndPoint(e);
        mClosed = s.isEqualTo(e);
    }
}

Tesk::ErrorStatus TsDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const TsArray<TsGePoint3d>& controlPoints,
                                           const TsArray<double>& knots,
                                           const TsArray<double>& weights, double controlPtTol,
                                           double knotTol) {
    // Every field is stored even when the data is invalid; the returned status only reports the
    // problem.
    mDegree = degree;
    mRational = rational;
    mClosed = closed;
    mPeriodic = periodic;
    mControlPoints = controlPoints;
    mKnots = knots;
    // A non-rational spline drops its weights, so getNurbsData returns an empty array for them.
    mWeights = rational ? weights : TsArray<double>();
    mControlPtTol = controlPtTol;
    mKnotTol = knotTol;
    return isValidNurbs() ? Tesk::eOk : Tesk::eInvalidInput;
}

bool TsDbSpline::isValidNurbs() const {
    const int n = mControlPoints.length();
    // For example, degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots.
    if (mDegree < 1 || mDegree > kMaxDegree || n < mDegree + 1 ||
        mKnots.length() != n + mDegree + 1) {
        return false;
    }
    for (int i = 0; i < mKnots.length(); ++i) {
        if (!std::isfinite(mKnots[i]) || (i > 0 && mKnots[i] < mKnots[i - 1])) {
            return false;
        }
    }
    // The parameter range from knots[degree] to knots[n] must have positive length: knots
    // 0,0,0,0,1,1,1,1 with degree 3 and 4 control points give the range 0 to 1.
    if (!(mKnots[n] > mKnots[mDegree])) {
        return false;
    }
    if (mRational) {
        if (mWeights.length() != n) {
            return false;
        }
        for (double w : mWeights) {
            // Writing !(w > 0) also rejects NaN weights.
            if (!(w > 0) || !std::isfinite(w)) {
                return false;
            }
        }
    }
    return true;
}

Tesk::ErrorStatus TsDbSpline::getNurbsData(int& degree, bool& rational, bool& closed,
                                           bool& periodic, TsArray<TsGePoint3d>& controlPoints,
                                           TsArray<double>& knots, TsArray<double>& weights,
                                           double& controlPtTol, double& knotTol) const {
    if (!isValidNurbs()) {
        return Tesk::eNotApplicable;
    }
    degree = mDegree;
    rational = mRational;
    closed = mClosed;
    periodic = mPeriodic;
    controlPoints = mControlPoints;
    knots = mKnots;
    weights = mWeights;
    controlPtTol = mControlPtTol;
    knotTol = mKnotTol;
    return Tesk::eOk;
}

double TsDbSpline::startParam() const {
    // Invalid data gives 0 for both ends of the range.
    return isValidNurbs() ? mKnots[mDegree] : 0;
}

double TsDbSpline::endParam() const {
    return isValidNurbs() ? mKnots[mControlPoints.length()] : 0;
}

TsGePoint3d TsDbSpline::pointAtParam(double t) const {
    if (!isValidNurbs()) {
        return mFitPoints.isEmpty() ? TsGePoint3d() : mFitPoints[0];
    }
    // de Boor's algorithm in homogeneous coordinates.
    const int p = mDegree, n = mControlPoints.length();
    // t is clamped into the valid range, and k becomes the span with knots[k] <= t, capped at n -
    // 1 so that t at the end knot uses the last span instead of running past it.
    t = std::min(std::max(t, mKnots[p]), mKnots[n]);
    int k = p;
    while (k < n - 1 && t >= mKnots[k + 1]) {
        ++k;
    }
    // Each control point is multiplied by its weight, and the weight is kept as a fourth
    // coordinate that is divided out at the end; non-rational splines use weight 1.
    std::vector<double> hx(p + 1), hy(p + 1), hz(p + 1), hw(p + 1);
    for (int j = 0; j <= p; ++j) {
        const int i = k - p + j;
        const double w = mRational ? mWeights[i] : 1.0;
        hx[j] = mControlPoints[i].x * w;
        hy[j] = mControlPoints[i].y * w;
        hz[j] = mControlPoints[i].z * w;
        hw[j] = w;
    }
    for (int r = 1; r <= p; ++r) {
        // j runs downward so that hx[j - 1] still holds the previous level's value when hx[j] is
        // overwritten.
        for (int j = p; j >= r; --j) {
            const int i = k - p + j;
            const double d = mKnots[i + p - r + 1] - mKnots[i];
            // A zero-length interval from repeated knots gives alpha 0 instead of a division by
            // zero.
            const double a = d > 0 ? (t - mKnots[i]) / d : 0;
            hx[j] = (1 - a) * hx[j - 1] + a * hx[j];
            hy[j] = (1 - a) * hy[j - 1] + a * hy[j];
            hz[j] = (1 - a) * hz[j - 1] + a * hz[j];
            hw[j] = (1 - a) * hw[j - 1] + a * hw[j];
        }
    }
    return TsGePoint3d(hx[p] / hw[p], hy[p] / hw[p], hz[p] / hw[p]);
}

Tesk::ErrorStatus TsDbSpline::getStartPoint(TsGePoint3d& point) const {
    if (!isValidNurbs()) {
        return Tesk::eNotApplicable;
    }
    point = pointAtParam(startParam());
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbSpline::getEndPoint(TsGePoint3d& point) const {
    if (!isValidNurbs()) {
        return Tesk::eNotApplicable;
    }
    point = pointAtParam(endParam());
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbSpline::getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                                bool) const {
    if (!isValidNurbs()) {
        return Tesk::eNotApplicable;
    }
    const double t0 = startParam(), t1 = endParam();
    // A coarse pass checks 513 evenly spaced parameters, and a golden-section search then narrows
    // to within one sample step on either side of the best one.
    constexpr int kSamples = 512;
    double best = t0, bestD = pointAtParam(t0).distanceTo(given);
    for (int i = 1; i <= kSamples; ++i) {
        const double t = t0 + (t1 - t0) * i / kSamples;
        const double d = pointAtParam(t).distanceTo(given);
        if (d < bestD) {
            best = t;
            bestD = d;
        }
    }
    double a = std::max(t0, best - (t1 - t0) / kSamples);
    double b = std::min(t1, best + (t1 - t0) / kSamples);
    for (int i = 0; i < 100; ++i) {
        // 0.618... is the inverse golden ratio; each round keeps the side holding the nearer of
        // the two probes.
        const double c = b - 0.6180339887498949 * (b - a), d = a + 0.6180339887498949 * (b - a);
        if (pointAtParam(c).distanceTo(given) < pointAtParam(d).distanceTo(given)) {
            b = d;
        } else {
            a = c;
        }
    }
    const TsGePoint3d refined = pointAtParam((a + b) / 2);
    // The refined point is used only if it beats the best sample, so the result is never worse
    // than the sampling pass.
    closest = refined.distanceTo(given) < bestD ? refined : pointAtParam(best);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbSpline::getOrthoProjectedCurve(const TsGePlane& plane,
                                                     TsDbCurve*& projected) const {
    projected = nullptr;
    if (!isValidNurbs()) {
        return Tesk::eNotApplicable;
    }
    // An orthogonal projection is affine: projecting the control points projects the curve.
    auto* copy = new TsDbSpline(*this);
    // collapsed stays true only if every projected control point equals the first, as for a
    // straight spline along the plane's normal; that case deletes the copy and returns no curve.
    bool collapsed = true;
    for (TsGePoint3d& p : copy->mControlPoints) {
        p = plane.closestPointTo(p);
        collapsed = collapsed && p.isEqualTo(copy->mControlPoints[0]);
    }
    for (TsGePoint3d& p : copy->mFitPoints) {
        p = plane.closestPointTo(p);
    }
    if (collapsed) {
        delete copy;
        return Tesk::eDegenerateGeometry;
    }
    // On success the caller receives a new spline outside any database.
    projected = copy;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbSpline::transformBy(const TsGeMatrix3d& m) {
    // Every point is transformed by m, with no check on the matrix; knots and weights stay as they
    // are.
    for (TsGePoint3d& p : mControlPoints) {
        p.transformBy(m);
    }
    for (TsGePoint3d& p : mFitPoints) {
        p.transformBy(m);
    }
    return Tesk::eOk;
}

bool TsDbSpline::worldDraw(TsGiWorldDraw* draw) {
    std::vector<TsGePoint3d> points;
    if (isValidNurbs()) {
        // Sampling uses 16 steps per control point, capped at 1024: 10 control points give 160
        // steps and 161 points.
        const unsigned n = 16 * static_cast<unsigned>(mControlPoints.length());
        const unsigned count = n > 1024 ? 1024 : n;
        for (unsigned i = 0; i <= count; ++i) {
            points.push_back(pointAtParam(startParam() + (endParam() - startParam()) * i / count));
        }
    } else {
        // Invalid NURBS data falls back to the fit points drawn as a straight polyline; fewer than
        // two points draw nothing.
        points.assign(mFitPoints.begin(), mFitPoints.end());
    }
    if (points.size() >= 2) {
        draw->geometry().polyline(static_cast<std::uint32_t>(points.size()), points.data());
    }
    return true;
}
