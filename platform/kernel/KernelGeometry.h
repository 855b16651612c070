#ifndef FACETRON_KERNEL_KERNELGEOMETRY_H
#define FACETRON_KERNEL_KERNELGEOMETRY_H

// Value types of the solid kernel: positions, vectors, unit vectors, transforms, boxes and
// intervals, with the kernel's two tolerances. They are plain values that the service copies
// freely; none of them refers to an entity.

#include <cmath>

// Distance below which two positions are the same point, and the angle-like tolerance below
// which two unit directions are the same direction.
constexpr double resabs = 1e-6;
constexpr double resnor = 1e-10;

class vector {
public:
    constexpr vector() = default;
    constexpr vector(double x, double y, double z) : x_(x), y_(y), z_(z) {}
    constexpr double x() const { return x_; }
    constexpr double y() const { return y_; }
    constexpr double z() const { return z_; }
    double len() const { return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_); }
    vector operator-() const { return {-x_, -y_, -z_}; }
    vector operator+(const vector& v) const { return {x_ + v.x_, y_ + v.y_, z_ + v.z_}; }
    vector operator-(const vector& v) const { return {x_ - v.x_, y_ - v.y_, z_ - v.z_}; }
    vector operator*(double s) const { return {x_ * s, y_ * s, z_ * s}; }
    vector operator/(double s) const { return {x_ / s, y_ / s, z_ / s}; }
    // Dot product.
    double operator%(const vector& v) const { return x_ * v.x_ + y_ * v.y_ + z_ * v.z_; }
    // Cross product.
    vector operator*(const vector& v) const {
        return {y_ * v.z_ - z_ * v.y_, z_ * v.x_ - x_ * v.z_, x_ * v.y_ - y_ * v.x_};
    }

private:
    double x_ = 0, y_ = 0, z_ = 0;
};

inline vector operator*(double s, const vector& v) {
    return v * s;
}

// A vector of length one. Normalising a vector shorter than resabs gives the null vector, which
// every operation taking a direction refuses.
class unit_vector : public vector {
public:
    unit_vector() = default;
    unit_vector(double x, double y, double z) : vector(normalised(vector(x, y, z))) {}
    explicit unit_vector(const vector& v) : vector(normalised(v)) {}
    bool is_null() const { return len() < 0.5; }

private:
    static vector normalised(const vector& v) {
        const double l = v.len();
        return l < resabs ? vector() : v / l;
    }
};

inline unit_vector normalise(const vector& v) {
    return unit_vector(v);
}

class position {
public:
    constexpr position() = default;
    constexpr position(double x, double y, double z) : x_(x), y_(y), z_(z) {}
    constexpr double x() const { return x_; }
    constexpr double y() const { return y_; }
    constexpr double z() const { return z_; }
    vector operator-(const position& p) const { return {x_ - p.x_, y_ - p.y_, z_ - p.z_}; }
    position operator+(const vector& v) const { return {x_ + v.x(), y_ + v.y(), z_ + v.z()}; }
    position operator-(const vector& v) const { return {x_ - v.x(), y_ - v.y(), z_ - v.z()}; }
    // Same point within resabs.
    bool operator==(const position& p) const { return (*this - p).len() < resabs; }
    bool operator!=(const position& p) const { return !(*this == p); }

private:
    double x_ = 0, y_ = 0, z_ = 0;
};

inline double distance(const position& a, const position& b) {
    return (a - b).len();
}

// A similarity of space: a rotation (possibly with a reflection) scaled uniformly, then a
// translation. It maps p to scaling * R p + translation. Only such maps keep bodies valid; a
// general affine map cannot be expressed.
class transf {
public:
    transf() = default;
    // The rows of R must be orthonormal; the constructor does not check, is_valid() does.
    transf(const double rotation[3][3], double scaling, const vector& translation);

    const vector& translation() const { return translation_; }
    double scaling() const { return scaling_; }
    double rotation(int row, int column) const { return r_[row][column]; }
    bool is_identity() const;
    // True when R is orthonormal and the scaling is positive and finite.
    bool is_valid() const;
    bool reflects() const;

    position operator*(const position& p) const;  // transform a position
    vector operator*(const vector& v) const;      // rotate and scale a vector
    transf operator*(const transf& t) const;      // first t, then this
    transf inverse() const;

private:
    double r_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double scaling_ = 1;
    vector translation_;
};

transf translate_transf(const vector& v);
// Rotation by angle (radians, right-handed) about the axis through the origin.
transf rotate_transf(double angle, const vector& axis);
// Uniform scaling about the origin.
transf scale_transf(double s);

// Parameter interval [start, end]; start may exceed end only in an empty interval made by
// interval::empty().
class interval {
public:
    constexpr interval() = default;
    constexpr interval(double a, double b) : start_(a < b ? a : b), end_(a < b ? b : a) {}
    static constexpr interval empty() { return interval(Empty{}); }
    constexpr double start_pt() const { return start_; }
    constexpr double end_pt() const { return end_; }
    constexpr double length() const { return end_ - start_; }
    constexpr bool is_empty() const { return end_ < start_; }
    constexpr bool contains(double t) const { return start_ <= t && t <= end_; }

private:
    struct Empty {};
    constexpr explicit interval(Empty) : start_(1), end_(0) {}
    double start_ = 0, end_ = 0;
};

// Axis-aligned box. A default box is empty; |= grows it by a position or another box.
class box {
public:
    box() = default;
    box(const position& a, const position& b);
    bool is_empty() const { return empty_; }
    const position& low() const { return low_; }
    const position& high() const { return high_; }
    position mid() const;
    // Length of the diagonal, 0 for an empty box.
    double diagonal() const;
    box& operator|=(const position& p);
    box& operator|=(const box& b);

private:
    position low_, high_;
    bool empty_ = true;
};

#endif
