/*
 * Supports query tests with random numbers, points and rigid motions drawn from an mt19937. It
 * also provides lookups that tell whether an entity pointer is one of a body's faces or edges, the
 * distance from a point to an edge's segment, and a five-face open cube fixture.
 */
#include "tests/support/QueryTestSupport.h"

#include <algorithm>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {
namespace querytest {

double uniform(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

Point3d randomPoint(std::mt19937& rng, double lo, double hi) {
    // Separate statements fix the draw order x, y, z, so a seed always gives the same point;
    // inside one call the argument order would be unspecified.
    const double x = uniform(rng, lo, hi);
    const double y = uniform(rng, lo, hi);
    const double z = uniform(rng, lo, hi);
    return Point3d(x, y, z);
}

Transf3d randomRigidMotion(std::mt19937& rng, double spread) {
    Vector3d axis;
    do {
        const double x = uniform(rng, -1, 1);
        const double y = uniform(rng, -1, 1);
        const double z = uniform(rng, -1, 1);
        axis = Vector3d(x, y, z);
    } while (axis.length() < 0.1);
    const double angle = uniform(rng, 0, kTwoPi);
    const Point3d shift = randomPoint(rng, -spread, spread);
    return Transf3d::translation(shift.toVector3d()) *
           Transf3d::rotation(Line3d(Point3d::kNull, axis), angle);
}

const Face* faceOf(const Body& body, const Entity* entity) {
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        // Only addresses are compared and entity is never dereferenced, so any pointer may be
        // passed.
        if (f == entity) {
            return f;
        }
    }
    return nullptr;
}

const Edge* edgeOf(const Body& body, const Entity* entity) {
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        // Each face must have a non-null loop head, because the do-while dereferences it at once.
        do {
            if (e == entity) {
                return e;
            }
            e = e->next();
        } while (e != f->edgeLoop());
    }
    return nullptr;
}

double distanceToEdge(const Edge* e, const Point3d& p) {
    const Point3d& s = e->vertex()->point();
    const Vector3d d = e->next()->vertex()->point() - s;
    // t is the projection of p onto the segment, clamped to [0, 1]. For s = (0,0,0), end (2,0,0)
    // and p = (3,1,0), t = 1.5 is clamped to 1, and the distance to (2,0,0) is √2.
    const double t = std::clamp(d % (p - s) / (d % d), 0.0, 1.0);
    return p.dist(s + d * t);
}

Body openCube() {
    static const Point3d corners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    static const int loops[5][4] = {
        {0, 3, 2, 1}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    Body b;
    for (const auto& loop : loops) {
        Point3d pts[4];
        for (int i = 0; i < 4; ++i) {
            pts[i] = corners[loop[i]];
        }
        new Face(pts, 4, 0, false, &b, nullptr);
    }
    // Stitching runs only after all five faces exist.
    b.stitchFaces();
    return b;
}

}  // namespace querytest
}  // namespace Facetron
