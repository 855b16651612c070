#ifndef FACETRON_HOST_DB_TSDBELLIPSE_H
#define FACETRON_HOST_DB_TSDBELLIPSE_H

#include "platform/host/db/TsDbCurve.h"

// An elliptical arc: the points center + majorAxis cos t + minorAxis sin t for the parameter t
// from the start to the end parameter, where minorAxis = radiusRatio |majorAxis| along
// normal x majorAxis. Parameters 0 and 2 pi make the full ellipse.
class TsDbEllipse : public TsDbCurve {
public:
    TSDB_DECLARE_MEMBERS(TsDbEllipse)

    TsDbEllipse() = default;
    TsDbEllipse(const TsGePoint3d& center, const TsGeVector3d& unitNormal,
                const TsGeVector3d& majorAxis, double radiusRatio, double startParam = 0,
                double endParam = 6.283185307179586)
        : mCenter(center),
          mNormal(unitNormal.normal()),
          mMajorAxis(majorAxis),
          mRadiusRatio(radiusRatio),
          mStartParam(startParam),
          mEndParam(endParam) {}

    void set(const TsGePoint3d& center, const TsGeVector3d& unitNormal,
             const TsGeVector3d& majorAxis, double radiusRatio, double startParam = 0,
             double endParam = 6.283185307179586);
    TsGePoint3d center() const { return mCenter; }
    TsGeVector3d normal() const { return mNormal; }
    TsGeVector3d majorAxis() const { return mMajorAxis; }
    TsGeVector3d minorAxis() const;
    double radiusRatio() const { return mRadiusRatio; }
    double startParam() const { return mStartParam; }
    double endParam() const { return mEndParam; }
    void setStartParam(double t) { mStartParam = t; }
    void setEndParam(double t) { mEndParam = t; }
    void setRadiusRatio(double ratio) { mRadiusRatio = ratio; }
    TsGePoint3d pointAtParam(double t) const;

    bool isClosed() const override;
    Tesk::ErrorStatus getStartPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getEndPoint(TsGePoint3d& point) const override;
    Tesk::ErrorStatus getClosestPointTo(const TsGePoint3d& given, TsGePoint3d& closest,
                                        bool extend = false) const override;
    Tesk::ErrorStatus getOrthoProjectedCurve(const TsGePlane& plane,
                                             TsDbCurve*& projected) const override;
    // Any affine transform: the image's axes are found from the images of the two axes.
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // A polyline through points no farther than the deviation from the curve.
    bool worldDraw(TsGiWorldDraw* draw) override;

    // The ellipse centre + u cos t + v sin t (u and v any conjugate semi-diameters) over the
    // parameter range [t0, t1] of that form, as principal axes; null when u and v are parallel.
    static TsDbEllipse* fromConjugate(const TsGePoint3d& center, const TsGeVector3d& u,
                                      const TsGeVector3d& v, double t0, double t1);

private:
    TsGePoint3d mCenter;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
    TsGeVector3d mMajorAxis = TsGeVector3d::kXAxis;
    double mRadiusRatio = 1;
    double mStartParam = 0;
    double mEndParam = 6.283185307179586;
};

#endif
