/*
 * A 2D position that moves by vectors and converts to and from Vector2d only explicitly.
 */
#ifndef FACETRON_GEOMETRY_POINT2D_H
#define FACETRON_GEOMETRY_POINT2D_H

#include "modeler/geometry/Vector2d.h"

namespace Facetron {

// The using-declarations keep the Tuple2d operators visible, since the vector overloads declared
// below would otherwise hide them.
struct Point2d : Tuple2d<Point2d, Vector2d> {
    using Tuple2d::Tuple2d;
    using Tuple2d::operator+;
    using Tuple2d::operator-;
    using Tuple2d::operator+=;
    using Tuple2d::operator-=;

    explicit Point2d(const Vector2d& v) : Tuple2d(v.x, v.y) {}

    static const Point2d kNull;

    Point2d operator+(const Vector2d& v) const { return Point2d(x + v.x, y + v.y); }
    Point2d operator-(const Vector2d& v) const { return Point2d(x - v.x, y - v.y); }
    Point2d& operator+=(const Vector2d& v) { return *this = *this + v; }
    Point2d& operator-=(const Vector2d& v) { return *this = *this - v; }

    Vector2d toVector2d() const { return Vector2d(x, y); }
};

// Lets a vector on the left move a point, so v + p equals p + v.
inline Point2d operator+(const Vector2d& v, const Point2d& p) {
    return p + v;
}

inline const Point2d Point2d::kNull(0.0, 0.0);

}  // namespace Facetron

#endif
