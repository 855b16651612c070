#include "modeler/geometry/Circle3d.h"

#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/PlanarPredicates.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"

namespace Facetron {

Circle3d::Circle3d(const Point3d& p1, const Point3d& p2, const Vector3d& normal, double r,
                   bool flag) {
    if (std::fabs(r) <= gEpsAbs) {
        throw eRadiusMustNotBeZero;
    }
    if (normal.lengthSqrd() <= gEpsNorSqrd) {
        throw eNullNormalVector;
    }
    const Vector3d n = normal.normalize();
    axis = Line3d(Point3d::kNull, n);
    radius = r;
    const Vector3d chord = p2 - p1;
    const double d = chord.length();
    const Point3d m = p1 + chord * 0.5;
    const double diameter = 2.0 * std::fabs(r);
    if (d > diameter + gEpsAbs) {
        throw eRadiusTooSmall;
    }
    if (d >= diameter - gEpsAbs) {
        axis.point = m;
        return;
    }
    double h = std::sqrt(r * r - 0.25 * d * d);
    if (!flag) {
        h = -h;
    }
    // n x chord points to the left of the chord seen against the normal.
    axis.point = m + (n * chord).normalize() * h;
}

Circle3d::Circle3d(const Point3d& p1, const Point3d& p2, const Point3d& p3, double r) {
    if (r <= gEpsAbs) {
        throw eRadiusMustBePositive;
    }
    const Vector3d e1 = p2 - p1;
    const Vector3d e2 = p3 - p2;
    const Vector3d n = (e1 * e2).normalize();
    if (n.lengthSqrd() <= gEpsNorSqrd) {
        throw ePointsAreColinearOrCoincident;
    }
    // Both sides moved by the radius towards the inside of the corner meet at the centre.
    const Point3d q1 = p1 + (n * e1).normalize() * r;
    const Point3d q2 = p2 + (n * e2).normalize() * r;
    int i, j, k;
    n.orthoPlane(i, j, k);
    bool ok = false;
    const Point2d c2 = intersect(q1.toPoint2d(i, j), e1.toVector2d(i, j), q2.toPoint2d(i, j),
                                 e2.toVector2d(i, j), ok);
    if (!ok) {
        throw eCannotCreateTouchingCircle;
    }
    Point3d c;
    c[i] = c2.x;
    c[j] = c2.y;
    // The dominant normal coordinate is never 0, so the corner's plane gives the third one.
    c[k] = p2[k] - (n[i] * (c2.x - p2[i]) + n[j] * (c2.y - p2[j])) / n[k];
    axis = Line3d(c, n);
    radius = r;
}

bool Circle3d::isValid() const {
    return radius != 0.0 && axis.direction.lengthSqrd() > gEpsNorSqrd;
}

bool Circle3d::isEqual(const Circle3d& c) const {
    return axis.point.distSqrd(c.axis.point) <= gEpsAbsSqrd &&
           axis.direction.distSqrd(c.axis.direction) <= gEpsNorSqrd &&
           std::fabs(radius - c.radius) <= gEpsAbs;
}

void Circle3d::operator*=(const Transf3d& t) {
    const double scale = (t * axis.direction.perpend()).length();
    axis *= t;
    axis.direction = axis.direction.normalize();
    radius *= scale;
}

int Circle3d::tessellate(int approx, bool ccw, Point3d start, Point3d end, Point3d* out) const {
    if (std::fabs(radius) <= gEpsAbs) {
        throw eRadiusMustNotBeZero;
    }
    if (approx < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    if (radius < 0.0) {
        ccw = !ccw;
    }
    const double r = std::fabs(radius);
    const double step = ccw ? kTwoPi / approx : -kTwoPi / approx;

    const Transf3d frame(axis);
    const Transf3d toLocal = frame.invert(true);
    const Point3d ls = toLocal * start;
    const Point3d le = toLocal * end;
    const double a0 = Vector2d::kXDir.angle(Vector2d(ls.x, ls.y));
    double a1 = Vector2d::kXDir.angle(Vector2d(le.x, le.y));

    const double k = std::trunc(a0 / step);
    double theta = ccw ? k * step + step : k * step;
    if (ccw && a1 <= a0) {
        a1 += kTwoPi;
    } else if (!ccw && a1 >= a0) {
        a1 -= kTwoPi;
    }

    // Points are kept in local coordinates until the end; out[0] holds the local start.
    out[0] = ls;
    int count = 1;
    const double cs = std::cos(step);
    const double sn = std::sin(step);
    double x = r * std::cos(theta);
    double y = r * std::sin(theta);
    bool first = true;
    // Rounding in the accumulated angle must never let the grid overrun the caller's room.
    const int maxGrid = approx + 1;
    while ((ccw ? theta < a1 : theta > a1) && count < maxGrid) {
        const double dx = x - ls.x, dy = y - ls.y;
        if (!first || dx * dx + dy * dy > gEpsAbsSqrd) {
            out[count++] = Point3d(x, y, 0.0);
        }
        first = false;
        const double nx = x * cs - y * sn;
        y = x * sn + y * cs;
        x = nx;
        theta += step;
    }

    const double ex = out[count - 1].x - le.x, ey = out[count - 1].y - le.y;
    // The start itself is never replaced, so the result always begins at start and ends at end.
    if (count > 1 && ex * ex + ey * ey <= gEpsAbsSqrd) {
        --count;
    }
    for (int i = 1; i < count; ++i) {
        out[i] = frame * out[i];
    }
    out[0] = start;
    out[count++] = end;
    return count;
}

}  // namespace Facetron
