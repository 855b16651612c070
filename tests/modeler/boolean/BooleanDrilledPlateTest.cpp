// A plate drilled hole by hole: its top and bottom faces gather every hole into one long bridged
// loop, which each new hole's facets meet only near the hole. The face pairs pass over the far
// stretches of that loop, and the faces the operation does not reach keep their boxes; the
// results are checked against what is computed independently: the volume, the Euler
// characteristic of a plate with n through holes, rays at points inside and outside, each
// face's box gathered again from its vertices, and the last look at the result over all faces.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "modeler/boolean/BooleanResultCheck.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/PointInBodyLocation.h"
#include "modeler/topology/Vertex.h"

#include "tests/support/BooleanTestSupport.h"

using namespace Facetron;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSide = 120.0;
constexpr double kThickness = 10.0;

struct Hole {
    double x, y;
};

// The area of the regular n-gon inscribed in a circle of radius r.
double polygonArea(double r, int n) {
    return 0.5 * n * r * r * std::sin(2.0 * kPi / n);
}

// The 5 x 5 grid of hole centres, 24 mm apart, in the order given by the grid index k = 5 i + j
// mapped through order.
std::vector<Hole> grid(const std::vector<int>& order) {
    std::vector<Hole> holes;
    for (const int k : order) {
        holes.push_back({12.0 + 24.0 * (k / 5), 12.0 + 24.0 * (k % 5)});
    }
    return holes;
}

// first, first + step, ... modulo 25: every hole once for a step prime to 25.
std::vector<int> sequence(int first, int step) {
    std::vector<int> order;
    for (int k = 0; k < 25; ++k) {
        order.push_back((first + step * k) % 25);
    }
    return order;
}

std::vector<int> columnByColumn() {
    std::vector<int> order;
    for (int k = 0; k < 25; ++k) {
        order.push_back(5 * (k % 5) + k / 5);
    }
    return order;
}

// Every face's box, gathered again from the vertices of its loop, must be the one it holds.
std::string staleBoxes(const Body& body) {
    std::string found;
    int index = 0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next(), ++index) {
        Interval3d box = Interval3d::kNull;
        const Edge* e = f->edgeLoop();
        do {
            box += e->vertex()->point();
            e = e->next();
        } while (e != f->edgeLoop());
        box.enlarge(10.0 * gEpsAbs);
        const Interval3d& held = f->interval();
        for (int k = 0; k < 3; ++k) {
            if (held.lower[k] != box.lower[k] || held.upper[k] != box.upper[k]) {
                found += "face " + std::to_string(index) + " ";
                break;
            }
        }
    }
    return found;
}

struct DrillCase {
    const char* name;
    std::vector<Hole> holes;
    int facets;
    // The drills lean by this much (x and y per unit of height), so that their facets meet the
    // plate's faces obliquely.
    double lean;
};

void PrintTo(const DrillCase& c, std::ostream* out) {
    *out << c.name;
}

class DrilledPlate : public ::testing::TestWithParam<DrillCase> {};

TEST_P(DrilledPlate, HoleByHoleMatchesTheIndependentChecks) {
    const DrillCase& c = GetParam();
    Body plate = Body::box(Point3d(0, 0, 0), Vector3d(kSide, kSide, kThickness));
    for (size_t h = 0; h < c.holes.size(); ++h) {
        const Hole& hole = c.holes[h];
        const Vector3d axis(c.lean * 12.0, c.lean * 12.0, 12.0);
        const Point3d base(hole.x - c.lean * 6.0, hole.y - c.lean * 6.0, -1.0);
        plate -= Body::cylinder(Line3d(base, axis), 5.0, c.facets);
        ASSERT_FALSE(booltest::isEmpty(plate)) << "hole " << h;
        const int n = static_cast<int>(h) + 1;
        // A leaning drill cuts the same cross-section at every height (a prism sheared along
        // its axis), whose horizontal area is the n-gon's divided by the cosine of the lean.
        const double section = polygonArea(5.0, c.facets) * std::sqrt(1.0 + 2.0 * c.lean * c.lean);
        const double expected = kSide * kSide * kThickness - n * kThickness * section;
        EXPECT_NEAR(booltest::loopVolume(plate), expected, 1e-6 * expected) << "hole " << h;
        EXPECT_EQ(booltest::check(plate, 2 - 2 * n), "") << "hole " << h;
        EXPECT_EQ(staleBoxes(plate), "") << "hole " << h;
        // The last look at the result passed over the faces far from the drill; all of them
        // pass it.
        EXPECT_EQ(booleanResultFault(plate), nullptr) << "hole " << h;
    }
    // Rays: the hole centres at mid-height are outside, points between the holes inside.
    const double middle = 0.5 * kThickness;
    for (const Hole& hole : c.holes) {
        const Point3d centre(hole.x + c.lean * (middle + 1.0 - 6.0),
                             hole.y + c.lean * (middle + 1.0 - 6.0), middle);
        EXPECT_EQ(plate.contains(centre), eOutside) << hole.x << " " << hole.y;
        EXPECT_EQ(plate.contains(Point3d(hole.x + 8.0, hole.y + 8.0, middle)), eInside)
            << hole.x << " " << hole.y;
    }
    EXPECT_EQ(plate.contains(Point3d(-1.0, 50.0, middle)), eOutside);
}

// The lean of 0.02 moves a drill's axis 0.12 mm over its length, well clear of its
// neighbours 24 mm away; the section formula holds for it because the shear is along the
// diagonal (the cross-section in a horizontal plane is the n-gon stretched by 1/cos).
INSTANTIATE_TEST_SUITE_P(
    Orders, DrilledPlate,
    ::testing::Values(DrillCase{"RowByRow", grid(sequence(0, 1)), 32, 0.0},
                      DrillCase{"ColumnByColumn", grid(columnByColumn()), 32, 0.0},
                      DrillCase{"Scattered", grid(sequence(7, 7)), 32, 0.0},
                      DrillCase{"Backwards", grid(sequence(24, 24)), 24, 0.0},
                      DrillCase{"Leaning", grid(sequence(3, 11)), 20, 0.02}),
    [](const ::testing::TestParamInfo<DrillCase>& info) { return info.param.name; });

// A round plate whose rim is one long loop: the new hole's facets meet the rim far away, in
// stretches that cross their planes once each, and the state of the plate's top face between
// them is what makes the hole's edges there.
TEST(DrilledDisc, HolesFarFromTheRimKeepTheStateTheRimGives) {
    const int rim = 256;
    Body disc = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, kThickness)), 60.0, rim);
    const Hole holes[] = {{0, 0}, {25, -10}, {-30, 20}, {10, 40}, {-20, -35}};
    double expected = kThickness * polygonArea(60.0, rim);
    int n = 0;
    for (const Hole& hole : holes) {
        Body drill = Body::box(Point3d(hole.x - 3, hole.y - 2, -1), Vector3d(6, 4, 12));
        disc -= drill;
        expected -= kThickness * 24.0;
        ++n;
        EXPECT_NEAR(booltest::loopVolume(disc), expected, 1e-6 * expected) << "hole " << n;
        EXPECT_EQ(booltest::check(disc, 2 - 2 * n), "") << "hole " << n;
        EXPECT_EQ(staleBoxes(disc), "") << "hole " << n;
        EXPECT_EQ(booleanResultFault(disc), nullptr) << "hole " << n;
        EXPECT_EQ(disc.contains(Point3d(hole.x, hole.y, 0.5 * kThickness)), eOutside);
        EXPECT_EQ(disc.contains(Point3d(hole.x + 4, hole.y, 0.5 * kThickness)), eInside);
    }
}

}  // namespace
