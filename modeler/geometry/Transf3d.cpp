/*
 * Builds, combines and inverts 4x4 transformations stored row by row in m: the linear part in rows
 * and columns 0 to 2, the translation in column 3 and the projective row in m[12] to m[15]. Frames
 * map local to world coordinates, with their axes as columns. Most factories conjugate a simple
 * matrix by such a frame, as t * s * t.invert(true). The static isError is shared by all
 * transformations; several constructors, products, inversion and projection reset it, so it must
 * be read straight after the call it reports on.
 */
#include "modeler/geometry/Transf3d.h"

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"
#include "modeler/geometry/Tolerances.h"

#include <cmath>
#include <cstring>

namespace Facetron {

// One flag for all transformations; the next operation that clears it hides any earlier failure.
bool Transf3d::isError = false;

namespace {

double det3(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    return (a * b) % c;
}

// Both the ratio a/b and its reciprocal are within gEpsNor of 1 for equal lengths.
bool sameLength(double a, double b) {
    // A zero b gives an infinite or NaN ratio, which compares false; a = 2 and b = 2 + 1e-11 give
    // a ratio off by 5e-12 and match.
    return std::fabs(a / b - 1.0) < gEpsNor;
}

}  // namespace

Transf3d::Transf3d(const Point3d& origin, const Vector3d& x, const Vector3d& y, const Vector3d& z) {
    // The axes are normalised but not made orthogonal; they fill columns 0 to 2 and the origin
    // fills column 3. isError is left untouched.
    const Vector3d nx = x.normalize(), ny = y.normalize(), nz = z.normalize();
    m[0] = nx.x, m[1] = ny.x, m[2] = nz.x, m[3] = origin.x;
    m[4] = nx.y, m[5] = ny.y, m[6] = nz.y, m[7] = origin.y;
    m[8] = nx.z, m[9] = ny.z, m[10] = nz.z, m[11] = origin.z;
    m[12] = 0, m[13] = 0, m[14] = 0, m[15] = 1;
}

Transf3d::Transf3d(const Point3d& origin, const Vector3d& x, const Vector3d& y) {
    isError = false;
    const Vector3d nx = x.normalize();
    // z = x × y and the new y = z × x, so y only chooses the plane it spans with x and which side
    // of x is positive; it is then straightened to be perpendicular to x.
    const Vector3d nz = (nx * y).normalize();
    // An nz with length at most gEpsNor, as for parallel x and y, gives the identity with isError
    // set.
    if (nz.lengthSqrd() <= gEpsNorSqrd) {
        *this = Transf3d();
        isError = true;
        return;
    }
    *this = Transf3d(origin, nx, (nz * nx).normalize(), nz);
}

Transf3d::Transf3d(const Line3d& axis) : Transf3d(axis.point) {
    isError = false;
    const Vector3d z = axis.direction.normalize();
    // A direction that normalises to exactly null keeps the pure translation from the delegated
    // constructor and sets isError.
    if (z.isExactNull()) {
        isError = true;
        return;
    }
    const Vector3d x = z.perpend();
    const Vector3d y = z * x;
    m[0] = x.x, m[1] = y.x, m[2] = z.x;
    m[4] = x.y, m[5] = y.y, m[6] = z.y;
    m[8] = x.z, m[9] = y.z, m[10] = z.z;
}

Transf3d::Transf3d(const Point3d& p) : Transf3d() {
    m[3] = p.x;
    m[7] = p.y;
    m[11] = p.z;
}

Transf3d::Transf3d(ProjectionType type, const Point3d& viewPoint, const Point3d& target,
                   const Vector3d& up) {
    isError = false;
    // The frame sits at the target with z pointing to the viewpoint; inverting it maps world
    // points into view coordinates, with the target at the origin and the viewpoint on +z.
    const Vector3d d = viewPoint - target;
    if (d.lengthSqrd() <= gEpsNorSqrd) {
        throw eViewPointCoincidesWithTargetPoint;
    }
    Vector3d u = up.lengthSqrd() <= gEpsNorSqrd ? Vector3d::kZDir : up;
    if (u.isParallel(d)) {
        u = d * d.perpend();
    }
    const Vector3d x = u * d;
    const Vector3d y = d * x;
    *this = Transf3d(target, x, y, d).invert(true);
    if (type == kPerspective) {
        // Premultiplying by the identity with row 3 (0, 0, -1/|d|, 1) changes only row 3.
        const double f = -1.0 / d.length();
        // With view depth z', w = 1 - z'/|d|: 1 at the target and 0 at the viewpoint, where
        // project() then sets isError.
        m[12] = f * m[8];
        m[13] = f * m[9];
        m[14] = f * m[10];
        m[15] = f * m[11] + 1.0;
    }
}

void Transf3d::getCoordSystem(Point3d& origin, Vector3d& x, Vector3d& y, Vector3d& z) const {
    origin = Point3d(m[3], m[7], m[11]);
    x = Vector3d(m[0], m[4], m[8]);
    y = Vector3d(m[1], m[5], m[9]);
    z = Vector3d(m[2], m[6], m[10]);
}

Transf3d Transf3d::translation(const Vector3d& v) {
    return Transf3d(Point3d(v));
}

// Rodrigues' rotation about the unit axis by the right-hand rule; the diagonal u² + c(1 - u²)
// equals c + u²t. For u = z and angle π/2, column 0 becomes (0, 1, 0), turning x into y.
Transf3d Transf3d::rotation(const Line3d& axis, double angle) {
    const Vector3d u = axis.direction.normalize();
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    Transf3d r;
    r.m[0] = u.x * u.x + c * (1.0 - u.x * u.x);
    r.m[1] = u.x * u.y * t - s * u.z;
    r.m[2] = u.x * u.z * t + s * u.y;
    r.m[4] = u.x * u.y * t + s * u.z;
    r.m[5] = u.y * u.y + c * (1.0 - u.y * u.y);
    r.m[6] = u.y * u.z * t - s * u.x;
    r.m[8] = u.x * u.z * t - s * u.y;
    r.m[9] = u.y * u.z * t + s * u.x;
    r.m[10] = u.z * u.z + c * (1.0 - u.z * u.z);
    const Point3d& p = axis.point;
    // r has no translation yet, so rp is R p, and the translation p - R p leaves every point of
    // the axis fixed.
    const Vector3d rp = r * Vector3d(p.x, p.y, p.z);
    r.m[3] = p.x - rp.x;
    r.m[7] = p.y - rp.y;
    r.m[11] = p.z - rp.z;
    return r;
}

Transf3d Transf3d::scaling(const Point3d& center, double f) {
    return scaling(center, Vector3d(f, f, f));
}

// center stays fixed: x' = f.x * x + (1 - f.x) * cx, so with center (1, 0, 0) and f = 2, (2, 0, 0)
// maps to (3, 0, 0).
Transf3d Transf3d::scaling(const Point3d& center, const Vector3d& f) {
    Transf3d s;
    s.m[0] = f.x;
    s.m[5] = f.y;
    s.m[10] = f.z;
    s.m[3] = (1.0 - f.x) * center.x;
    s.m[7] = (1.0 - f.y) * center.y;
    s.m[11] = (1.0 - f.z) * center.z;
    return s;
}

Transf3d Transf3d::stretching(const Line3d& l) {
    // In the line's frame, only z is scaled by |direction| about the line's point, so distances
    // along the line grow by that factor and perpendicular ones stay.
    const Transf3d t(l);
    // The products below clear isError; a caller must still learn that the line had no direction.
    const bool failed = isError;
    const Transf3d tInv = t.invert(true);
    const Transf3d s = scaling(tInv * l.point, Vector3d(1.0, 1.0, l.direction.length()));
    const Transf3d result = t * s * tInv;
    isError = failed;
    return result;
}

Transf3d Transf3d::mirroring(const Plane& pl) {
    // The frame has z along the normal at the plane's point nearest the origin; negating z there
    // reflects across the plane.
    const Transf3d t(Line3d(pl.project(Point3d::kNull), pl.normal));
    const bool failed = isError;
    Transf3d mirror;
    mirror.m[10] = -1.0;
    const Transf3d result = t * mirror * t.invert(true);
    isError = failed;
    return result;
}

Transf3d Transf3d::align(const Point3d& p1, const Vector3d& x1, const Vector3d& y1,
                         const Point3d& p2, const Vector3d& x2, const Vector3d& y2) {
    const Transf3d a(p1, x1, y1);
    if (isError) {
        throw eSourceArgumentsAreColinearOrCoincident;
    }
    const Transf3d b(p2, x2, y2);
    if (isError) {
        throw eDestinationArgumentsAreColinearOrCoincident;
    }
    // a.invert(true) takes world points into the source frame's local coordinates, and b takes
    // those to the destination.
    return b * a.invert(true);
}

Transf3d Transf3d::align(const Point3d& p1, const Vector3d& a, const Point3d& p2,
                         const Vector3d& b) {
    // n = a × b is perpendicular to both, so the result turns a onto b about n; for parallel a and
    // b, any perpendicular of a serves.
    Vector3d n = a * b;
    if (n.lengthSqrd() <= gEpsNorSqrd) {
        n = a.perpend();
    }
    return align(p1, a, n, p2, b, n);
}

Transf3d Transf3d::align(const Point3d& a1, const Point3d& a2, const Point3d& a3, const Point3d& b1,
                         const Point3d& b2, const Point3d& b3) {
    return align(a1, a2 - a1, a3 - a1, b1, b2 - b1, b3 - b1);
}

Transf3d Transf3d::projectOn(const Plane& pl, const Vector3d& dir) {
    Vector3d d = dir.lengthSqrd() > gEpsNorSqrd ? dir : pl.normal;
    bool failed = false;
    if (d.isPerpend(pl.normal)) {
        failed = true;
        d = pl.normal;
    }
    const Transf3d t(Line3d(pl.project(Point3d::kNull), pl.normal));
    if (isError) {
        // A plane without a normal has no frame to project in; dividing by its zero z
        // component would fill the matrix with NaN.
        return Transf3d();
    }
    const Transf3d tInv = t.invert(true);
    const Vector3d dl = tInv * d;
    Transf3d s;
    // In the plane's frame the plane is z = 0, and s moves (x, y, z) along dl to (x - z dl.x/dl.z,
    // y - z dl.y/dl.z, 0).
    s.m[2] = -dl.x / dl.z;
    s.m[6] = -dl.y / dl.z;
    s.m[10] = 0.0;
    const Transf3d result = t * s * tInv;
    // Only a direction parallel to the plane is reported; a null dir projects along the normal
    // without setting isError.
    isError = failed;
    return result;
}

Transf3d Transf3d::operator*(const Transf3d& o) const {
    // Clearing isError here is why the factories save the flag across their products. Row i of
    // this times column j of o, so p under (a * b) is transformed by b first.
    isError = false;
    Transf3d r;
    for (int i = 0; i < 4; ++i) {
        const double* a = m + 4 * i;
        for (int j = 0; j < 4; ++j) {
            r.m[4 * i + j] =
                a[0] * o.m[j] + a[1] * o.m[4 + j] + a[2] * o.m[8 + j] + a[3] * o.m[12 + j];
        }
    }
    return r;
}

Line3d Transf3d::operator*(const Line3d& l) const {
    return Line3d(*this * l.point, *this * l.direction);
}

Point3d Transf3d::project(const Point3d& p) const {
    isError = false;
    const Point3d q = *this * p;
    if (!isPerspective()) {
        return q;
    }
    // w is row 3 dotted with (p, 1); |w| at most gEpsNor sets isError and returns q undivided.
    double w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    if (std::fabs(w) <= gEpsNor) {
        isError = true;
        w = 1.0;
    }
    return q / w;
}

Transf3d Transf3d::invert(bool rigid) const {
    isError = false;
    Transf3d r;
    if (rigid) {
        // The rigid path assumes an orthonormal linear part and no projective row: it transposes
        // the 3x3 part and sets the translation to -Rᵀt, so a translation by (1, 2, 3) inverts to
        // (-1, -2, -3). Row 3 keeps r's default.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r.m[4 * i + j] = m[4 * j + i];
            }
        }
        for (int i = 0; i < 3; ++i) {
            r.m[4 * i + 3] = -(r.m[4 * i] * m[3] + r.m[4 * i + 1] * m[7] + r.m[4 * i + 2] * m[11]);
        }
        return r;
    }
    // Cofactors from the 2x2 minors of the upper (s) and lower (c) row pairs.
    const double a00 = m[0], a01 = m[1], a02 = m[2], a03 = m[3];
    const double a10 = m[4], a11 = m[5], a12 = m[6], a13 = m[7];
    const double a20 = m[8], a21 = m[9], a22 = m[10], a23 = m[11];
    const double a30 = m[12], a31 = m[13], a32 = m[14], a33 = m[15];
    const double s0 = a00 * a11 - a10 * a01, s1 = a00 * a12 - a10 * a02;
    const double s2 = a00 * a13 - a10 * a03, s3 = a01 * a12 - a11 * a02;
    const double s4 = a01 * a13 - a11 * a03, s5 = a02 * a13 - a12 * a03;
    const double c5 = a22 * a33 - a32 * a23, c4 = a21 * a33 - a31 * a23;
    const double c3 = a21 * a32 - a31 * a22, c2 = a20 * a33 - a30 * a23;
    const double c1 = a20 * a32 - a30 * a22, c0 = a20 * a31 - a30 * a21;
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A determinant at or below kEpsZero returns the default-constructed r and leaves isError
    // false.
    if (std::fabs(det) <= kEpsZero) {
        return r;
    }
    const double f = 1.0 / det;
    r.m[0] = (a11 * c5 - a12 * c4 + a13 * c3) * f;
    r.m[1] = (-a01 * c5 + a02 * c4 - a03 * c3) * f;
    r.m[2] = (a31 * s5 - a32 * s4 + a33 * s3) * f;
    r.m[3] = (-a21 * s5 + a22 * s4 - a23 * s3) * f;
    r.m[4] = (-a10 * c5 + a12 * c2 - a13 * c1) * f;
    r.m[5] = (a00 * c5 - a02 * c2 + a03 * c1) * f;
    r.m[6] = (-a30 * s5 + a32 * s2 - a33 * s1) * f;
    r.m[7] = (a20 * s5 - a22 * s2 + a23 * s1) * f;
    r.m[8] = (a10 * c4 - a11 * c2 + a13 * c0) * f;
    r.m[9] = (-a00 * c4 + a01 * c2 - a03 * c0) * f;
    r.m[10] = (a30 * s4 - a31 * s2 + a33 * s0) * f;
    r.m[11] = (-a20 * s4 + a21 * s2 - a23 * s0) * f;
    r.m[12] = (-a10 * c3 + a11 * c1 - a12 * c0) * f;
    r.m[13] = (a00 * c3 - a01 * c1 + a02 * c0) * f;
    r.m[14] = (-a30 * s3 + a31 * s1 - a32 * s0) * f;
    r.m[15] = (a20 * s3 - a21 * s1 + a22 * s0) * f;
    return r;
}

