// Lines, circles, arcs, ellipses and points.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbGeometrySupport.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"

using namespace tsdb_internal;

namespace {

// Lifts a thickness along a normal through a transform: the thickness vector's image length,
// signed by whether it still points along the transformed normal.
double transformedThickness(const TsGeMatrix3d& m, const TsGeVector3d& normal, double thickness,
                            const TsGeVector3d& newNormal) {
    // Zero stays zero under any transform, so no vector work is done for flat entities.
    if (thickness == 0) {
        return 0;
    }
    // The thickness is carried as a vector so that scaling along the normal changes it. With
    // normal (0,0,1), thickness 3 and a uniform scale of 2, t is (0,0,6).
    const TsGeVector3d t = m * (normal * thickness);
    // Only the component along newNormal is kept. The result is a signed length when newNormal is
    // a unit vector (6 in the example above), and 0 when newNormal is the zero vector.
    return t.dotProduct(newNormal);
}

// Projects p onto the line through a and b as a fraction t of the segment. For a=(0,0,0),
// b=(2,0,0) and p=(3,1,0), t is 6/4 = 1.5, which gives b when clamped and (3,0,0) with extend.
TsGePoint3d closestOnSegment(const TsGePoint3d& a, const TsGePoint3d& b, const TsGePoint3d& p,
                             bool extend) {
    const TsGeVector3d d = b - a;
    const double l2 = d.lengthSqrd();
    // Written as a negated comparison so that a zero or NaN squared length takes this branch; a
    // degenerate segment answers its start instead of dividing by zero.
    if (!(l2 > 0)) {
        return a;
    }
    double t = (p - a).dotProduct(d) / l2;
    if (!extend) {
        t = std::clamp(t, 0.0, 1.0);
    }
    return a + d * t;
}

// The parameter in [t0, t1] of the point of f nearest to p: sampling, then golden-section
// refinement around the best sample.
template <class F>
double nearestParam(const F& f, double t0, double t1, const TsGePoint3d& p) {
    // The coarse pass evaluates f at t0 and at 256 evenly spaced points up to t1. The refinement
    // below searches only within one spacing of the best of these, so a nearer point between other
    // samples is not found.
    constexpr int kSamples = 256;
    // With the strict comparison below, ties keep the earliest parameter.
    double best = t0, bestD = f(t0).distanceTo(p);
    for (int i = 1; i <= kSamples; ++i) {
        const double t = t0 + (t1 - t0) * i / kSamples;
        const double d = f(t).distanceTo(p);
        if (d < bestD) {
            best = t;
            bestD = d;
        }
    }
    // The bracket is one sample spacing either side of the best sample, clipped to [t0, t1].
    const double h = (t1 - t0) / kSamples;
    double a = std::max(t0, best - h), b = std::min(t1, best + h);
    // The reciprocal of the golden ratio, (sqrt(5) - 1) / 2.
    const double g = 0.6180339887498949;
    // Each pass keeps a fraction g of the bracket, so 100 passes shrink it by about g^100, roughly
    // 1e-21. The loop stops at that count or at the relative width limit, whichever comes first.
    // Each pass evaluates f twice and reuses no earlier value.
    for (int i = 0; i < 100 && b - a > 1e-15 * (1 + std::fabs(a)); ++i) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        // Keeps the sub-bracket around the nearer of the two interior points; this assumes the
        // distance has a single minimum inside the bracket.
        if (f(c).distanceTo(p) < f(d).distanceTo(p)) {
            b = d;
        } else {
            a = c;
        }
    }
    const double t = (a + b) / 2;
    // The refined midpoint is used only when it beats the best sample, so the answer is never
    // worse than the coarse pass.
    return f(t).distanceTo(p) < bestD ? t : best;
}

