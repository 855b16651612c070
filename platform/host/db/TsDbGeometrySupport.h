#ifndef FACETRON_HOST_DB_TSDBGEOMETRYSUPPORT_H
#define FACETRON_HOST_DB_TSDBGEOMETRYSUPPORT_H

// Internal to the database library: arithmetic the entity classes share.

#include <algorithm>
#include <cmath>

#include "platform/host/ge/TsGeMatrix3d.h"
#include "platform/host/gi/TsGiDraw.h"

namespace tsdb_internal {

constexpr double kTwoPi = 6.283185307179586;

// The angle brought into [0, 2 pi).
inline double normalizeAngle(double a) {
    if (!std::isfinite(a)) {
        return 0;
    }
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// How many chords approximate an arc of this radius and sweep within the context's deviation;
// at least 4 per full turn and at most 256 per turn, whatever the deviation says.
inline unsigned chordCount(TsGiCommonDraw* draw, const TsGePoint3d& near, double radius,
                           double sweep) {
    double deviation = draw != nullptr ? draw->deviation(kTsGiMaxDevForCurve, near) : 0;
    double step = kTwoPi / 64;
    if (deviation > 0 && radius > deviation && std::isfinite(deviation)) {
        step = 2 * std::acos(1 - deviation / radius);
    }
    step = std::clamp(step, kTwoPi / 256, kTwoPi / 4);
    const double n = std::ceil(std::fabs(sweep) / step);
    return static_cast<unsigned>(std::clamp(n, 1.0, 256.0));
}

// The transformed normal of a planar entity, and the factor its lengths in that plane grow by.
inline TsGeVector3d transformedNormal(const TsGeMatrix3d& m, const TsGeVector3d& normal) {
    TsGeVector3d n = m * normal;
    return n.normal();
}

// Whether the 3x3 part turns the handedness around (a mirroring).
inline bool isMirroring(const TsGeMatrix3d& m) {
    TsGePoint3d o;
    TsGeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    return x.crossProduct(y).dotProduct(z) < 0;
}

}  // namespace tsdb_internal

#endif
