/*
 * Builds the two operand bodies of one robustness case from a run seed, a family and a case index.
 * makeCase seeds a Mersenne Twister from all three, takes its first output as the case seed, and
 * then hands the generator to one family builder. Each builder draws primitive kinds, facet counts
 * and a placement, builds reference primitives, moves only B, and records every drawn value in the
 * description. Draws are taken in a fixed order, so adding, removing or reordering a draw changes
 * every later value and changes what an existing replay command rebuilds. The degenerate family
 * reuses the grid builder and then nudges B.
 */
#include "tools/robustness/RobustnessCase.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <random>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {
namespace robustness {

namespace {

// Indexed by the Family enum value, so familyName and familyFromName depend on this order matching
// kGeneric, kGrid, kCoaxial, kDegenerate.
const char* const kFamilyNames[kFamilyCount] = {"generic", "grid", "coaxial", "degenerate"};

using Random = std::mt19937;

double uniform(Random& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Reduces one raw 32-bit draw modulo count, giving 0 to count-1; for example, count 3 gives 0, 1
// or 2. A count of zero would divide by zero.
int pick(Random& rng, int count) {
    return static_cast<int>(rng() % static_cast<unsigned>(count));
}

// A unit vector uniformly distributed over the sphere.
Vector3d randomDirection(Random& rng) {
    // Three independent standard normals give a direction with no preferred orientation, and
    // normalizing removes the length.
    std::normal_distribution<double> normal;
    for (;;) {
        const Vector3d v(normal(rng), normal(rng), normal(rng));
        // Vectors that are nearly zero are redrawn so that normalizing never divides by a tiny
        // length.
        if (v.length() > 1e-3) {
            return v.normalize();
        }
    }
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    // vsnprintf truncates anything longer than 511 characters and always terminates the buffer.
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

std::string describeVector(const Vector3d& v) {
    // Seventeen significant digits are enough to print a double so that it reads back to the same
    // value, which keeps the description exact.
    return format("(%.17g, %.17g, %.17g)", v.x, v.y, v.z);
}

// Turns about the axis through the origin, then shifts.
Transf3d motion(const Vector3d& axis, double angle, const Vector3d& shift) {
    return Transf3d::translation(shift) * Transf3d::rotation(Line3d(Point3d::kNull, axis), angle);
}

std::string describeMotion(const Vector3d& axis, double angle, const Vector3d& shift) {
    return "turn " + describeVector(axis) + format(" by %.17g, shift ", angle) +
           describeVector(shift);
}

void makeGeneric(Random& rng, RobustnessCase& c) {
    c.kindA = pick(rng, kPrimitiveCount);
    c.kindB = pick(rng, kPrimitiveCount);
    // The facet count is in 6..15 and is drawn separately for each operand.
    const int nA = 6 + pick(rng, 10);
    const int nB = 6 + pick(rng, 10);
    const Vector3d axis = randomDirection(rng);
    const double angle = uniform(rng, 0.0, kTwoPi);
    // Each shift coordinate is in [-1, 1).
    const Vector3d shift(uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1));
    c.a = referencePrimitive(c.kindA, nA);
    c.b = referencePrimitive(c.kindB, nB);
    // Only B is moved; A stays in its reference placement.
    c.b.transform(motion(axis, angle, shift));
    c.description =
        format("%s n=%d, %s n=%d ", primitiveName(c.kindA), nA, primitiveName(c.kindB), nB) +
        describeMotion(axis, angle, shift);
}

// A rotation of the cube's symmetry group (up to two quarter-turn steps) and a shift on the
// 0.25 grid; the approximation is often a multiple of four so that circles turn onto themselves.
Transf3d gridMotion(Random& rng, std::string& description) {
    Transf3d t = Transf3d::kIdentity;
    description.clear();
    for (int step = 0; step < 2; ++step) {
        const int k = pick(rng, 3);
        const int quarters = pick(rng, 4);
        // Each bool becomes 0 or 1, so k = 1 gives the y axis (0, 1, 0).
        const Vector3d axis(k == 0, k == 1, k == 2);
        // Left-multiplying applies the second step after the first. A quarters value of 0 leaves
        // that step as the identity.
        t = Transf3d::rotation(Line3d(Point3d::kNull, axis), quarters * kHalfPi) * t;
        description += format("turn %c by %d quarters, ", "xyz"[k], quarters);
    }
    // pick(9) - 4 is in -4..4, so a coordinate is one of -1, -0.75, ..., 1; for example, a draw of
    // 6 gives 0.5.
    auto grid = [&rng] { return (pick(rng, 9) - 4) * 0.25; };
    const Vector3d shift(grid(), grid(), grid());
    description += "shift " + describeVector(shift);
    return Transf3d::translation(shift) * t;
}

int gridApproximation(Random& rng) {
    static const int kMultiplesOfFour[] = {4, 8, 12, 16};
    // Half of the draws pick 4, 8, 12 or 16; the other half pick 6..15.
    return pick(rng, 2) == 0 ? kMultiplesOfFour[pick(rng, 4)] : 6 + pick(rng, 10);
}

void makeGrid(Random& rng, RobustnessCase& c) {
    c.kindA = pick(rng, kPrimitiveCount);
    c.kindB = pick(rng, kPrimitiveCount);
    // One count serves both operands, so their facets can line up after a quarter turn.
    const int n = gridApproximation(rng);
    std::string placed;
    const Transf3d t = gridMotion(rng, placed);
    c.a = referencePrimitive(c.kindA, n);
    c.b = referencePrimitive(c.kindB, n);
    c.b.transform(t);
    c.description =
        format("%s, %s, n=%d, ", primitiveName(c.kindA), primitiveName(c.kindB), n) + placed;
}

// A cylinder, cone or pipe on the z axis with ends and radii on coarse grids, so that two of
// them often share an end circle, a mantle or a whole facet.
Body coaxialBody(Random& rng, int kind, int n, std::string& description) {
    static const double kRadii[] = {0.4, 0.6, 0.8, 1.0};
    // z0 is -1, -0.5 or 0, and the height is 0.5, 1, 1.5 or 2, so both ends lie on the half-unit
    // grid.
    const double z0 = -1.0 + 0.5 * pick(rng, 3);
    const double height = 0.5 * (1 + pick(rng, 4));
    const Line3d axis(Point3d(0, 0, z0), Vector3d(0, 0, height));
    const int r1 = pick(rng, 4);
    if (kind == kCylinder) {
        description = format("cylinder z %g..%g r %g", z0, z0 + height, kRadii[r1]);
        return Body::cylinder(axis, kRadii[r1], n);
    }
    if (kind == kCone) {
        const double r2 = 0.2 * pick(rng, 6);  // 0 makes an apex
        description = format("cone z %g..%g r %g..%g", z0, z0 + height, kRadii[r1], r2);
        return Body::cone(axis, kRadii[r1], r2, n);
    }
    // outer is 1..3 and inner is 0..outer-1, so the inner radius is always smaller; for example,
    // outer 2 (0.8) gives an inner radius of 0.4 or 0.6.
    const int outer = 1 + pick(rng, 3);
    const int inner = pick(rng, outer);
    description = format("pipe z %g..%g r %g/%g", z0, z0 + height, kRadii[outer], kRadii[inner]);
    return Body::pipe(axis, kRadii[outer], kRadii[inner], n);
}

void makeCoaxial(Random& rng, RobustnessCase& c) {
    const int n = 6 + pick(rng, 10);
    std::string aText, bText;
    // One case in three uses the same reference primitive for both operands.
    if (pick(rng, 3) == 0) {
        // The same reference primitive, turned by whole facets and shifted along its axis.
        c.kindA = c.kindB = pick(rng, kPrimitiveCount);
        c.a = referencePrimitive(c.kindA, n);
        c.b = referencePrimitive(c.kindB, n);
        aText = bText = format("%s n=%d", primitiveName(c.kindA), n);
    } else {
        static const int kKinds[] = {kCylinder, kCone, kPipe};
        c.kindA = kKinds[pick(rng, 3)];
        c.kindB = kKinds[pick(rng, 3)];
        c.a = coaxialBody(rng, c.kindA, n, aText);
        c.b = coaxialBody(rng, c.kindB, n, bText);
    }
    // Boxes are turned by quarter turns and consume no facet draw. Any other kind is turned by
    // whole facets, for example n = 8 and 3 facets gives 3π/4, so its vertices land on A's.
    const int facets = c.kindA == kBox ? 0 : pick(rng, n);
    const double angle = c.kindA == kBox ? pick(rng, 4) * kHalfPi : facets * kTwoPi / n;
    // Spheres and tori never flip and consume no draw for it. The short-circuit also skips the
    // draw for them.
    const bool flip = c.kindA != kSphere && c.kindA != kTorus && pick(rng, 4) == 0;
    const double shift = (pick(rng, 9) - 4) * 0.25;
    Transf3d t = Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kZDir), angle);
    if (flip) {
        // The half turn about x is applied after the z turn and reverses the axis direction before
        // the shift.
        t = Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kXDir), kPi) * t;
    }
    // B moves only along z, by -1 to 1 in quarter steps.
    c.b.transform(Transf3d::translation(Vector3d(0, 0, shift)) * t);
    c.description =
        aText + ", " + bText +
        format(", n=%d, turn z by %.17g%s, shift z %g", n, angle, flip ? ", flipped" : "", shift);
}

