#ifndef FACETRON_GEOMETRY_TOLERANCES_H
#define FACETRON_GEOMETRY_TOLERANCES_H

namespace Facetron {

// Absolute length tolerance and its square; both change only through setEpsAbs so that they stay
// in step. They are process-wide: a change affects every later operation on every body.
extern double gEpsAbs;
extern double gEpsAbsSqrd;

// Tolerance for normalised quantities (unit vectors, cosines) and its square.
constexpr double gEpsNor = 1e-10;
constexpr double gEpsNorSqrd = 1e-20;

// Lengths at or below this count as zero when normalising.
constexpr double kEpsZero = 1e-12;

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi * 0.5;
constexpr double kTwoPi = kPi + kPi;
constexpr double kDeg2Rad = kPi * (1.0 / 180.0);

// Stands for an infinite coordinate and bounds the valid coordinates.
constexpr double kMaxReal = 1e30;
constexpr double kMinReal = -1e30;

// Sets gEpsAbs and gEpsAbsSqrd; throws eEpsilonMustBePositive for e <= 0 and changes nothing.
void setEpsAbs(double e);

}  // namespace Facetron

#endif
