#ifndef FACETRON_GEOMETRY_TRANSF3D_H
#define FACETRON_GEOMETRY_TRANSF3D_H

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/SaveRestoreCallback.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

// A 4x4 matrix in homogeneous coordinates, row-major: entry 4 * row + col. Points transform as
// columns (x, y, z, 1), so columns 0 to 2 are the images of the axes and column 3 that of the
// origin; row 3 is (0, 0, 0, 1) unless the matrix is a perspective projection.
class Transf3d {
public:
    enum ProjectionType { kParallel = 0, kPerspective = 1 };

    // How a transformation changes shapes; decides whether exact surfaces and curves survive it.
    enum Type { kRigid = 0, kEqualScaling = 1, kStretch = 2, kGeneral = 4 };

    // Set by the operations that can meet degenerate input: cleared on entry, set only when the
    // input was degenerate and a fallback result was made. Test it right after the call.
    static bool isError;

    static const Transf3d kIdentity;
    // Parallel views of the origin from the named side; x points right and y up on the screen.
    static const Transf3d kFrontView;
    static const Transf3d kBackView;
    static const Transf3d kTopView;
    static const Transf3d kBottomView;
    static const Transf3d kLeftView;
    static const Transf3d kRightView;
    static const Transf3d kIsometricView;
    static const Transf3d kDimetricView;

    // Identity.
    constexpr Transf3d() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // Local-to-world frame: the normalised x, y, z as axis columns, origin as translation.
    // The axes are not checked for orthogonality.
    Transf3d(const Point3d& origin, const Vector3d& x, const Vector3d& y, const Vector3d& z);
    // Right-handed orthonormal frame with its x axis along x and y in the plane of x and y;
    // identity and isError when x and y do not span a plane.
    Transf3d(const Point3d& origin, const Vector3d& x, const Vector3d& y);
    // Frame whose z axis is the line's direction, origin at the line's point; a translation
    // and isError when the direction is null.
    explicit Transf3d(const Line3d& axis);
    // Translation by p.
    explicit Transf3d(const Point3d& p);
    // World to view coordinates: target at the origin, viewer on the positive z axis, x right
    // and y up. Throws eViewPointCoincidesWithTargetPoint.
    Transf3d(ProjectionType type, const Point3d& viewPoint, const Point3d& target,
             const Vector3d& up);

    // The axis columns and the origin as stored (not normalised).
    void getCoordSystem(Point3d& origin, Vector3d& x, Vector3d& y, Vector3d& z) const;
    Point3d origin() const { return Point3d(m[3], m[7], m[11]); }

    // Unchecked element access.
    double& operator()(int row, int col) { return m[4 * row + col]; }
    double operator()(int row, int col) const { return m[4 * row + col]; }

    static Transf3d translation(const Vector3d& v);
    // Right-hand rotation by angle radians about the axis line, which stays fixed.
    static Transf3d rotation(const Line3d& axis, double angle);
    static Transf3d scaling(const Point3d& center, double f);
    static Transf3d scaling(const Point3d& center, const Vector3d& f);
    // Scaling by the length of l.direction along it, fixing the plane through l.point
    // perpendicular to it.
    static Transf3d stretching(const Line3d& l);
    // Reflection in the plane.
    static Transf3d mirroring(const Plane& pl);
    // The rigid motion taking the frame (p1, x1, y1) onto (p2, x2, y2). Throws
    // eSourceArgumentsAreColinearOrCoincident or eDestinationArgumentsAreColinearOrCoincident.
    static Transf3d align(const Point3d& p1, const Vector3d& x1, const Vector3d& y1,
                          const Point3d& p2, const Vector3d& x2, const Vector3d& y2);
    // Takes p1 to p2 and direction a to b, keeping their common normal where there is one.
    static Transf3d align(const Point3d& p1, const Vector3d& a, const Point3d& p2,
                          const Vector3d& b);
    // Takes a1 to b1, the direction a1-a2 to b1-b2 and the plane of the a's to that of the b's.
    static Transf3d align(const Point3d& a1, const Point3d& a2, const Point3d& a3,
                          const Point3d& b1, const Point3d& b2, const Point3d& b3);
    // Parallel projection onto the plane along dir (the normal when dir is null); isError and
    // projection along the normal when dir lies in the plane.
    static Transf3d projectOn(const Plane& pl, const Vector3d& dir);