// The ellipse through centre + x cos t + y sin t for t in [t0, t1], projected orthogonally
// onto a plane; null when it degenerates (seen edge-on).
TsDbEllipse* projectedConic(const TsGePoint3d& centre, const TsGeVector3d& x, const TsGeVector3d& y,
                            const TsGePlane& plane, double t0, double t1) {
    // Orthogonal projection is affine, so the image of centre + x cos t + y sin t is the projected
    // centre plus the projected vectors times cos t and sin t. Each vector loses its component
    // along the plane normal.
    const TsGeVector3d pn = plane.normal();
    // Whether the result is null is decided by fromConjugate, which refuses only a major semi-axis
    // without a positive finite length.
    return TsDbEllipse::fromConjugate(plane.closestPointTo(centre), x - pn * x.dotProduct(pn),
                                      y - pn * y.dotProduct(pn), t0, t1);
}

// Hands a curve made from an entity to the caller with the entity's properties, or reports
// that it degenerated.
template <class Out>
Tesk::ErrorStatus handOver(TsDbEllipse* made, const TsDbEntity& from, Out*& out) {
    // Callers set out to null beforehand, so a failure leaves it null.
    if (made == nullptr) {
        return Tesk::eDegenerateGeometry;
    }
    // Out is TsDbCurve for projections and TsDbEntity for transformed copies; in both cases the
    // new ellipse is not placed in any database here.
    made->setPropertiesFrom(from);
    out = made;
    return Tesk::eOk;
}

}  // namespace

// ---- TsDbLine

