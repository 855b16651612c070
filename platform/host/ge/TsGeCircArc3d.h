#ifndef FACETRON_HOST_GE_TSGECIRCARC3D_H
#define FACETRON_HOST_GE_TSGECIRCARC3D_H

#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/ge/TsGeVector3d.h"

// A bounded 3D circular arc of the host's geometry library: centre, unit normal, unit reference
// vector in the arc's plane, radius, and the start and end angles measured from the reference
// vector about the normal (right hand), startAng <= endAng.
class TsGeCircArc3d {
public:
    TsGeCircArc3d() = default;
    // A full circle; the reference vector is the normal's arbitrary-axis X direction.
    TsGeCircArc3d(const TsGePoint3d& center, const TsGeVector3d& normal, double radius);
    TsGeCircArc3d(const TsGePoint3d& center, const TsGeVector3d& normal, const TsGeVector3d& refVec,
                  double radius, double startAngle, double endAngle);
    // The arc from p1 through p2 to p3. Collinear or coincident points leave a null arc
    // (radius 0); isDegenerate tells.
    TsGeCircArc3d(const TsGePoint3d& p1, const TsGePoint3d& p2, const TsGePoint3d& p3);

    TsGePoint3d center() const { return mCenter; }
    TsGeVector3d normal() const { return mNormal; }
    TsGeVector3d refVec() const { return mRefVec; }
    double radius() const { return mRadius; }
    double startAng() const { return mStartAng; }
    double endAng() const { return mEndAng; }
    bool isDegenerate() const { return !(mRadius > 0); }
    bool isClosed(const TsGeTol& tol = TsGeContext::gTol) const;
    TsGePoint3d startPoint() const { return evalPoint(mStartAng); }
    TsGePoint3d endPoint() const { return evalPoint(mEndAng); }
    TsGePoint3d evalPoint(double angle) const;

private:
    TsGePoint3d mCenter;
    TsGeVector3d mNormal = TsGeVector3d::kZAxis;
    TsGeVector3d mRefVec = TsGeVector3d::kXAxis;
    double mRadius = 0;
    double mStartAng = 0;
    double mEndAng = 0;
};

#endif