void makeDegenerate(Random& rng, RobustnessCase& c) {
    static const double kScales[] = {1e-9, 3e-9, 1e-8, 3e-8, 1e-7, 3e-7, 1e-6};
    const double scale = kScales[pick(rng, 7)];
    const Vector3d axis = randomDirection(rng);
    const double angle = scale * uniform(rng, -1, 1);
    // The shift length is between half the scale and the full scale, so the nudge never vanishes;
    // the angle is at most the scale in size.
    const Vector3d shift = randomDirection(rng) * (scale * uniform(rng, 0.5, 1.0));
    // The nudge is drawn before the branch, so both branches take the same first draws.
    const Transf3d nudge = motion(axis, angle, shift);
    if (pick(rng, 2) == 0) {
        // A copy of one primitive, nudged.
        c.kindA = c.kindB = pick(rng, kPrimitiveCount);
        const int n = 6 + pick(rng, 10);
        c.a = referencePrimitive(c.kindA, n);
        c.b = referencePrimitive(c.kindB, n);
        c.b.transform(nudge);
        c.description = format("%s n=%d copy, nudged %g: ", primitiveName(c.kindA), n, scale) +
                        describeMotion(axis, angle, shift);
    } else {
        // A grid placement, nudged: faces, edges and vertices a hair apart.
        makeGrid(rng, c);
        c.b.transform(nudge);
        c.description += format(", nudged %g: ", scale) + describeMotion(axis, angle, shift);
    }
}

}  // namespace

