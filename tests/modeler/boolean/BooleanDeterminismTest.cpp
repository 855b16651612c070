// The same operands must give the same body whatever the heap looks like: representatives and
// orders chosen by address would change with it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"

#include "tests/support/BooleanTestSupport.h"

using namespace Facetron;
using booltest::printed;

namespace {

Body drill(double x, double y, double z0, double z1, double r, int n) {
    return Body::cylinder(Line3d(Point3d(x, y, z0), Vector3d(0, 0, z1 - z0)), r, n);
}

// A drilled plate with pockets cut obliquely: seams of coplanar pieces are merged after every
// operation, and the section leaves merged faces along the cut.
Body obliquelyCutPart() {
    Body part = Body::box(Point3d(0, 0, 0), Vector3d(120, 80, 10));
    for (double x : {12.0, 108.0}) {
        for (double y : {12.0, 40.0, 68.0}) {
            part -= drill(x, y, -1, 11, 4, 24);
        }
    }
    part += drill(60, 40, 10, 25, 18, 48);
    part -= drill(60, 40, -1, 26, 9, 48);
    for (double x : {20.0, 82.0}) {
        part -= Body::box(Point3d(x, 20, 6), Vector3d(18, 40, 5));
    }
    part.section(Plane(Point3d(60, 40, 0), Vector3d(0.15, -1, 0.25)));
    return part;
}

// Two overlapping spheres: many faces meet at the seam, and degenerate points are classified
// by rays.
Body sphereUnion() {
    Body a = Body::sphere(Point3d(0, 0, 0), 1.0, 24);
    Body b = Body::sphere(Point3d(0.5, 0.3, 0.0), 1.0, 24);
    return a + b;
}

// Leaves the heap and the entity pool in another state: blocks of varied sizes, entities
// freed out of order so that free slots are handed out in a new order, and rand() drawn.
struct HeapShuffle {
    std::vector<std::unique_ptr<char[]>> junk;
    std::vector<Body> bodies;
    HeapShuffle() {
        for (int i = 0; i < 300; ++i) {
            junk.emplace_back(new char[16 + (i * 37) % 700]);
        }
        for (int i = 0; i < 40; ++i) {
            bodies.push_back(Body::sphere(Point3d(i, 0, 0), 1.0, 8 + i % 5));
        }
        for (size_t i = 0; i < bodies.size(); i += 3) {
            bodies[i] = Body();
        }
        for (size_t i = 0; i < junk.size(); i += 2) {
            junk[i].reset();
        }
        for (int i = 0; i < 17; ++i) {
            std::rand();
        }
    }
};

TEST(BooleanDeterminism, SameBodyWhateverTheHeapLayout) {
    struct Case {
        const char* name;
        Body (*make)();
    };
    const Case cases[] = {{"oblique cut of a drilled part", obliquelyCutPart},
                          {"union of two spheres", sphereUnion}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = printed(c.make());
        std::string second;
        {
            HeapShuffle shuffle;
            second = printed(c.make());
        }
        const std::string third = printed(c.make());
        EXPECT_EQ(first, second);
        EXPECT_EQ(first, third);
    }
}

}  // namespace
