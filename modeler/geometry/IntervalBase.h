#ifndef FACETRON_GEOMETRY_INTERVALBASE_H
#define FACETRON_GEOMETRY_INTERVALBASE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "modeler/geometry/Tolerances.h"

namespace Facetron {

namespace IntervalDetail {

// Uniform coordinate access for the bound types: a plain number is its own only coordinate.
inline double& coord(double& v, int) {
    return v;
}
inline double coord(const double& v, int) {
    return v;
}
inline int& coord(int& v, int) {
    return v;
}
inline int coord(const int& v, int) {
    return v;
}
template <class P>
auto& coord(P& p, int i) {
    return p[i];
}
template <class P>
auto coord(const P& p, int i) {
    return p[i];
}

// The bounds of the canonical null interval: lower at the largest, upper at the smallest value.
inline constexpr double highest(double) {
    return kMaxReal;
}
inline constexpr double lowest(double) {
    return kMinReal;
}
inline constexpr int highest(int) {
    return INT_MAX;
}
inline constexpr int lowest(int) {
    return INT_MIN;
}

// Centre of two bounds; integers truncate toward zero without overflowing.
inline double middle(double a, double b) {
    return (a + b) * 0.5;
}
inline int middle(int a, int b) {
    return static_cast<int>((static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b)) / 2);
}

}  // namespace IntervalDetail

// Axis-aligned box with bounds of point type P (or a plain number for one dimension), scalar S
// and N coordinates. D is the concrete interval type. An interval is null when, in any
// coordinate, its lower bound exceeds its upper bound; the default value is the canonical null.
template <class D, class P, class S, int N>
struct IntervalBase {
    P lower, upper;

    IntervalBase() { init(); }
    explicit IntervalBase(const P& p) : lower(p), upper(p) {}
    // The box spanned by two corners, each coordinate ordered.
    IntervalBase(const P& a, const P& b) : lower(a), upper(b) {
        for (int i = 0; i < N; ++i) {
            if (c(lower, i) > c(upper, i)) {
                std::swap(c(lower, i), c(upper, i));
            }
        }
    }
    // Lower and upper exactly as given, without ordering.
    IntervalBase(const P& lo, const P& up, int) : lower(lo), upper(up) {}

    void init() {
        for (int i = 0; i < N; ++i) {
            c(lower, i) = IntervalDetail::highest(S());
            c(upper, i) = IntervalDetail::lowest(S());
        }
    }

    bool isNull() const {
        for (int i = 0; i < N; ++i) {
            if (c(lower, i) > c(upper, i)) {
                return true;
            }
        }
        return false;
    }

    // Extends the box to include the point.
    D& operator+=(const P& p) {
        for (int i = 0; i < N; ++i) {
            c(lower, i) = std::min(c(lower, i), c(p, i));
            c(upper, i) = std::max(c(upper, i), c(p, i));
        }
        return self();
    }
    // Union box.
    D& operator+=(const D& o) {
        for (int i = 0; i < N; ++i) {
            c(lower, i) = std::min(c(lower, i), c(o.lower, i));
            c(upper, i) = std::max(c(upper, i), c(o.upper, i));
        }
        return self();
    }
    D operator+(const D& o) const {
        D r = self();
        return r += o;
    }
    // Intersection; disjoint operands leave a null (inverted) interval.
    D& operator*=(const D& o) {
        for (int i = 0; i < N; ++i) {
            c(lower, i) = std::max(c(lower, i), c(o.lower, i));
            c(upper, i) = std::min(c(upper, i), c(o.upper, i));
        }
        return self();
    }
    D operator*(const D& o) const {
        D r = self();
        return r *= o;
    }

    // Overlap of closed boxes: touching boxes overlap.
    bool operator&(const D& o) const {
        for (int i = 0; i < N; ++i) {
            if (c(lower, i) > c(o.upper, i) || c(upper, i) < c(o.lower, i)) {
                return false;
            }
        }
        return true;
    }
    // Containment of a point in the closed box.
    bool operator&(const P& p) const {
        for (int i = 0; i < N; ++i) {
            if (c(p, i) < c(lower, i) || c(p, i) > c(upper, i)) {
                return false;
            }
        }
        return true;
    }
    // This box lies inside the other; a null box lies inside anything. The other box may have
    // bounds of another scalar type (an integer box tested against a double one).
    template <class E, class Q, class T>
    bool operator<=(const IntervalBase<E, Q, T, N>& o) const {
        if (isNull()) {
            return true;
        }
        for (int i = 0; i < N; ++i) {
            if (c(lower, i) < c(o.lower, i) || c(upper, i) > c(o.upper, i)) {
                return false;
            }
        }
        return true;
    }

    P mid() const {
        P m = lower;
        for (int i = 0; i < N; ++i) {
            c(m, i) = IntervalDetail::middle(c(lower, i), c(upper, i));
        }
        return m;
    }

    // Moves every lower bound down and every upper bound up by e. A null box stays null.
    D& enlarge(S e) {
        if (isNull()) {
            return self();  // also keeps integer bounds from overflowing
        }
        for (int i = 0; i < N; ++i) {
            c(lower, i) -= e;
            c(upper, i) += e;
        }
        return self();
    }

protected:
    template <class Q>
    static auto& c(Q& p, int i) {
        return IntervalDetail::coord(p, i);
    }
    template <class Q>
    static auto c(const Q& p, int i) {
        return IntervalDetail::coord(p, i);
    }
    D& self() { return static_cast<D&>(*this); }
    const D& self() const { return static_cast<const D&>(*this); }
};

}  // namespace Facetron

#endif
