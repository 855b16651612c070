/*
 * Implements the 4x4 matrix: products, comparisons, frames, determinant, inverse and factories for
 * common transforms. Frames go in and out through columns 0 to 3 via setCoordSystem and
 * getCoordSystem, which isUniScaledOrtho, planeToWorld and alignCoordSys build on. Factories
 * acting about a point compose translation(center) * M * translation(-center), which, applied
 * right to left, moves the point to the origin, transforms, then moves back. Tolerant checks
 * compare against tol.equalVector().
 */
#include "platform/host/ge/TsGeMatrix3d.h"

#include <algorithm>
#include <cmath>

#include "platform/host/ge/TsGePlane.h"

// setCoordSystem starts from this so the bottom row stays 0 0 0 1.
TsGeMatrix3d::TsGeMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

// Applied to a point, m acts first and this second.
TsGeMatrix3d TsGeMatrix3d::operator*(const TsGeMatrix3d& m) const {
    TsGeMatrix3d r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) {
                s += entry[i][k] * m.entry[k][j];
            }
            r.entry[i][j] = s;
        }
    }
    return r;
}

// Exact comparison of all sixteen doubles; computed matrices usually need isEqualTo.
bool TsGeMatrix3d::operator==(const TsGeMatrix3d& m) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (entry[i][j] != m.entry[i][j]) {
                return false;
            }
        }
    }
    return true;
}

bool TsGeMatrix3d::isEqualTo(const TsGeMatrix3d& m, const TsGeTol& tol) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector()) {
                return false;
            }
        }
    }
    return true;
}

// Resetting first clears the bottom row and any older entries; the vectors are written as given,
// without normalising or checking they are perpendicular.
TsGeMatrix3d& TsGeMatrix3d::setCoordSystem(const TsGePoint3d& origin, const TsGeVector3d& x,
                                           const TsGeVector3d& y, const TsGeVector3d& z) {
    *this = TsGeMatrix3d();
    for (int i = 0; i < 3; ++i) {
        entry[i][0] = x[i];
        entry[i][1] = y[i];
        entry[i][2] = z[i];
        entry[i][3] = origin[i];
    }
    return *this;
}

void TsGeMatrix3d::getCoordSystem(TsGePoint3d& origin, TsGeVector3d& x, TsGeVector3d& y,
                                  TsGeVector3d& z) const {
    for (int i = 0; i < 3; ++i) {
        x[i] = entry[i][0];
        y[i] = entry[i][1];
        z[i] = entry[i][2];
        origin[i] = entry[i][3];
    }
}

double TsGeMatrix3d::det() const {
    // Laplace expansion along the rows in 2x2 minors.
    const auto& m = entry;
    // The s terms are 2x2 minors of rows 0 and 1 and the c terms the complementary minors of rows
    // 2 and 3 in the remaining columns; for the identity only s0 and c5 are 1, giving 1.
    const double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    const double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    const double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    const double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    const double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// The bound is absolute, so it depends on scale: scaling by f has det f^3.
bool TsGeMatrix3d::isSingular(const TsGeTol& tol) const {
    return std::fabs(det()) <= tol.equalVector();
}

TsGeMatrix3d TsGeMatrix3d::inverse() const {
    // Gauss-Jordan elimination with partial pivoting.
    double a[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = entry[i][j];
            a[i][j + 4] = i == j ? 1 : 0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        // The row with the largest value in the column becomes the pivot, which limits rounding
        // growth.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) {
                pivot = r;
            }
        }
        // This threshold is independent of isSingular's tolerance, so the two can disagree; a
        // failed inversion silently yields the identity.
        if (std::fabs(a[pivot][c]) < 1e-300) {
            return TsGeMatrix3d();
        }
        if (pivot != c) {
            for (int j = 0; j < 8; ++j) {
                std::swap(a[c][j], a[pivot][j]);
            }
        }
        const double d = a[c][c];
        for (int j = 0; j < 8; ++j) {
            a[c][j] /= d;
        }
        // Clears column c in every other row, above as well as below, so no back-substitution pass
        // is needed.
        for (int r = 0; r < 4; ++r) {
            if (r != c && a[r][c] != 0) {
                const double f = a[r][c];
                for (int j = 0; j < 8; ++j) {
                    a[r][j] -= f * a[c][j];
                }
            }
        }
    }
    TsGeMatrix3d r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.entry[i][j] = a[i][j + 4];
        }
    }
    return r;
}

