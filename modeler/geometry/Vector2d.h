#ifndef FACETRON_GEOMETRY_VECTOR2D_H
#define FACETRON_GEOMETRY_VECTOR2D_H

#include "modeler/geometry/Tuple2d.h"

namespace Facetron {

struct Vector2d : Tuple2d<Vector2d, Vector2d> {
    using Tuple2d::Tuple2d;

    static const Vector2d kNull;
    static const Vector2d kXDir;
    static const Vector2d kYDir;

    // The vector turned by +90 degrees.
    Vector2d perpend() const { return Vector2d(-y, x); }

    // Counter-clockwise angle from this vector to v, in [0, 2*pi); 0 when either is null.
    double angle(const Vector2d& v) const;
};

inline Vector2d operator*(double f, const Vector2d& v) {
    return v * f;
}

inline const Vector2d Vector2d::kNull(0.0, 0.0);
inline const Vector2d Vector2d::kXDir(1.0, 0.0);
inline const Vector2d Vector2d::kYDir(0.0, 1.0);

}  // namespace Facetron

#endif