Tesk::ErrorStatus TsDbLine::getStartPoint(TsGePoint3d& point) const {
    point = mStart;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbLine::getEndPoint(TsGePoint3d& point) const {
    point = mEnd;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbLine::getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                              bool extend) const {
    // Lines honour extend by dropping the clamp to the segment.
    closest = closestOnSegment(mStart, mEnd, given, extend);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbLine::getOrthoProjectedCurve(const TsGePlane& plane,
                                                   TsDbCurve*& projected) const {
    // Reset first so that every failing return leaves null.
    projected = nullptr;
    // Both ends are dropped perpendicularly onto the plane.
    const TsGePoint3d a = plane.closestPointTo(mStart), b = plane.closestPointTo(mEnd);
    // A line parallel to the plane normal projects to one point, within isEqualTo's tolerance, and
    // is refused.
    if (a.isEqualTo(b)) {
        return Tesk::eDegenerateGeometry;
    }
    // Starting from a copy keeps every field of this line other than the four set below.
    auto* line = new TsDbLine(*this);
    line->mStart = a;
    line->mEnd = b;
    // A projected curve is flat, so the thickness is dropped and the normal becomes the plane's.
    line->mThickness = 0;
    line->mNormal = plane.normal();
    projected = line;
    return Tesk::eOk;
}

// There is no check of the transform, since a segment's image under any affine map is a segment.
// The new normal and thickness are worked out from the old normal before anything moves.
Tesk::ErrorStatus TsDbLine::transformBy(const TsGeMatrix3d& m) {
    const TsGeVector3d n = transformedNormal(m, mNormal);
    mThickness = transformedThickness(m, mNormal, mThickness, n);
    mStart.transformBy(m);
    mEnd.transformBy(m);
    // When the normal collapses, the old one is kept. transformedThickness has already returned 0
    // in that case, because its dot product was taken with a zero vector.
    if (!n.isZeroLength()) {
        mNormal = n;
    }
    return Tesk::eOk;
}

bool TsDbLine::worldDraw(TsGiWorldDraw* draw) {
    // Without thickness a line is one segment.
    if (mThickness == 0) {
        const TsGePoint3d points[2] = {mStart, mEnd};
        draw->geometry().polyline(2, points);
        return true;
    }
    const TsGeVector3d up = mNormal * mThickness;
    // With thickness, the line draws the outline of its extruded rectangle: both ends, both ends
    // raised along the normal, then back to the start to close it.
    const TsGePoint3d points[5] = {mStart, mEnd, mEnd + up, mStart + up, mStart};
    draw->geometry().polyline(5, points);
    return true;
}

// ---- TsDbCircle

Tesk::ErrorStatus TsDbCircle::getStartPoint(TsGePoint3d& point) const {
    // perpVector of the normal serves as the in-plane x axis at angle 0; arcs measure their angles
    // from the same axis.
    point = mCenter + mNormal.perpVector() * mRadius;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbCircle::getEndPoint(TsGePoint3d& point) const {
    // A closed curve ends where it starts.
    return getStartPoint(point);
}

Tesk::ErrorStatus TsDbCircle::getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                                bool) const {
    const TsGeVector3d d = given - mCenter;
    // This is the direction to given within the circle's plane; the nearest circle point lies on
    // that ray at one radius.
    TsGeVector3d inPlane = (d - mNormal * d.dotProduct(mNormal)).normal();
    if (inPlane.isZeroLength()) {
        inPlane = mNormal.perpVector();  // every point is nearest: take the start
    }
    closest = mCenter + inPlane * mRadius;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbCircle::getOrthoProjectedCurve(const TsGePlane& plane,
                                                     TsDbCurve*& projected) const {
    projected = nullptr;
    // x lies along the angle-0 axis, scaled by the radius, and y is x turned a quarter turn about
    // the normal, so the circle is centre + x cos t + y sin t for t from 0 to 2 pi.
    const TsGeVector3d x = mNormal.perpVector() * mRadius;
    return handOver(projectedConic(mCenter, x, mNormal.crossProduct(x), plane, 0, kTwoPi), *this,
                    projected);
}

Tesk::ErrorStatus TsDbCircle::transformBy(const TsGeMatrix3d& m) {
    // Checked before anything changes, so a refused transform leaves the circle untouched.
    // Non-uniform scaling is served by getTransformedCopy, which can produce an ellipse.
    if (!m.isUniScaledOrtho()) {
        return Tesk::eCannotScaleNonUniformly;
    }
    const TsGeVector3d n = transformedNormal(m, mNormal);
    mThickness = transformedThickness(m, mNormal, mThickness, n);
    mCenter.transformBy(m);
    // The radius follows the transform's uniform scale.
    mRadius *= m.scale();
    // Unlike lines and points, the circle replaces its normal without a zero-length check.
    mNormal = n;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbCircle::getTransformedCopy(const TsGeMatrix3d& m, TsDbEntity*& copy) const {
    // Transforms that keep circles circular take the generic TsDbEntity path.
    if (m.isUniScaledOrtho()) {
        return TsDbEntity::getTransformedCopy(m, copy);
    }
    copy = nullptr;
    const TsGeVector3d x = mNormal.perpVector() * mRadius;
    const TsGeVector3d y = mNormal.crossProduct(x);
    // Otherwise the images of the two conjugate radii define the ellipse the circle becomes.
    // Stretching a unit circle in the XY plane by 2 along x gives semi-axes 2 and 1.
    return handOver(TsDbEllipse::fromConjugate(m * mCenter, m * x, m * y, 0, kTwoPi), *this, copy);
}

bool TsDbCircle::worldDraw(TsGiWorldDraw* draw) {
    draw->geometry().circle(mCenter, mRadius, mNormal);
    if (mThickness != 0) {
        // Thickness adds a second circle raised along the normal; no sides are drawn.
        draw->geometry().circle(mCenter + mNormal * mThickness, mRadius, mNormal);
    }
    return true;
}

// ---- TsDbArc

double TsDbArc::sweepAngle() const {
    // Both ends are normalized before subtracting, and a non-positive difference adds a full turn.
    // Start 3 pi/2 and end pi/2 give -pi + 2 pi = pi, and equal angles give a full circle rather
    // than nothing.
    double s = normalizeAngle(mEndAngle) - normalizeAngle(mStartAngle);
    if (s <= 0) {
        s += kTwoPi;
    }
    return s;
}

TsGePoint3d TsDbArc::pointAtAngle(double angle) const {
    const TsGeVector3d x = mNormal.perpVector();
    const TsGeVector3d y = mNormal.crossProduct(x);
    // Angles turn from x toward y = normal x x, which is counterclockwise when seen from the
    // normal's tip.
    return mCenter + (x * std::cos(angle) + y * std::sin(angle)) * mRadius;
}

Tesk::ErrorStatus TsDbArc::getStartPoint(TsGePoint3d& point) const {
    point = pointAtAngle(mStartAngle);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbArc::getEndPoint(TsGePoint3d& point) const {
    point = pointAtAngle(mEndAngle);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbArc::getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                             bool extend) const {
    const TsGeVector3d x = mNormal.perpVector();
    const TsGeVector3d y = mNormal.crossProduct(x);
    const TsGeVector3d d = given - mCenter;
    // This is the in-plane angle of given, in the same frame as the arc's angles; a point on the
    // axis gives atan2(0, 0) = 0.
    const double a = normalizeAngle(std::atan2(d.dotProduct(y), d.dotProduct(x)));
    const double from = normalizeAngle(mStartAngle);
    // Measures how far past the start the angle lies, going the arc's way, wrapped into one turn.
    double rel = a - from;
    if (rel < 0) {
        rel += kTwoPi;
    }
    // Inside the sweep, or with extend (which treats the arc as its full circle), the radial point
    // is the nearest.
    if (extend || rel <= sweepAngle()) {
        closest = pointAtAngle(a);
        return Tesk::eOk;
    }
    TsGePoint3d s, e;
    getStartPoint(s);
    getEndPoint(e);
    // Outside the sweep the nearer end wins, and the start wins a tie.
    closest = s.distanceTo(given) <= e.distanceTo(given) ? s : e;
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbArc::getOrthoProjectedCurve(const TsGePlane& plane,
                                                  TsDbCurve*& projected) const {
    projected = nullptr;
    const TsGeVector3d x = mNormal.perpVector() * mRadius;
    // The parameter range runs upward from the normalized start by the sweep, never backwards.
    const double t0 = normalizeAngle(mStartAngle);
    return handOver(
        projectedConic(mCenter, x, mNormal.crossProduct(x), plane, t0, t0 + sweepAngle()), *this,
        projected);
}

Tesk::ErrorStatus TsDbArc::transformBy(const TsGeMatrix3d& m) {
    if (!m.isUniScaledOrtho()) {
        return Tesk::eCannotScaleNonUniformly;
    }
    // The ends are taken in the old frame so that they can be moved with the centre and measured
    // again.
    TsGePoint3d s, e;
    getStartPoint(s);
    getEndPoint(e);
    const TsGeVector3d n = transformedNormal(m, mNormal);
    mThickness = transformedThickness(m, mNormal, mThickness, n);
    mCenter.transformBy(m);
    mRadius *= m.scale();
    mNormal = n;
    s.transformBy(m);
    e.transformBy(m);
    // A mirrored arc runs the other way round its new normal: its ends swap.
    if (isMirroring(m)) {
        std::swap(s, e);
    }
    // The new normal's perpVector need not be the image of the old x axis. The angles are
    // therefore measured afresh from the moved ends instead of being carried over.
    const TsGeVector3d x = mNormal.perpVector();
    mStartAngle = x.angleTo(s - mCenter, mNormal);
    mEndAngle = x.angleTo(e - mCenter, mNormal);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbArc::getTransformedCopy(const TsGeMatrix3d& m, TsDbEntity*& copy) const {
    if (m.isUniScaledOrtho()) {
        return TsDbEntity::getTransformedCopy(m, copy);
    }
    copy = nullptr;
    const TsGeVector3d x = mNormal.perpVector() * mRadius;
    const TsGeVector3d y = mNormal.crossProduct(x);
    // Takes the same conic route as the circle, limited to the arc's upward parameter range.
    const double t0 = normalizeAngle(mStartAngle);
    return handOver(TsDbEllipse::fromConjugate(m * mCenter, m * x, m * y, t0, t0 + sweepAngle()),
                    *this, copy);
}

bool TsDbArc::worldDraw(TsGiWorldDraw* draw) {
    const TsGeVector3d x = mNormal.perpVector();
    const TsGeVector3d y = mNormal.crossProduct(x);
    const TsGeVector3d start = x * std::cos(mStartAngle) + y * std::sin(mStartAngle);
    // The start direction comes from the raw start angle, which needs no normalization because cos
    // and sin are periodic.
    draw->geometry().circularArc(mCenter, mRadius, mNormal, start, sweepAngle(), kTsGiArcSimple);
    if (mThickness != 0) {
        draw->geometry().circularArc(mCenter + mNormal * mThickness, mRadius, mNormal, start,
                                     sweepAngle(), kTsGiArcSimple);
    }
    return true;
}

// ---- TsDbEllipse

void TsDbEllipse::set(const TsGePoint3d& center, const TsGeVector3d& unitNormal,
                      const TsGeVector3d& majorAxis, double radiusRatio, double startParam,
                      double endParam) {
    mCenter = center;
    // The normal is stored as a unit vector, whatever was passed in.
    mNormal = unitNormal.normal();
    mMajorAxis = majorAxis;
    mRadiusRatio = radiusRatio;
    mStartParam = startParam;
    mEndParam = endParam;
}

TsGeVector3d TsDbEllipse::minorAxis() const {
    // The minor axis is the major axis turned a quarter turn about the normal and scaled by the
    // ratio. Major (2,0,0), normal (0,0,1) and ratio 0.5 give (0,1,0).
    return mNormal.crossProduct(mMajorAxis) * mRadiusRatio;
}

TsGePoint3d TsDbEllipse::pointAtParam(double t) const {
    // t is the eccentric parameter, not the geometric angle from the centre, except when the ratio
    // is 1.
    return mCenter + mMajorAxis * std::cos(t) + minorAxis() * std::sin(t);
}

bool TsDbEllipse::isClosed() const {
    // Only a sweep of a full turn, within 1e-6, counts as closed; fromConjugate stores full
    // ellipses as exactly 0 to 2 pi.
    return std::fabs(mEndParam - mStartParam - kTwoPi) <= 1e-6;
}

Tesk::ErrorStatus TsDbEllipse::getStartPoint(TsGePoint3d& point) const {
    point = pointAtParam(mStartParam);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbEllipse::getEndPoint(TsGePoint3d& point) const {
    point = pointAtParam(mEndParam);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbEllipse::getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                                 bool) const {
    // An end parameter below the start is lifted by a turn so the search range increases; extend
    // has no effect on ellipses.
    double t1 = mEndParam;
    if (t1 < mStartParam) {
        t1 += kTwoPi;
    }
    const double t =
        nearestParam([this](double s) { return pointAtParam(s); }, mStartParam, t1, given);
    closest = pointAtParam(t);
    return Tesk::eOk;
}

Tesk::ErrorStatus TsDbEllipse::getOrthoProjectedCurve(const TsGePlane& plane,
                                                      TsDbCurve*& projected) const {
    projected = nullptr;
    return handOver(projectedConic(mCenter, mMajorAxis, minorAxis(), plane, mStartParam, mEndParam),
                    *this, projected);
}

Tesk::ErrorStatus TsDbEllipse::transformBy(const TsGeMatrix3d& m) {
    // Any affine map takes an ellipse to an ellipse, so there is no uniform-scale check. The
    // images of the two semi-axes are conjugate radii of the result, and fromConjugate finds its
    // principal axes.
    TsDbEllipse* e =
        fromConjugate(m * mCenter, m * mMajorAxis, m * minorAxis(), mStartParam, mEndParam);
    // On failure the ellipse stays exactly as it was.
    if (e == nullptr) {
        return Tesk::eDegenerateGeometry;
    }
    mCenter = e->mCenter;
    mNormal = e->mNormal;
    mMajorAxis = e->mMajorAxis;
    mRadiusRatio = e->mRadiusRatio;
    mStartParam = e->mStartParam;
    mEndParam = e->mEndParam;
    // The temporary only carried the results and is freed here.
    delete e;
    return Tesk::eOk;
}

TsDbEllipse* TsDbEllipse::fromConjugate(const TsGePoint3d& center, const TsGeVector3d& u,
                                        const TsGeVector3d& v, double t0, double t1) {
    // Principal axes of c + u cos t + v sin t: the parameter s where the point's distance from
    // the centre is extreme solves tan 2s = 2 u.v / (u.u - v.v).
    const double s = 0.5 * std::atan2(2 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
    // Rewriting t as tau + s gives c + major cos tau + minor sin tau, and these two vectors are
    // perpendicular at the extreme s. For u=(1,0,0) and v=(0,2,0), s = atan2(0, -3)/2 = pi/2,
    // which gives major (0,2,0) and minor (-1,0,0).
    TsGeVector3d major = u * std::cos(s) + v * std::sin(s);
    TsGeVector3d minor = v * std::cos(s) - u * std::sin(s);
    double shift = s;
    // Keeps major the longer vector. The quarter-turn shift leaves the curve unchanged, since
    // major cos tau + minor sin tau equals minor cos(tau - pi/2) - major sin(tau - pi/2).
    if (minor.length() > major.length()) {
        const TsGeVector3d m = major;
        major = minor;
        minor = -m;
        shift += kTwoPi / 4;
    }
    const double a = major.length();
    // Null when both conjugate radii vanish (a radius-0 circle, for example) or when the length is
    // not finite.
    if (!(a > 0) || !std::isfinite(a)) {
        return nullptr;
    }
    // The normal follows the sense the parameter turns in; a collapsed ellipse (ratio 0) keeps
    // the normal of u x v when it has one.
    TsGeVector3d normal = major.crossProduct(minor).normal();
    if (normal.isZeroLength()) {
        normal = u.crossProduct(v).normal();
    }
    if (normal.isZeroLength()) {
        // Last resort when minor and u x v are both zero, that is when u and v are parallel: some
        // unit vector perpendicular to the major axis.
        normal = major.perpVector().crossProduct(major).normal();
    }
    // Clamped so that rounding on a near-circle cannot leave a ratio above 1.
    const double ratio = std::min(1.0, minor.length() / a);
    double start = t0 - shift, end = t1 - shift;
    // A full turn is stored as exactly 0 to 2 pi, whatever the shift, which keeps isClosed true.
    if (std::fabs(t1 - t0 - kTwoPi) <= 1e-9) {
        start = 0;
        end = kTwoPi;
    } else {
        // Otherwise the start is normalized and the end follows by the same sweep, keeping both
        // direction and length. In the example above with t0 = 0 and t1 = pi/2, start -pi/2 and
        // end 0 become 3 pi/2 and 2 pi if normalizeAngle maps into [0, 2 pi).
        const double sweep = end - start;
        start = normalizeAngle(start);
        end = start + sweep;
    }
    return new TsDbEllipse(center, normal, major, ratio, start, end);
}

bool TsDbEllipse::worldDraw(TsGiWorldDraw* draw) {
    // Reversed parameters are wrapped into a positive sweep, and equal ones draw a full turn.
    double sweep = mEndParam - mStartParam;
    if (sweep <= 0) {
        sweep += kTwoPi;
    }
    const unsigned n = chordCount(draw, mCenter, mMajorAxis.length(), sweep);
    std::vector<TsGePoint3d> points;
    // n chords need n + 1 points, the last one at the end parameter.
    for (unsigned i = 0; i <= n; ++i) {
        points.push_back(pointAtParam(mStartParam + sweep * i / n));
    }
    draw->geometry().polyline(static_cast<std::uint32_t>(points.size()), points.data());
    return true;
}

// ---- TsDbPoint

Tesk::ErrorStatus TsDbPoint::transformBy(const TsGeMatrix3d& m) {
    // Handled the same way as a line: any transform is accepted, and the old normal is kept if the
    // new one collapses.
    const TsGeVector3d n = transformedNormal(m, mNormal);
    mThickness = transformedThickness(m, mNormal, mThickness, n);
    mPosition.transformBy(m);
    if (!n.isZeroLength()) {
        mNormal = n;
    }
    return Tesk::eOk;
}

bool TsDbPoint::worldDraw(TsGiWorldDraw* draw) {
    // A flat point is drawn as a polyline whose two vertices coincide; with thickness it becomes a
    // segment along the normal.
    const TsGePoint3d points[2] = {mPosition,
                                   mThickness != 0 ? mPosition + mNormal * mThickness : mPosition};
    draw->geometry().polyline(2, points);
    return true;
}
