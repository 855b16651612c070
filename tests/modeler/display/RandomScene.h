#ifndef FACETRON_TESTS_RANDOMSCENE_H
#define FACETRON_TESTS_RANDOMSCENE_H

#include <random>
#include <vector>

#include "modeler/display/HiddenLineDrawingImprove.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"

namespace Facetron {
namespace display_test {

struct Scene {
    std::vector<Body> bodies;
};

// A primitive or a Boolean result of random kind, size and place in a cube of side 10 about
// the origin.
inline Body randomBody(std::mt19937& rng) {
    std::uniform_real_distribution<double> pos(-4.0, 4.0), size(0.8, 3.0);
    std::uniform_int_distribution<int> kind(0, 5);
    const Point3d c(pos(rng), pos(rng), pos(rng));
    const double r = size(rng);
    switch (kind(rng)) {
        case 0:
            return Body::box(c, Vector3d(r, size(rng), size(rng)));
        case 1:
            return Body::sphere(c, r * 0.6, 12);
        case 2:
            return Body::cylinder(
                Line3d(c, Vector3d(pos(rng), pos(rng), pos(rng)).normalize() * (2 * r)), r * 0.5,
                12);
        case 3:
            return Body::cone(Line3d(c, Vector3d(0.3, pos(rng), 2.0).normalize() * (2 * r)),
                              r * 0.6, r * 0.2, 10);
        case 4: {
            // A block drilled through.
            Body block = Body::box(c - Vector3d(r, r, 0.5 * r), Vector3d(2 * r, 2 * r, r));
            Body hole =
                Body::cylinder(Line3d(c - Vector3d(0, 0, r), Vector3d(0, 0, 2 * r)), 0.5 * r, 12);
            return block - hole;
        }
        default: {
            // A block with a boss: a cylinder standing on it, joined.
            Body block = Body::box(c - Vector3d(r, r, 0.5 * r), Vector3d(2 * r, 2 * r, r));
            Body boss = Body::cylinder(Line3d(c, Vector3d(0, 0, 1.2 * r)), 0.6 * r, 12);
            return block + boss;
        }
    }
}

// Three to six bodies whose boxes do not overlap: the display draws no intersection lines, so
// bodies that pass through one another are outside what it can show.
inline Scene randomScene(std::mt19937& rng) {
    std::uniform_int_distribution<int> count(3, 6);
    Scene s;
    const int n = count(rng);
    s.bodies.reserve(n);
    for (int tries = 0; tries < 200 && static_cast<int>(s.bodies.size()) < n; ++tries) {
        Body b = randomBody(rng);
        bool free = true;
        for (const Body& o : s.bodies) {
            free = free && !(b.interval() & o.interval());
        }
        if (free) {
            s.bodies.push_back(b);
        }
    }
    for (std::size_t i = 0; i + 1 < s.bodies.size(); ++i) {
        s.bodies[i].setNext(&s.bodies[i + 1]);
    }
    for (Body& b : s.bodies) {
        b.setHiddenLineParams(kHiddenLinesShown, false, false);
    }
    return s;
}

}  // namespace display_test
}  // namespace Facetron

#endif
