#ifndef FACETRON_HOST_GE_TSGEMATRIX3D_H
#define FACETRON_HOST_GE_TSGEMATRIX3D_H

#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/ge/TsGeVector3d.h"

class TsGePlane;

// A 4x4 matrix of the host's geometry library, sixteen doubles row-major (entry[row][col]) and
// nothing else. Points transform as columns (x, y, z, 1): columns 0 to 2 hold the images of the
// axes and column 3 the image of the origin.
class TsGeMatrix3d {
public:
    static const TsGeMatrix3d kIdentity;

    TsGeMatrix3d();  // identity

    TsGeMatrix3d operator*(const TsGeMatrix3d& m) const;
    TsGeMatrix3d& operator*=(const TsGeMatrix3d& m) { return *this = *this * m; }
    // this = left * this
    TsGeMatrix3d& preMultBy(const TsGeMatrix3d& left) { return *this = left * *this; }
    // this = this * right
    TsGeMatrix3d& postMultBy(const TsGeMatrix3d& right) { return *this = *this * right; }
    bool operator==(const TsGeMatrix3d& m) const;
    bool operator!=(const TsGeMatrix3d& m) const { return !(*this == m); }
    // Every entry within tol.equalVector() of the other's.
    bool isEqualTo(const TsGeMatrix3d& m, const TsGeTol& tol = TsGeContext::gTol) const;

    TsGeMatrix3d& setToIdentity() { return *this = TsGeMatrix3d(); }
    TsGeMatrix3d& setToTranslation(const TsGeVector3d& v) { return *this = translation(v); }
    TsGeMatrix3d& setCoordSystem(const TsGePoint3d& origin, const TsGeVector3d& x,
                                 const TsGeVector3d& y, const TsGeVector3d& z);
    void getCoordSystem(TsGePoint3d& origin, TsGeVector3d& x, TsGeVector3d& y,
                        TsGeVector3d& z) const;
    TsGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }

    // The inverse; the identity when the matrix is singular (isSingular tells).
    TsGeMatrix3d inverse() const;
    TsGeMatrix3d& invert() { return *this = inverse(); }
    bool isSingular(const TsGeTol& tol = TsGeContext::gTol) const;
    double det() const;
    // The largest length of the images of the three unit axes: how a radius grows.
    double scale() const;
    // Whether the upper 3x3 part keeps lengths in ratio: its columns are perpendicular and of
    // equal length.
    bool isUniScaledOrtho(const TsGeTol& tol = TsGeContext::gTol) const;

    static TsGeMatrix3d translation(const TsGeVector3d& v);
    // Rotation by angle (radians, right hand) about the axis through center.
    static TsGeMatrix3d rotation(double angle, const TsGeVector3d& axis,
                                 const TsGePoint3d& center = TsGePoint3d::kOrigin);
    static TsGeMatrix3d scaling(double factor, const TsGePoint3d& center = TsGePoint3d::kOrigin);
    static TsGeMatrix3d mirroring(const TsGePlane& plane);
    // The object coordinate system of a planar entity with this normal (the drawing-exchange
    // arbitrary-axis rule, see TsGeVector3d::perpVector), origin at the world origin: maps the
    // entity's own coordinates to world coordinates.
    static TsGeMatrix3d planeToWorld(const TsGeVector3d& normal);
    static TsGeMatrix3d worldToPlane(const TsGeVector3d& normal) {
        return planeToWorld(normal).inverse();
    }
    // Maps the frame (fromOrigin, fromX, fromY, fromZ) onto (toOrigin, toX, toY, toZ).
    static TsGeMatrix3d alignCoordSys(const TsGePoint3d& fromOrigin, const TsGeVector3d& fromX,
                                      const TsGeVector3d& fromY, const TsGeVector3d& fromZ,
                                      const TsGePoint3d& toOrigin, const TsGeVector3d& toX,
                                      const TsGeVector3d& toY, const TsGeVector3d& toZ);

    double entry[4][4];
};

inline TsGePoint3d operator*(const TsGeMatrix3d& m, const TsGePoint3d& p) {
    return TsGePoint3d(p).transformBy(m);
}
inline TsGeVector3d operator*(const TsGeMatrix3d& m, const TsGeVector3d& v) {
    return TsGeVector3d(v).transformBy(m);
}

#endif
