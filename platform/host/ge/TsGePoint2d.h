/*
 * A plain pair of doubles with point arithmetic: point minus point gives a vector, point plus or
 * minus vector gives a point.
 */
#ifndef FACETRON_HOST_GE_TSGEPOINT2D_H
#define FACETRON_HOST_GE_TSGEPOINT2D_H

#include "platform/host/ge/TsGeVector2d.h"

// A 2D point of the host's geometry library: two doubles x, y and nothing else.
class TsGePoint2d {
public:
    static const TsGePoint2d kOrigin;

    constexpr TsGePoint2d() : x(0), y(0) {}
    constexpr TsGePoint2d(double x_, double y_) : x(x_), y(y_) {}

    TsGePoint2d operator+(const TsGeVector2d& v) const { return {x + v.x, y + v.y}; }
    TsGePoint2d operator-(const TsGeVector2d& v) const { return {x - v.x, y - v.y}; }
    TsGeVector2d operator-(const TsGePoint2d& p) const { return {x - p.x, y - p.y}; }
    // Exact equality; isEqualTo instead compares the distance with tol.equalPoint().
    bool operator==(const TsGePoint2d& p) const { return x == p.x && y == p.y; }
    bool operator!=(const TsGePoint2d& p) const { return !(*this == p); }
    bool isEqualTo(const TsGePoint2d& p, const TsGeTol& tol = TsGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    double distanceTo(const TsGePoint2d& p) const { return (*this - p).length(); }

    // Two public doubles and no other data members; the layout checks in TsGeFacetron.h depend on
    // this.
    double x, y;
};

#endif
