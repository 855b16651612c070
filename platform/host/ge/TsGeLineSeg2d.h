/*
 * A 2D segment held as its two endpoints, with set returning the segment for chaining.
 */
#ifndef FACETRON_HOST_GE_TSGELINESEG2D_H
#define FACETRON_HOST_GE_TSGELINESEG2D_H

#include "platform/host/ge/TsGePoint2d.h"

// A bounded 2D line segment of the host's geometry library.
class TsGeLineSeg2d {
public:
    TsGeLineSeg2d() = default;
    TsGeLineSeg2d(const TsGePoint2d& start, const TsGePoint2d& end) : mStart(start), mEnd(end) {}

    TsGeLineSeg2d& set(const TsGePoint2d& start, const TsGePoint2d& end) {
        mStart = start;
        mEnd = end;
        return *this;
    }
    TsGePoint2d startPoint() const { return mStart; }
    TsGePoint2d endPoint() const { return mEnd; }
    // Never negative; 0 when both ends coincide, as for a default segment, which runs from the
    // origin to itself.
    double length() const { return mStart.distanceTo(mEnd); }

private:
    TsGePoint2d mStart;
    TsGePoint2d mEnd;
};

#endif