bool Transf3d::isIdentity() const {
    for (int i = 0; i < 16; ++i) {
        // The comparison is exact; the diagonal indices 0, 5, 10 and 15 are those with i % 5 == 0.
        if (m[i] != (i % 5 == 0 ? 1.0 : 0.0)) {
            return false;
        }
    }
    return true;
}

bool Transf3d::isOrthogonal() const {
    const Vector3d x(m[0], m[4], m[8]), y(m[1], m[5], m[9]), z(m[2], m[6], m[10]);
    // Only the columns' mutual perpendicularity is tested, not their lengths, so unequal scalings
    // pass.
    return x.isPerpend(y) && y.isPerpend(z) && z.isPerpend(x);
}

bool Transf3d::isEqualScalingOrthogonal() const {
    if (!isOrthogonal()) {
        return false;
    }
    const double lx = Vector3d(m[0], m[4], m[8]).length();
    const double ly = Vector3d(m[1], m[5], m[9]).length();
    const double lz = Vector3d(m[2], m[6], m[10]).length();
    return sameLength(lx, ly) && sameLength(ly, lz) && sameLength(lz, lx);
}

Vector3d Transf3d::stretchVector() const {
    if (!isOrthogonal()) {
        return Vector3d::kNull;
    }
    const Vector3d x(m[0], m[4], m[8]), y(m[1], m[5], m[9]), z(m[2], m[6], m[10]);
    const double lx = x.length(), ly = y.length(), lz = z.length();
    // Column lengths 1, 1, 3 give the z column, and the first matching pair decides; three
    // different lengths give the null vector.
    if (sameLength(lx, ly)) {
        return z;  // z differs, or all three are equal
    }
    if (sameLength(ly, lz)) {
        return x;
    }
    if (sameLength(lz, lx)) {
        return y;
    }
    return Vector3d::kNull;
}

