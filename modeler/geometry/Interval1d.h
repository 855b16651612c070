#ifndef FACETRON_GEOMETRY_INTERVAL1D_H
#define FACETRON_GEOMETRY_INTERVAL1D_H

#include "modeler/geometry/IntervalBase.h"

namespace Facetron {

struct Interval1d : IntervalBase<Interval1d, double, double, 1> {
    using IntervalBase::IntervalBase;
    using IntervalBase::operator*=;

    static const Interval1d kNull;

    // Unlike the boxes of more dimensions, the result is ordered: two disjoint intervals give
    // the gap between them rather than a null interval.
    Interval1d operator*(const Interval1d& o) const {
        return Interval1d(std::max(lower, o.lower), std::min(upper, o.upper));
    }

    double length() const { return upper - lower; }
};

inline const Interval1d Interval1d::kNull;

}  // namespace Facetron

#endif