// Ignores the translation column; scaling(2) gives 2 and a pure rotation gives 1.
double TsGeMatrix3d::scale() const {
    double s = 0;
    for (int j = 0; j < 3; ++j) {
        s = std::max(s, TsGeVector3d(entry[0][j], entry[1][j], entry[2][j]).length());
    }
    return s;
}

// Dot products grow with the square of the column length, hence slack scales with l^2: for l = 3
// they may reach 9 times equalVector. A first column no longer than equalVector fails.
bool TsGeMatrix3d::isUniScaledOrtho(const TsGeTol& tol) const {
    TsGePoint3d o;
    TsGeVector3d x, y, z;
    getCoordSystem(o, x, y, z);
    const double l = x.length();
    const double slack = tol.equalVector() * std::max(1.0, l * l);
    return l > tol.equalVector() && std::fabs(y.length() - l) <= tol.equalVector() * l + slack &&
           std::fabs(z.length() - l) <= tol.equalVector() * l + slack &&
           std::fabs(x.dotProduct(y)) <= slack && std::fabs(y.dotProduct(z)) <= slack &&
           std::fabs(z.dotProduct(x)) <= slack;
}

TsGeMatrix3d TsGeMatrix3d::translation(const TsGeVector3d& v) {
    TsGeMatrix3d m;
    m.entry[0][3] = v.x;
    m.entry[1][3] = v.y;
    m.entry[2][3] = v.z;
    return m;
}

// Rodrigues' formula on the normalised axis; for pi/2 about Z, entry[0][1] = -1 and entry[1][0] =
// 1, mapping X to Y.
TsGeMatrix3d TsGeMatrix3d::rotation(double angle, const TsGeVector3d& axis,
                                    const TsGePoint3d& center) {
    const TsGeVector3d u = axis.normal();
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    TsGeMatrix3d r;
    r.entry[0][0] = t * u.x * u.x + c;
    r.entry[0][1] = t * u.x * u.y - s * u.z;
    r.entry[0][2] = t * u.x * u.z + s * u.y;
    r.entry[1][0] = t * u.x * u.y + s * u.z;
    r.entry[1][1] = t * u.y * u.y + c;
    r.entry[1][2] = t * u.y * u.z - s * u.x;
    r.entry[2][0] = t * u.x * u.z - s * u.y;
    r.entry[2][1] = t * u.y * u.z + s * u.x;
    r.entry[2][2] = t * u.z * u.z + c;
    return translation(center.asVector()) * r * translation(-center.asVector());
}

TsGeMatrix3d TsGeMatrix3d::scaling(double factor, const TsGePoint3d& center) {
    TsGeMatrix3d s;
    for (int i = 0; i < 3; ++i) {
        s.entry[i][i] = factor;
    }
    return translation(center.asVector()) * s * translation(-center.asVector());
}

// Householder reflection I - 2nn^T, valid because TsGePlane keeps a unit normal; for the XY plane
// only entry[2][2] becomes -1.
TsGeMatrix3d TsGeMatrix3d::mirroring(const TsGePlane& plane) {
    const TsGeVector3d n = plane.normal();
    TsGeMatrix3d m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m.entry[i][j] = (i == j ? 1 : 0) - 2 * n[i] * n[j];
        }
    }
    const TsGeVector3d p = plane.pointOnPlane().asVector();
    return translation(p) * m * translation(-p);
}

// A null normal gives the identity; otherwise the columns are the perpendicular X, Y = Z x X and
// Z.
TsGeMatrix3d TsGeMatrix3d::planeToWorld(const TsGeVector3d& normal) {
    const TsGeVector3d z = normal.normal();
    if (z.isZeroLength()) {
        return TsGeMatrix3d();
    }
    const TsGeVector3d x = z.perpVector();
    const TsGeVector3d y = z.crossProduct(x).normal();
    return TsGeMatrix3d().setCoordSystem(TsGePoint3d::kOrigin, x, y, z);
}

// from.inverse() takes world points into the from frame's coordinates and to then places them in
// the to frame; a degenerate from frame inverts to the identity.
TsGeMatrix3d TsGeMatrix3d::alignCoordSys(const TsGePoint3d& fromOrigin, const TsGeVector3d& fromX,
                                         const TsGeVector3d& fromY, const TsGeVector3d& fromZ,
                                         const TsGePoint3d& toOrigin, const TsGeVector3d& toX,
                                         const TsGeVector3d& toY, const TsGeVector3d& toZ) {
    const TsGeMatrix3d from = TsGeMatrix3d().setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    const TsGeMatrix3d to = TsGeMatrix3d().setCoordSystem(toOrigin, toX, toY, toZ);
    return to * from.inverse();
}
