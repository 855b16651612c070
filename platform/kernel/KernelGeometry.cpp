/*
 * Implements the kernel's transform and box value types. A transf keeps a 3x3 matrix R, a uniform
 * scaling and a translation, and its products and inverse are rebuilt from those three parts, so
 * every result is again a similarity. A box starts empty and grows by union with positions or with
 * other boxes.
 */
#include "platform/kernel/KernelGeometry.h"

#include <algorithm>

transf::transf(const double rotation[3][3], double scaling, const vector& translation)
    : scaling_(scaling), translation_(translation) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r_[i][j] = rotation[i][j];
        }
    }
}

bool transf::is_identity() const {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Each entry must match the identity matrix within resnor, far tighter than the
            // position tolerance resabs.
            if (std::abs(r_[i][j] - (i == j ? 1.0 : 0.0)) > resnor) {
                return false;
            }
        }
    }
    return std::abs(scaling_ - 1) <= resnor && translation_.len() <= resnor;
}

bool transf::is_valid() const {
    // The negated comparison also rejects a NaN scaling, and a non-finite length catches any
    // infinite or NaN translation component.
    if (!(scaling_ > 0) || !std::isfinite(scaling_) || !std::isfinite(translation_.len())) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double dot = 0;
            for (int k = 0; k < 3; ++k) {
                // Dot product of rows i and j. Orthonormal rows give 1 when i equals j and 0
                // otherwise; the negated test also rejects NaN.
                dot += r_[i][k] * r_[j][k];
            }
            if (!(std::abs(dot - (i == j ? 1.0 : 0.0)) <= 1e-9)) {
                return false;
            }
        }
    }
    return true;
}

bool transf::reflects() const {
    // Determinant by expansion along the first row. For example, diag(1, 1, -1) gives -1, a
    // reflection.
    const double det = r_[0][0] * (r_[1][1] * r_[2][2] - r_[1][2] * r_[2][1]) -
                       r_[0][1] * (r_[1][0] * r_[2][2] - r_[1][2] * r_[2][0]) +
                       r_[0][2] * (r_[1][0] * r_[2][1] - r_[1][1] * r_[2][0]);
    return det < 0;
}

vector transf::operator*(const vector& v) const {
    const double c[3] = {v.x(), v.y(), v.z()};
    double out[3];
    for (int i = 0; i < 3; ++i) {
        // Vectors are rotated and scaled but never translated.
        out[i] = scaling_ * (r_[i][0] * c[0] + r_[i][1] * c[1] + r_[i][2] * c[2]);
    }
    return {out[0], out[1], out[2]};
}

position transf::operator*(const position& p) const {
    const vector v = *this * vector(p.x(), p.y(), p.z());
    return position(v.x(), v.y(), v.z()) + translation_;
}

transf transf::operator*(const transf& t) const {
    double r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Composing gives s1 s2 R1 R2 p + (s1 R1 t2 + t1), which is what the translation
            // argument below computes.
            r[i][j] = r_[i][0] * t.r_[0][j] + r_[i][1] * t.r_[1][j] + r_[i][2] * t.r_[2][j];
        }
    }
    return transf(r, scaling_ * t.scaling_, *this * t.translation_ + translation_);
}

transf transf::inverse() const {
    double r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // For orthonormal R the transpose is the inverse.
            r[i][j] = r_[j][i];
        }
    }
    transf inv(r, 1 / scaling_, vector());
    // inv has zero translation at this point, so inv * translation_ applies only (1/s) R^T. With
    // identity R, scaling 2 and translation (2,0,0), the inverse has scaling 0.5 and translation
    // (-1,0,0).
    inv.translation_ = -(inv * translation_);
    return inv;
}

transf translate_transf(const vector& v) {
    const double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return transf(r, 1, v);
}

transf rotate_transf(double angle, const vector& axis) {
    const unit_vector u(axis);
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double x = u.x(), y = u.y(), z = u.z();
    // Axis-angle matrix for the rotation. At angle pi/2 about z, entry [1][0] is s*z = 1, so x
    // maps to y.
    const double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                            {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                            {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    return transf(r, 1, vector());
}

transf scale_transf(double s) {
    const double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return transf(r, s, vector());
}

box::box(const position& a, const position& b) {
    *this |= a;
    *this |= b;
}

position box::mid() const {
    return position((low_.x() + high_.x()) / 2, (low_.y() + high_.y()) / 2,
                    (low_.z() + high_.z()) / 2);
}

double box::diagonal() const {
    return empty_ ? 0 : (high_ - low_).len();
}

box& box::operator|=(const position& p) {
    if (empty_) {
        // The first position sets both corners, so the default origin corners are never included.
        low_ = high_ = p;
        empty_ = false;
    } else {
        low_ = position(std::min(low_.x(), p.x()), std::min(low_.y(), p.y()),
                        std::min(low_.z(), p.z()));
        high_ = position(std::max(high_.x(), p.x()), std::max(high_.y(), p.y()),
                         std::max(high_.z(), p.z()));
    }
    return *this;
}

box& box::operator|=(const box& b) {
    // Adding another box's two corners is enough, because its extremes bound all of its points.
    if (!b.empty_) {
        *this |= b.low_;
        *this |= b.high_;
    }
    return *this;
}