    // This after o. Clears isError.
    Transf3d operator*(const Transf3d& o) const;
    // Affine image; row 3 is ignored.
    Point3d operator*(const Point3d& p) const {
        return Point3d(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                       m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                       m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
    }
    // The 3x3 part only.
    Vector3d operator*(const Vector3d& v) const {
        return Vector3d(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                        m[8] * v.x + m[9] * v.y + m[10] * v.z);
    }
    Line3d operator*(const Line3d& l) const;
    // Image with perspective division; isError and no division when p lies in the eye plane.
    Point3d project(const Point3d& p) const;

    // rigid = false: general inverse (the identity for a singular matrix); rigid = true: the
    // fast inverse, valid only for a rotation or reflection plus translation.
    Transf3d invert(bool rigid = false) const;

    bool isIdentity() const;
    // The axis columns are pairwise perpendicular (a null column is not).
    bool isOrthogonal() const;
    // Orthogonal with axis columns of equal length: a similarity.
    bool isEqualScalingOrthogonal() const;
    // Of an orthogonal matrix, the axis column whose length differs from the other two, z when
    // all are equal, null otherwise.
    Vector3d stretchVector() const;
    bool isMirror() const;
    bool isPerspective() const;
    // The axes are not degenerate.
    bool isValid() const;

    // The 16 entries as 128 bytes in entry order; nothing for a null callback.
    void save(SaveRestoreCallback* cb) const;
    void restore(SaveRestoreCallback* cb);

private:
    struct Entries {};
    constexpr Transf3d(Entries, double a0, double a1, double a2, double a3, double a4, double a5,
                       double a6, double a7, double a8, double a9, double a10, double a11,
                       double a12, double a13, double a14, double a15)
        : m{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15} {}

    double m[16];
};

// The constants are literal matrices, so they are ready before any other static initialiser
// runs; the view constants equal what the viewing constructor computes for kParallel, the
// named view point, target origin and a null up vector.
inline const Transf3d Transf3d::kIdentity;
// clang-format off
inline const Transf3d Transf3d::kFrontView(Entries{},
                      0.0,                   1.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   1.0,                   0.0,
                      1.0,                   0.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   0.0,                   1.0);
inline const Transf3d Transf3d::kBackView(Entries{},
                      0.0,                  -1.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   1.0,                   0.0,
                     -1.0,                   0.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   0.0,                   1.0);
inline const Transf3d Transf3d::kTopView(Entries{},
                      1.0,                   0.0,                   0.0,                   0.0,
                      0.0,                   1.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   1.0,                   0.0,
                      0.0,                   0.0,                   0.0,                   1.0);
inline const Transf3d Transf3d::kBottomView(Entries{},
                     -1.0,                   0.0,                   0.0,                   0.0,
                      0.0,                   1.0,                   0.0,                   0.0,
                      0.0,                   0.0,                  -1.0,                   0.0,
                      0.0,                   0.0,                   0.0,                   1.0);
inline const Transf3d Transf3d::kLeftView(Entries{},
                      1.0,                   0.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   1.0,                   0.0,
                      0.0,                  -1.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   0.0,                   1.0);
inline const Transf3d Transf3d::kRightView(Entries{},
                     -1.0,                   0.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   1.0,                   0.0,
                      0.0,                   1.0,                   0.0,                   0.0,
                      0.0,                   0.0,                   0.0,                   1.0);
inline const Transf3d Transf3d::kIsometricView(Entries{},
     -0.70710678118654746,   0.70710678118654746,                   0.0,                   0.0,
     -0.40824829046386307,  -0.40824829046386307,   0.81649658092772615,                   0.0,
      0.57735026918962584,   0.57735026918962584,   0.57735026918962584,                   0.0,
                      0.0,                   0.0,                   0.0,                   1.0);
inline const Transf3d Transf3d::kDimetricView(Entries{},
     -0.35355339059327373,   0.93541434669348533,                   0.0,                   0.0,
     -0.31180478223116176,  -0.11785113019775791,   0.94280904158206347,                   0.0,
      0.88191710368819698,   0.33333333333333331,   0.33333333333333331,                   0.0,
                      0.0,                   0.0,                   0.0,                   1.0);
// clang-format on

}  // namespace Facetron

#endif
