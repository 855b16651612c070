/*
 * Sample result curves for the DXF writer tests. The struct owns one entity of each kind as a
 * member, and curves() pairs pointers to those members with a hidden flag. Of the eight entries,
 * all but the text are curves, which gives kWritten = 7; hiddenLine, tiltedArc and ellipse are
 * flagged hidden, which gives kHidden = 3. The pointers are valid only while the SampleCurves
 * object they came from lives.
 */
#ifndef FACETRON_TESTS_HOST_DXF_SAMPLECURVES_H
#define FACETRON_TESTS_HOST_DXF_SAMPLECURVES_H

// Result curves of every kind the writer handles, some hidden, one tilted out of the XY plane,
// and one entity that is not a curve.

#include <cmath>
#include <vector>

#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbSpline.h"
#include "platform/host/db/TsDbText.h"
#include "platform/host/dxf/TsDxfWriter.h"

struct SampleCurves {
    static constexpr int kWritten = 7;
    static constexpr int kHidden = 3;

    TsDbLine line{{0, 0, 0}, {10, 5, 0}};
    TsDbLine hiddenLine{{0, 0, 1}, {10, 0, 1}};
    TsDbArc tiltedArc{{1, 2, 3}, TsGeVector3d(1, -1, 2), 2.5, 0.25, 2.0};
    TsDbCircle circle{{5, 5, 0}, {0, 0, 1}, 1.5};
    TsDbEllipse ellipse{{0, 0, 2}, {0, 1, 0}, {3, 0, 0}, 0.25, 0.5, 2.5};
    TsDbPoint point{{4, 4, 4}};
    TsDbSpline spline = makeSpline();
    TsDbText text{{0, 0, 0}, "not a curve", 1};

    // Degree 2 with three control points and clamped knots 0,0,0,1,1,1. Weights 1, sqrt(0.5), 1
    // make this rational quadratic the quarter of the unit circle from (1, 0, 0) to (0, 1, 0).
    static TsDbSpline makeSpline() {
        TsArray<TsGePoint3d> cps;
        cps.append({1, 0, 0});
        cps.append({1, 1, 0});
        cps.append({0, 1, 0});
        TsArray<double> knots, weights;
        for (double k : {0, 0, 0, 1, 1, 1}) {
            knots.append(k);
        }
        weights.append(1);
        weights.append(std::sqrt(0.5));
        weights.append(1);
        return TsDbSpline(2, cps, knots, weights);
    }

    // Each pointer points into this object, so a vector taken from a temporary SampleCurves
    // dangles.
    std::vector<TsDxfOutputCurve> curves() const {
        return {{&line, false},   {&hiddenLine, true}, {&tiltedArc, true}, {&circle, false},
                {&ellipse, true}, {&point, false},     {&spline, false},   {&text, false}};
    }
};

#endif
