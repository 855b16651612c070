/*
 * Converts between an arc given by its start, end and centre and its bulge, and back from a bulge
 * to the arc's centre and signed radius.
 */
#include "modeler/construction/Bulge.h"

#include <cmath>

namespace Facetron {

double arcToBulge(const Point2d& start, const Point2d& end, const Point2d& center) {
    const Vector2d a = start - center;
    const Vector2d b = end - center;
    const double chord = (end - start).length();
    if (chord == 0.0) {
        return 0.0;
    }
    const double r = 0.5 * (b.length() + a.length());
    // Clamped at 1 so the square root stays real when inconsistent input makes the chord longer
    // than the diameter. A half circle has chord 2r, so g = 1 and the bulge is 1.
    const double g = std::fmax(2.0 * r / chord, 1.0);
    // g - sqrt(g^2 - 1) written as its reciprocal form, which keeps its digits for flat arcs.
    const double magnitude = 1.0 / (g + std::sqrt(g * g - 1.0));
    const double turn = a.x * b.y - a.y * b.x;
    return turn >= 0.0 ? magnitude : -magnitude;
}

void bulgeToCircle(const Point2d& start, const Point2d& end, double bulge, Point2d& center,
                   double& radius) {
    if (bulge == 0.0) {
        center = Point2d::kNull;
        radius = 0.0;
        return;
    }
    const double chord = (end - start).length();
    // For bulge 1, offset is 0, which puts the centre at the chord's midpoint with radius chord /
    // 2.
    const double offset = (1.0 / bulge - bulge) / 4.0;
    center = Point2d(0.5 * (start.x + end.x) + offset * (start.y - end.y),
                     0.5 * (start.y + end.y) + offset * (end.x - start.x));
    radius = chord * (bulge + 1.0 / bulge) / 4.0;
}

}  // namespace Facetron
