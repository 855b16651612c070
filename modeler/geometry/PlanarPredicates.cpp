#include "modeler/geometry/PlanarPredicates.h"

namespace Facetron {

Point2d intersect(const Point2d& p1, Vector2d d1, const Point2d& p2, Vector2d d2, bool& ok) {
    const double h = d2.y * d1.x - d2.x * d1.y;
    if (std::fabs(h) <= gEpsAbsSqrd) {
        ok = false;
        return p1;
    }
    ok = true;
    const double l = d1.x * p1.y - d1.y * p1.x;
    const double m = d2.x * p2.y - d2.y * p2.x;
    return Point2d((d2.x * l - d1.x * m) / h, (d2.y * l - d1.y * m) / h);
}

namespace {

// The line through a segment with a unit normal, so that distances from it are true lengths.
struct SegmentLine {
    Vector2d normal;
    double offset;
    double length;

    SegmentLine(const Point2d& a, const Point2d& b) : normal(0, 0), offset(0), length(a.dist(b)) {
        if (length > gEpsAbs) {
            normal = Vector2d((a.y - b.y) / length, (b.x - a.x) / length);
            offset = -(normal % a);
        }
    }
    bool isDegenerate() const { return length <= gEpsAbs; }
    double dist(const Point2d& p) const { return normal % p + offset; }
};

// Both distances clearly on one side of the other segment's line.
bool onOneSide(double s, double t) {
    return (s >= gEpsAbs && t >= gEpsAbs) || (s <= -gEpsAbs && t <= -gEpsAbs);
}

}  // namespace

bool doIntersect(const Point2d& p1, const Point2d& p2, const Point2d& p3, const Point2d& p4) {
    const SegmentLine l12(p1, p2), l34(p3, p4);
    if (l12.isDegenerate() || l34.isDegenerate()) {
        return p1.distSqrd(p3) <= gEpsAbsSqrd;
    }
    if (onOneSide(l34.dist(p1), l34.dist(p2)) || onOneSide(l12.dist(p3), l12.dist(p4))) {
        return false;
    }
    // Collinear segments pass the side tests; they meet only when their extents overlap.
    const Vector2d between = (p1 + p2.toVector2d()) - (p3 + p4.toVector2d());
    return l12.length + gEpsAbs + l34.length > between.length();
}

bool areCoplanar(Point3d p1, Point3d p2, Point3d p3, Point3d p4) {
    const Vector3d w1 = p2 - p1, w2 = p3 - p2, w3 = p4 - p3;
    // "<=" rather than "<": coincident points give 0 on both sides and are coplanar.
    return std::fabs(w1 % (w2 * w3)) <= 1e-10 * w1.lengthRect() * w2.lengthRect() * w3.lengthRect();
}

}  // namespace Facetron