bool Transf3d::isMirror() const {
    const Vector3d x(m[0], m[4], m[8]), y(m[1], m[5], m[9]), z(m[2], m[6], m[10]);
    // A negative determinant of the linear part means orientation is reversed; results of
    // mirroring() have -1.
    return det3(x, y, z) < -gEpsNor;
}

bool Transf3d::isPerspective() const {
    return m[12] != 0.0 || m[13] != 0.0 || m[14] != 0.0 || m[15] != 1.0;
}

bool Transf3d::isValid() const {
    const Vector3d x(m[0], m[4], m[8]), y(m[1], m[5], m[9]), z(m[2], m[6], m[10]);
    // Normalising the columns first makes the test independent of scale, so a uniform scaling by
    // 1e-6 still counts as valid.
    return std::fabs(det3(x.normalize(), y.normalize(), z.normalize())) > gEpsNor;
}

void Transf3d::save(SaveRestoreCallback* cb) const {
    if (cb != nullptr) {
        // Sixteen doubles in row order, 128 bytes; a null callback writes nothing.
        for (const double d : m) {
            recordio::saveDouble(cb, d);
        }
    }
}

void Transf3d::restore(SaveRestoreCallback* cb) {
    if (cb != nullptr) {
        // Into a copy first, so that a failing callback leaves the matrix as it was.
        double r[16];
        for (double& d : r) {
            d = recordio::restoreDouble(cb);
        }
        std::memcpy(m, r, sizeof(m));
    }
}

Vector3d& Vector3d::operator*=(const Transf3d& t) {
    return *this = t * *this;
}

Point3d& Point3d::operator*=(const Transf3d& t) {
    return *this = t * *this;
}

Point3d Point3d::project(const Transf3d& t) const {
    const Point3d q = t * *this;
    const double w = t(3, 0) * x + t(3, 1) * y + t(3, 2) * z + t(3, 3);
    return q / w;
}

Line3d& Line3d::operator*=(const Transf3d& t) {
    point *= t;
    direction *= t;
    return *this;
}

}  // namespace Facetron
