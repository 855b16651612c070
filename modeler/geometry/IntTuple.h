/*
 * Coordinate tuples for integer view-space points and vectors, with arithmetic that wraps modulo
 * 2^32. Each derived type passes itself as D, so operands and results keep that derived type.
 */
#ifndef FACETRON_GEOMETRY_INTTUPLE_H
#define FACETRON_GEOMETRY_INTTUPLE_H

namespace Facetron {

// Integer coordinates of the projected view space. Arithmetic wraps like the machine's 32-bit
// integers; it goes through unsigned values so that wrapping is defined behaviour.
inline int wrapAdd(int a, int b) {
    // Unsigned addition is defined modulo 2^32: wrapAdd(2147483647, 1) gives -2147483648.
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}
inline int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

template <class D>
struct IntTuple2d {
    int x, y;

    // Leaves x and y indeterminate; read them only after they have been assigned.
    IntTuple2d() = default;  // uninitialised
    constexpr IntTuple2d(int x_, int y_) : x(x_), y(y_) {}

    // Any index other than 0 selects y, so no index falls outside the tuple here.
    int& operator[](int i) { return i == 0 ? x : y; }
    int operator[](int i) const { return i == 0 ? x : y; }

    D operator+(const D& o) const { return D(wrapAdd(x, o.x), wrapAdd(y, o.y)); }
    D operator-(const D& o) const { return D(wrapSub(x, o.x), wrapSub(y, o.y)); }
    D operator-() const { return D(wrapSub(0, x), wrapSub(0, y)); }
    // Assigns the sum through self(), the derived D, so the operator returns D& rather than a
    // reference to the base.
    D& operator+=(const D& o) { return self() = *this + o; }
    D& operator-=(const D& o) { return self() = *this - o; }
    bool operator==(const D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const D& o) const { return !(*this == o); }

private:
    D& self() { return static_cast<D&>(*this); }
};

template <class D>
struct IntTuple3d {
    int x, y, z;

    IntTuple3d() = default;  // uninitialised
    constexpr IntTuple3d(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    // Index 0 is x, 1 is y, and any other value is z.
    int& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    int operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    D operator+(const D& o) const { return D(wrapAdd(x, o.x), wrapAdd(y, o.y), wrapAdd(z, o.z)); }
    D operator-(const D& o) const { return D(wrapSub(x, o.x), wrapSub(y, o.y), wrapSub(z, o.z)); }
    // Negation also wraps: -2147483648 negates to itself.
    D operator-() const { return D(wrapSub(0, x), wrapSub(0, y), wrapSub(0, z)); }
    D& operator+=(const D& o) { return self() = *this + o; }
    D& operator-=(const D& o) { return self() = *this - o; }
    bool operator==(const D& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const D& o) const { return !(*this == o); }

private:
    D& self() { return static_cast<D&>(*this); }
};

}  // namespace Facetron

#endif