const char* familyName(int family) {
    // Values outside the enum range give "?" instead of indexing past the table.
    return family >= 0 && family < kFamilyCount ? kFamilyNames[family] : "?";
}

int familyFromName(const std::string& name) {
    for (int f = 0; f < kFamilyCount; ++f) {
        // The match is exact and case-sensitive.
        if (name == kFamilyNames[f]) {
            return f;
        }
    }
    return -1;
}

RobustnessCase makeCase(int family, std::uint32_t seed, int index) {
    // Mixing the seed, the family and the index gives each case its own stream, so case 5 of one
    // family does not share draws with case 5 of another family or with case 6.
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(family),
                           static_cast<std::uint32_t>(index)};
    Random rng(sequence);
    RobustnessCase c;
    c.family = family;
    c.index = index;
    // The case seed is always the first output, taken before any family draw.
    c.caseSeed = static_cast<std::uint32_t>(rng());
    switch (family) {
        case kGrid:
            makeGrid(rng, c);
            break;
        case kCoaxial:
            makeCoaxial(rng, c);
            break;
        case kDegenerate:
            makeDegenerate(rng, c);
            break;
        // Any unlisted value, including a negative one, builds a generic case, but c.family keeps
        // the value that was passed in.
        default:
            makeGeneric(rng, c);
            break;
    }
    return c;
}

}  // namespace robustness
}  // namespace Facetron
