/*
 * Tests Body::rayIntersection, which finds where a ray first meets a body within a tolerance. It
 * reports whether the ray hits or starts on a face, edge or vertex, the entity there, and the
 * distance along the unit direction. A table of rays against a box checks answer, distance and
 * entity, plus a second call through the overload without a distance, and bad directions and
 * tolerances must throw the listed ErrorCode. Random rays are compared with an independent slab
 * computation, a facetted sphere with its radius bounds, and combined, empty and open bodies with
 * hand-worked answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/RayBodyIntersection.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/QueryTestSupport.h"

namespace Facetron {
namespace {

using querytest::distanceToEdge;
using querytest::edgeOf;
using querytest::faceOf;

// Checks that the entity is what the answer says, at the point reached.
void expectEntityFits(const Body& body, RayBodyIntersection answer, const Entity* entity,
                      const Point3d& at, double tolerance) {
    // A ray within the tolerance of an edge or vertex counts as reaching it, so the reached point
    // may stand off that entity; edges and vertices therefore allow a gap that grows with the
    // tolerance, while faces are held to their plane.
    switch (answer) {
        case eRayHitsFace:
        case eRayStartsOnFace: {
            const Face* f = faceOf(body, entity);
            ASSERT_NE(f, nullptr);
            EXPECT_LT(std::fabs(f->plane().dist(at)), 1e-7);
            break;
        }
        case eRayHitsEdge:
        case eRayStartsOnEdge: {
            const Edge* e = edgeOf(body, entity);
            ASSERT_NE(e, nullptr);
            EXPECT_LT(distanceToEdge(e, at), 2 * tolerance + 1e-7);
            break;
        }
        case eRayHitsVertex:
        case eRayStartsOnVertex: {
            const Edge* e = edgeOf(body, entity);
            ASSERT_NE(e, nullptr);
            EXPECT_LT(e->vertex()->point().dist(at), 2 * tolerance + 1e-7);
            break;
        }
        // Misses carry no entity.
        default:
            EXPECT_EQ(entity, nullptr);
    }
}

struct RayCase {
    const char* name;
    Point3d origin;
    Vector3d direction;
    // Passed on to rayIntersection; the withinTolerance and beyondTolerance rows differ only in
    // this value.
    double tolerance;
    RayBodyIntersection answer;
    double distance;  // unused for misses
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

// Against the box from the origin to (2, 2, 2).
const RayCase kBoxRays[] = {
    {"hitsBottom", {1, 1, -1}, {0, 0, 1}, 1e-6, eRayHitsFace, 1},
    {"longDirection", {1, 1, -1}, {0, 0, 7}, 1e-6, eRayHitsFace, 1},
    {"oblique", {1, 1, -1}, {0.5, 0, 1}, 1e-6, eRayHitsFace, std::sqrt(1.25)},
    {"hitsEdge", {2, 1, -1}, {0, 0, 1}, 1e-6, eRayHitsEdge, 1},
    {"hitsVertex", {2, 2, -1}, {0, 0, 1}, 1e-6, eRayHitsVertex, 1},
    {"fromInside", {1, 1, 1}, {1, 0, 0}, 1e-6, eRayHitsFace, 1},
    {"fromInsideToEdge", {1, 1, 1}, {1, 1, 0}, 1e-6, eRayHitsEdge, std::sqrt(2.0)},
    {"fromInsideToVertex", {1, 1, 1}, {-1, -1, -1}, 1e-6, eRayHitsVertex, std::sqrt(3.0)},
    // In the top face's plane but off the face: it reaches the side at the top edge.
    {"grazesTop", {-1, 1, 2}, {1, 0, 0}, 1e-6, eRayHitsEdge, 1},
    {"startsOnFace", {1, 1, 2}, {0, 0, 1}, 1e-6, eRayStartsOnFace, 0},
    {"startsOnFaceInwards", {1, 1, 2}, {0, 0, -1}, 1e-6, eRayStartsOnFace, 0},
    {"startsNearFace", {1, 1, 2 + 5e-9}, {0, 1, 1}, 1e-6, eRayStartsOnFace, 0},
    {"startsOnEdge", {2, 1, 2}, {1, 0, 0}, 1e-6, eRayStartsOnEdge, 0},
    {"startsOnVertex", {2, 2, 2}, {-1, -1, -1}, 1e-6, eRayStartsOnVertex, 0},
    // Beside the bottom face but within its box (enlarged by 1e-7): the tolerance decides.
    {"withinTolerance", {2 + 5e-8, 1, -1}, {0, 0, 1}, 1e-7, eRayHitsEdge, 1},
    {"beyondTolerance", {2 + 5e-8, 1, -1}, {0, 0, 1}, 1e-9, eRayMisses, 0},
    {"awayFromBox", {1, 1, -1}, {0, 0, -1}, 1e-6, eRayMisses, 0},
    {"beside", {3, 1, -1}, {0, 0, 1}, 1e-6, eRayMisses, 0},
    {"parallelAbove", {-1, 1, 2.5}, {1, 0, 0}, 1e-6, eRayMisses, 0},
    {"farAway", {100, 100, 100}, {1, 1, 1}, 1e-6, eRayMisses, 0},
};

class BoxRayTest : public testing::TestWithParam<RayCase> {};

TEST_P(BoxRayTest, AnswerDistanceAndEntity) {
    const RayCase& c = GetParam();
    const Body box = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    // Non-null seeds for entity and distance, so the miss checks show that both were written, as
    // null and kMaxReal.
    Entity* entity = reinterpret_cast<Entity*>(1);
    double distance = -1;
    const RayBodyIntersection answer =
        box.rayIntersection(Line3d(c.origin, c.direction), c.tolerance, entity, distance);
    // withinTolerance and beyondTolerance send the same ray 5e-8 beside the box's edge at x = 2:
    // tolerance 1e-7 makes it an edge hit, and 1e-9 makes it a miss.
    EXPECT_EQ(answer, c.answer);
    if (answer == eRayMisses) {
        EXPECT_EQ(entity, nullptr);
        EXPECT_EQ(distance, kMaxReal);
    } else {
        // Distances are measured along the unit direction. longDirection's (0, 0, 7) still gives
        // 1, and oblique's (0.5, 0, 1) reaches z = 0 after a length of sqrt(0.25 + 1) =
        // sqrt(1.25).
        EXPECT_NEAR(distance, c.distance, 1e-12);
        // The point reached, rebuilt from the returned distance along the normalized direction.
        const Point3d at = c.origin + c.direction.normalize() * distance;
        expectEntityFits(box, answer, entity, at, c.tolerance);
    }
    Entity* same = nullptr;
    EXPECT_EQ(box.rayIntersection(Line3d(c.origin, c.direction), c.tolerance, same), answer);
    EXPECT_EQ(same, entity);
}

INSTANTIATE_TEST_SUITE_P(Rays, BoxRayTest, testing::ValuesIn(kBoxRays),
                         [](const testing::TestParamInfo<RayCase>& info) {
                             return std::string(info.param.name);
                         });

// A direction and tolerance that rayIntersection must refuse, and the ErrorCode it must throw; the
// ray's origin is fixed in the test.
struct BadRay {
    const char* name;
    Vector3d direction;
    double tolerance;
    ErrorCode code;
};

void PrintTo(const BadRay& c, std::ostream* os) {
    *os << c.name;
}

// nullDirectionAndTolerance has both faults and expects eBadLine, so the direction is judged
// before the tolerance. A length of 1e-11 already counts as no direction, and NaN, which fails
// every comparison, must be refused too.
const BadRay kBadRays[] = {
    {"nullDirection", {0, 0, 0}, 1e-6, eBadLine},
    {"tinyDirection", {1e-11, 0, 0}, 1e-6, eBadLine},
    {"nullDirectionAndTolerance", {0, 0, 0}, 0, eBadLine},
    {"zeroTolerance", {1, 0, 0}, 0, eToleranceMustBePositive},
    {"negativeTolerance", {1, 0, 0}, -1e-6, eToleranceMustBePositive},
    {"nanTolerance", {1, 0, 0}, std::numeric_limits<double>::quiet_NaN(), eToleranceMustBePositive},
};

class BadRayTest : public testing::TestWithParam<BadRay> {};

TEST_P(BadRayTest, Throws) {
    const BadRay& c = GetParam();
    const Body box = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    const Body empty;
    Entity* entity = nullptr;
    // The empty body must throw the same, so the arguments are checked even when there is nothing
    // to hit.
    for (const Body* body : {&box, &empty}) {
        try {
            body->rayIntersection(Line3d(Point3d(1, 1, -1), c.direction), c.tolerance, entity);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << "no error";
        } catch (ErrorCode code) {
            EXPECT_EQ(code, c.code);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rays, BadRayTest, testing::ValuesIn(kBadRays),
                         [](const testing::TestParamInfo<BadRay>& info) {
                             return std::string(info.param.name);
                         });

// The boxes span x from 0 to 1 and from 3 to 4; combining them in both orders shows that the
// nearest hit does not depend on which shell comes first.
TEST(RayIntersectionTest, NearestOfTwoShellsWhateverTheirOrder) {
    for (int order = 0; order < 2; ++order) {
        Body near = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
        Body far = Body::box(Point3d(3, 0, 0), Vector3d(1, 1, 1));
        Body both = order == 0 ? near.combine(far) : far.combine(near);
        Entity* entity = nullptr;
        double distance = 0;
        EXPECT_EQ(both.rayIntersection(Line3d(Point3d(-2, 0.5, 0.5), Vector3d(1, 0, 0)), 1e-6,
                                       entity, distance),
                  eRayHitsFace);
        // From x = -2, the near box's face at x = 0 is 2 away.
        EXPECT_DOUBLE_EQ(distance, 2.0);
        // From between the shells towards the far one.
        EXPECT_EQ(both.rayIntersection(Line3d(Point3d(2, 0.5, 0.5), Vector3d(1, 0, 0)), 1e-6,
                                       entity, distance),
                  eRayHitsFace);
        // From x = 2, between the shells, the far box's face at x = 3 is 1 away, and the near box
        // lies behind the ray.
        EXPECT_DOUBLE_EQ(distance, 1.0);
    }
}

// The slab method on the box [0, 2]^3: the distance to where the ray enters (from outside) or
// leaves (from inside), or a negative value for a miss.
double slabDistance(const Point3d& o, const Vector3d& d) {
    // enter starts at 0, so crossings behind the origin are ignored and an origin inside gives
    // enter 0; leave narrows down from kMaxReal.
    double enter = 0.0, leave = kMaxReal;
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
        if (o[k] < 0.0 || o[k] > 2.0) {
            inside = false;
        }
        // A direction component near zero keeps that coordinate fixed: outside the slab the ray
        // can never enter, and inside the slab the axis puts no limit.
        if (std::fabs(d[k]) < 1e-15) {
            if (o[k] < 0.0 || o[k] > 2.0) {
                return -1.0;
            }
            continue;
        }
        // The ray parameters at which it crosses this axis's planes 0 and 2, swapped if needed so
        // that t0 is the entry.
        double t0 = (0.0 - o[k]) / d[k], t1 = (2.0 - o[k]) / d[k];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // If the three intervals do not overlap, including when the box lies wholly behind the origin,
    // the ray misses. For o = (1, 1, -1) and d = (0, 0, 1), x and y are parallel and inside, z
    // gives t0 = 1 and t1 = 3, so enter is 1 and leave is 3, and 1 is returned.
    if (enter > leave) {
        return -1.0;
    }
    // From inside, the ray meets the boundary where it leaves, and that is the distance
    // rayIntersection reports.
    return inside ? leave : enter;
}

TEST(RayIntersectionTest, RandomRaysAgreeWithTheSlabMethod) {
    std::mt19937 rng(99);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Transf3d t = querytest::randomRigidMotion(rng, 20.0);
        Body box = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
        // Box and ray are moved by the same motion while slabDistance works in the box's own
        // frame; rigid motions keep distances, so the two results can be compared.
        box.transform(t);
        const Point3d o = querytest::randomPoint(rng, -3, 5);
        // Half of the rays are aimed at a point of the box, the others go anywhere.
        const Vector3d d = i % 2 == 0 ? querytest::randomPoint(rng, 0, 2) - o
                                      : querytest::randomPoint(rng, -1, 1).toVector3d();
        // slabDistance needs the unit direction so that its parameter is a distance.
        const double expected = slabDistance(o, d.normalize());
        Entity* entity = nullptr;
        double distance = 0;
        const RayBodyIntersection answer =
            box.rayIntersection(Line3d(t * o, t * d), 1e-9, entity, distance);
        // A miss by the slab method must be a miss here too.
        if (expected < 0.0) {
            EXPECT_EQ(answer, eRayMisses) << "ray " << i;
            continue;
        }
        ++hits;
        // Generic rays meet the inside of a face.
        EXPECT_EQ(answer, eRayHitsFace) << "ray " << i;
        EXPECT_NEAR(distance, expected, 1e-9) << "ray " << i;
        // The hit point is rebuilt in the local frame and then moved, to match the moved box.
        expectEntityFits(box, answer, entity, t * (o + d.normalize() * distance), 1e-9);
    }
    // Every other ray, 200 in all, is aimed at a point of the box; more than 200 hits means some
    // of the free rays hit as well.
    EXPECT_GT(hits, 200);
}

TEST(RayIntersectionTest, SphereIsMetBetweenItsInscribedAndCircumscribedRadii) {
    std::mt19937 rng(5);
    const Body sphere = Body::sphere(Point3d(0, 0, 0), 1.0, 16);
    for (int i = 0; i < 100; ++i) {
        const Point3d o = querytest::randomPoint(rng, -4, 4);
        // r is the origin's distance from the centre; origins nearer than 1.2 are skipped so that
        // every ray starts clearly outside.
        const double r = o.toVector3d().length();
        if (r < 1.2) {
            continue;
        }
        Entity* entity = nullptr;
        double distance = 0;
        const RayBodyIntersection answer =
            sphere.rayIntersection(Line3d(o, Point3d(0, 0, 0)), 1e-9, entity, distance);
        ASSERT_NE(answer, eRayMisses);
        // Facets inscribed in the unit sphere cannot be reached before the sphere itself, at
        // distance r - 1.
        EXPECT_GE(distance, r - 1.0 - 1e-12);
        // The test takes 0.95 as the least distance of the facets from the centre.
        EXPECT_LE(distance, r - 0.95);
    }
}

TEST(RayIntersectionTest, EmptyAndOpenBodies) {
    const Body empty;
    // A non-null seed, so the null afterwards shows that the empty body cleared the entity.
    Entity* entity = reinterpret_cast<Entity*>(1);
    double distance = 0;
    EXPECT_EQ(
        empty.rayIntersection(Line3d(Point3d(0, 0, 0), Vector3d(1, 0, 0)), 1e-6, entity, distance),
        eRayMisses);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(distance, kMaxReal);

    const Body open = querytest::openCube();
    // Out through the missing top; down onto the bottom.
    EXPECT_EQ(open.rayIntersection(Line3d(Point3d(0.5, 0.5, 0.5), Vector3d(0, 0, 1)), 1e-6, entity,
                                   distance),
              eRayMisses);
    // Straight down from the centre, the ray hits the bottom face z = 0 after 0.5.
    EXPECT_EQ(open.rayIntersection(Line3d(Point3d(0.5, 0.5, 0.5), Vector3d(0, 0, -1)), 1e-6, entity,
                                   distance),
              eRayHitsFace);
    EXPECT_DOUBLE_EQ(distance, 0.5);
    // From (0.5, 0.5, 2) along (0, 0.5, -1), the ray reaches z = 1 at y = 1, on the rim edge (0.5,
    // 1, 1) of the side y = 1.
    EXPECT_EQ(open.rayIntersection(Line3d(Point3d(0.5, 0.5, 2), Vector3d(0, 0.5, -1)), 1e-6, entity,
                                   distance),
              eRayHitsEdge);
}

}  // namespace
}  // namespace Facetron
