/*
 * Tests Body::contains, which classifies a point as inside, outside, or on a face, edge or vertex
 * of a body, and can also report the entity the point lies on. A fixed table of points around a
 * box is checked three ways: as given, after negating the body, and after random rigid motions.
 * Facetted curved shapes are checked against a measure of their exact surface, and separate tests
 * cover holes, empty bodies, faces of no area and open bodies. expectEntityFits is the shared
 * check that the reported entity agrees with the answer; for a vertex answer it reads the entity
 * as an edge starting at that vertex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/PointInBodyLocation.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/QueryTestSupport.h"

namespace Facetron {
namespace {

using querytest::distanceToEdge;
using querytest::edgeOf;
using querytest::faceOf;

// Checks that the entity fits the answer: the face, edge or vertex the point lies on, or none.
void expectEntityFits(const Body& body, PointInBodyLocation where, const Entity* entity,
                      const Point3d& p) {
    // Faces are checked by the distance to their plane, edges by the distance to the segment, and
    // vertices by the distance to the edge's start vertex; each allows a gap of 1e-7.
    switch (where) {
        case eOnFace: {
            const Face* f = faceOf(body, entity);
            ASSERT_NE(f, nullptr);
            EXPECT_LT(std::fabs(f->plane().dist(p)), 1e-7);
            break;
        }
        case eOnEdge: {
            const Edge* e = edgeOf(body, entity);
            ASSERT_NE(e, nullptr);
            EXPECT_LT(distanceToEdge(e, p), 1e-7);
            break;
        }
        case eOnVertex: {
            const Edge* e = edgeOf(body, entity);
            ASSERT_NE(e, nullptr);
            EXPECT_LT(e->vertex()->point().dist(p), 1e-7);
            break;
        }
        // Inside and outside answers carry no entity, so the out-parameter must have been cleared.
        default:
            EXPECT_EQ(entity, nullptr);
    }
}

// Maps an answer to the one expected for the negated body: eInside and eOutside swap, and boundary
// answers pass through unchanged.
PointInBodyLocation complement(PointInBodyLocation where) {
    return where == eInside ? eOutside : (where == eOutside ? eInside : where);
}

// One row of the box table: a name for the test, the point, and the answer expected from the
// unmoved box.
struct PointCase {
    const char* name;
    Point3d p;
    PointInBodyLocation where;
};

// The box from the origin to (2, 2, 2); its box is enlarged by 1e-7 on every side.
const PointCase kBoxPoints[] = {
    {"centre", {1, 1, 1}, eInside},
    {"justBelowTop", {1, 1, 1.999}, eInside},
    {"beyondBox", {3, 1, 1}, eOutside},
    {"farAway", {-50, 80, 1}, eOutside},
    {"aboveTopInsideBox", {1, 1, 2 + 5e-8}, eOutside},
    {"onTopWithinTolerance", {1, 1, 2 + 5e-9}, eOnFace},
    {"onTop", {0.5, 1.3, 2}, eOnFace},
    {"onSide", {0, 0.25, 1.75}, eOnFace},
    {"onEdge", {2, 0.7, 2}, eOnEdge},
    {"onBottomEdge", {0.3, 0, 0}, eOnEdge},
    {"onVertex", {2, 2, 2}, eOnVertex},
    {"onOrigin", {0, 0, 0}, eOnVertex},
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

class BoxContainmentTest : public testing::TestWithParam<PointCase> {};

TEST_P(BoxContainmentTest, AnswerAndEntity) {
    const PointCase& c = GetParam();
    Body box = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    // Seeds the out-parameter with a non-null value that is no entity, so a null after an inside
    // or outside answer shows that contains wrote it.
    Entity* entity = reinterpret_cast<Entity*>(&box);
    PointInBodyLocation where = box.contains(c.p, entity);
    // The two rows above the top show where the on-face tolerance lies: 2 + 5e-9 is answered
    // eOnFace, while 2 + 5e-8 is answered eOutside, although it is still inside the box enlarged
    // by 1e-7.
    EXPECT_EQ(where, c.where);
    expectEntityFits(box, where, entity, c.p);
    // The overload without an entity and operator& must agree with the two-argument form.
    EXPECT_EQ(box.contains(c.p), c.where);
    EXPECT_EQ(box & c.p, c.where);

    // The complement: inside and outside swap, the boundary stays.
    box.negate();
    where = box.contains(c.p, entity);
    EXPECT_EQ(where, complement(c.where));
    expectEntityFits(box, where, entity, c.p);
}

TEST_P(BoxContainmentTest, RigidMotionsKeepTheAnswer) {
    const PointCase& c = GetParam();
    // A fixed seed makes the five motions the same on every run and for every row, so a failure
    // reproduces.
    std::mt19937 rng(17);
    for (int i = 0; i < 5; ++i) {
        const Transf3d t = querytest::randomRigidMotion(rng, 10.0);
        // A fresh box is built each time, because transform changes the body it is called on.
        Body box = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
        box.transform(t);
        // The point is moved by the same motion, so its place relative to the box, and with it the
        // expected answer, is unchanged.
        const Point3d p = t * c.p;
        Entity* entity = nullptr;
        const PointInBodyLocation where = box.contains(p, entity);
        EXPECT_EQ(where, c.where) << "motion " << i;
        expectEntityFits(box, where, entity, p);
    }
}

// The name lambda gives each instance its row's name, so names must be unique and valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Points, BoxContainmentTest, testing::ValuesIn(kBoxPoints),
                         [](const testing::TestParamInfo<PointCase>& info) {
                             return std::string(info.param.name);
                         });

// Shapes whose facets are inscribed in an exact surface: points clearly inside or outside the
// exact shape (by a margin larger than the facetting error) must be answered the same way.
struct ExactShape {
    const char* name;
    Body (*make)();
    // Signed distance-like measure: < inner means clearly inside, > outer clearly outside.
    double (*measure)(const Point3d& p);
    // Points whose measure falls in [inner, outer] are too close to the exact surface to say how
    // the facets answer, so they are skipped.
    double inner, outer;
    // Half-width of the cube of sample points around the origin, taken before the motion is
    // applied.
    double extent;
};

Body makeSphere() {
    return Body::sphere(Point3d(0, 0, 0), 1.0, 16);
}
double sphereMeasure(const Point3d& p) {
    return p.toVector3d().length();
}
Body makeTorus() {
    return Body::torus(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 2.0, 0.6, 24, 12);
}
double torusMeasure(const Point3d& p) {
    // Distance from the circle of radius 2 around the z axis, which is the centre line of a tube
    // of radius 0.6; the band from 0.5 to 0.7 straddles that radius.
    return std::hypot(std::hypot(p.x, p.y) - 2.0, p.z);
}
Body makeCylinder() {
    return Body::cylinder(Line3d(Point3d(0, 0, -1), Vector3d(0, 0, 2)), 1.0, 12);
}
double cylinderMeasure(const Point3d& p) {
    // The cylinder spans z from -1 to 1 with radius 1, so a measure below 1 means the point is
    // within both the side and the caps.
    return std::max(std::hypot(p.x, p.y), std::fabs(p.z));
}
Body makePipe() {
    return Body::pipe(Line3d(Point3d(0, 0, -1), Vector3d(0, 0, 2)), 1.0, 0.5, 16);
}
// Distance from the middle of the wall, radially and along the axis (scaled to match).
double pipeMeasure(const Point3d& p) {
    // The wall lies between radii 0.5 and 1.0, a half-thickness of 0.25 around 0.75, so the factor
    // 4 makes the wall surfaces read 1, as the caps do. For example, radius 0.55 gives |0.55 -
    // 0.75| * 4 = 0.8, the inner limit.
    return std::max(std::fabs(std::hypot(p.x, p.y) - 0.75) * 4.0, std::fabs(p.z));
}

// For the sphere, inner 0.9 leaves room for facets lying inside the unit sphere, and outer 1.0 is
// the sphere itself, since inscribed facets reach no further out.
const ExactShape kShapes[] = {
    {"sphere", makeSphere, sphereMeasure, 0.9, 1.0, 1.3},
    {"torus", makeTorus, torusMeasure, 0.5, 0.7, 2.8},
    {"cylinder", makeCylinder, cylinderMeasure, 0.9, 1.0, 1.3},
    {"pipe", makePipe, pipeMeasure, 0.8, 1.1, 1.3},
};

void PrintTo(const ExactShape& s, std::ostream* os) {
    *os << s.name;
}

class ExactShapeContainmentTest : public testing::TestWithParam<ExactShape> {};

TEST_P(ExactShapeContainmentTest, RandomPointsAgreeWithTheExactShape) {
    const ExactShape& s = GetParam();
    // One motion is drawn per shape from a fixed seed; the points are sampled in the shape's own
    // frame and moved with it.
    std::mt19937 rng(2024);
    const Transf3d t = querytest::randomRigidMotion(rng, 5.0);
    Body body = s.make();
    body.transform(t);
    Body negated = s.make();
    negated.transform(t).negate();
    // Counts are indexed by the bool inside: [0] holds outside points and [1] inside points.
    int decided[2] = {0, 0};
    for (int i = 0; i < 600; ++i) {
        const Point3d local = querytest::randomPoint(rng, -s.extent, s.extent);
        const double m = s.measure(local);
        // Points in the uncertain band are skipped and are not counted.
        if (m >= s.inner && m <= s.outer) {
            continue;
        }
        const bool inside = m < s.inner;
        ++decided[inside];
        const Point3d p = t * local;
        EXPECT_EQ(body.contains(p), inside ? eInside : eOutside) << "point " << i;
        // The negated body must give the opposite answer at every decided point.
        EXPECT_EQ(negated.contains(p), inside ? eOutside : eInside) << "point " << i;
    }
    // Both answers were really tried.
    EXPECT_GT(decided[0], 20);
    EXPECT_GT(decided[1], 20);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExactShapeContainmentTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ExactShape>& info) {
                             return std::string(info.param.name);
                         });

TEST(PointContainmentTest, HolesAreOutside) {
    const Body torus = makeTorus();
    // The origin is 2 from the tube's centre circle, far beyond the radius 0.6, so it lies in the
    // hole.
    EXPECT_EQ(torus.contains(Point3d(0, 0, 0)), eOutside);
    EXPECT_EQ(torus.contains(Point3d(0.3, -0.2, 0.1)), eOutside);
    // (0, -2, 0) lies on the centre circle itself.
    EXPECT_EQ(torus.contains(Point3d(0, -2, 0)), eInside);
    const Body pipe = makePipe();
    // The axis lies in the bore of radius 0.5 that the wall surrounds.
    EXPECT_EQ(pipe.contains(Point3d(0, 0, 0)), eOutside);
    EXPECT_EQ(pipe.contains(Point3d(0.1, 0.2, 0.9)), eOutside);
    // Radius 0.75 is the middle of the wall.
    EXPECT_EQ(pipe.contains(Point3d(0, 0.75, 0)), eInside);
}

TEST(PointContainmentTest, CurvedBoundaryPointsNameTheirEntity) {
    const Body sphere = makeSphere();
    // Every vertex and the middle of every edge and face of the facetted sphere.
    for (const Face* f = sphere.faceList(); f != nullptr; f = f->next()) {
        Point3d sum(0, 0, 0);
        int n = 0;
        const Edge* e = f->edgeLoop();
        // Walks the face's edge loop once; each edge contributes its start vertex and the midpoint
        // towards the next edge's start vertex.
        do {
            const Point3d& s = e->vertex()->point();
            const Point3d mid = s + (e->next()->vertex()->point() - s) * 0.5;
            Entity* entity = nullptr;
            EXPECT_EQ(sphere.contains(s, entity), eOnVertex);
            expectEntityFits(sphere, eOnVertex, entity, s);
            EXPECT_EQ(sphere.contains(mid, entity), eOnEdge);
            expectEntityFits(sphere, eOnEdge, entity, mid);
            sum = sum + s.toVector3d();
            ++n;
            e = e->next();
        } while (e != f->edgeLoop());
        const Point3d centre(sum.x / n, sum.y / n, sum.z / n);
        Entity* entity = nullptr;
        EXPECT_EQ(sphere.contains(centre, entity), eOnFace);
        EXPECT_EQ(entity, f);
    }
}

TEST(PointContainmentTest, EmptyBodies) {
    Body empty;
    // A non-null seed, so the check below proves the pointer was cleared.
    Entity* entity = reinterpret_cast<Entity*>(&empty);
    EXPECT_EQ(empty.contains(Point3d(0, 0, 0), entity), eOutside);
    EXPECT_EQ(entity, nullptr);
    // The complement of nothing is everything.
    empty.negate();
    EXPECT_EQ(empty.contains(Point3d(0, 0, 0)), eInside);
}

TEST(PointContainmentTest, FacesWithoutAreaAreIgnored) {
    Body box = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    // A sliver through the middle whose corners lie on one line.
    const Point3d sliver[3] = {{-1, 1, 1}, {1, 1, 1}, {3, 1, 1}};
    // Adds a face with collinear corners reaching from x = -1 to x = 3, through the box and beyond
    // it.
    new Face(sliver, 3, 0, false, &box, nullptr);
    // modified() follows the edit; the triangulation tests show that it drops the body's triangle
    // cache.
    box.modified();
    for (const Point3d& p : {Point3d(1, 1, 1), Point3d(1.5, 1, 1), Point3d(0.5, 0.5, 0.5)}) {
        // (1, 1, 1) and (1.5, 1, 1) lie on the sliver yet still answer eInside, so the face counts
        // for nothing.
        EXPECT_EQ(box.contains(p), eInside);
    }
    // (2.5, 1, 1) is on the sliver's part outside the box and still answers eOutside.
    EXPECT_EQ(box.contains(Point3d(2.5, 1, 1)), eOutside);
}

TEST(PointContainmentTest, OpenBodiesAnswerWithoutHarm) {
    // The open cube's rim lies at z = 1, and (1, 1, 0.5) is on a vertical edge between two sides.
    const Body open = querytest::openCube();
    Entity* entity = nullptr;
    EXPECT_EQ(open.contains(Point3d(0.5, 0.5, 0), entity), eOnFace);
    EXPECT_EQ(open.contains(Point3d(1, 1, 0.5), entity), eOnEdge);
    // The rim has no partner: still an edge of the body.
    EXPECT_EQ(open.contains(Point3d(0.5, 0, 1), entity), eOnEdge);
    EXPECT_EQ(open.contains(Point3d(5, 5, 5)), eOutside);
    // Inside the open cube the answer depends on the rays; any value will do.
    const PointInBodyLocation where = open.contains(Point3d(0.5, 0.5, 0.5), entity);
    EXPECT_TRUE(where == eInside || where == eOutside);
    // Whatever the answer, a point off the boundary carries no entity.
    EXPECT_EQ(entity, nullptr);
}

}  // namespace
}  // namespace Facetron
