/*
 * Checks deviationToApprox on a table of known values and on a sweep of deviations. The sweep
 * requires a multiple of 4 between 4 and 128 that does not increase as the deviation grows, and
 * chords that stay within the deviation.
 */
#include "modeler/construction/DeviationToApprox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "modeler/geometry/Tolerances.h"

using namespace Facetron;

TEST(DeviationToApprox, KnownValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double deviation;
        int approx;
    } cases[] = {
        {0.001, 72}, {0.01, 24},     {0.05, 12}, {0.1, 8}, {0.3, 4}, {0.0001, 128}, {0.0, 128},
        {-1.0, 128}, {0.9e-10, 128}, {nan, 128}, {1.0, 4}, {5.0, 4}, {inf, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deviationToApprox(c.deviation), c.approx) << c.deviation;
    }
}

TEST(DeviationToApprox, ChordsStayWithinTheDeviation) {
    int previous = 128;
    // The deviation grows by 5% each step, from 1e-6 up to 1.5.
    for (double dev = 1e-6; dev < 1.5; dev *= 1.05) {
        const int n = deviationToApprox(dev);
        EXPECT_EQ(n % 4, 0) << dev;
        EXPECT_GE(n, 4);
        EXPECT_LE(n, 128);
        EXPECT_LE(n, previous) << dev;  // coarser tolerance, fewer facets
        previous = n;
        // The largest distance of an arc of angle 2 pi / n from its chord, per unit radius.
        if (n > 4 && n < 128) {
            // An arc of angle 2 pi / n lies at most 1 - cos(pi / n) from its chord per unit
            // radius; for n = 8 that is 1 - cos(22.5 degrees), about 0.076, within the table's
            // 0.1. The limits 4 and 128 are skipped, since the count is held there.
            EXPECT_LE(1 - std::cos(kPi / n), dev) << dev;
        }
    }
}
