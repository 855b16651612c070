/*
 * Checks the areas, volumes, centroids and second moments reported by Body::massProperties,
 * Body::volume and Face::massProperties against values derived independently. The helpers turn
 * each report into a Moments record (volume, first moment, second-moment matrix). They compute
 * exact integrals for boxes and tetrahedra and predict how a record changes under a rigid motion,
 * so that whole matrices can be compared within one relative tolerance. Bodies come from
 * Body::box, Body::tetrahedron, a prism builder and hand-made faces. Some tests break an edge loop
 * or a partner ring, expect an ErrorCode, and then restore the link so that the later checks run
 * on an intact body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

// Volume, first moment and second-moment matrix (integrals of x_i x_j) of a solid: the form in
// which rigid motions act simply, so that expected values can be derived independently.
struct Moments {
    double volume = 0.0;
    Vector3d first = Vector3d::kNull;
    double second[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

// Holds the five outputs of Body::massProperties in call order. As momentsOf reads them, moments
// holds the integrals of y²+z², x²+z² and x²+y², and products holds those of yz, xz and xy.
struct MassResult {
    double area = 0.0;
    double volume = 0.0;
    Point3d centroid;
    Point3d moments;
    Point3d products;
};

// Wraps the output-parameter call so that each test gets every value in one expression.
MassResult massOf(const Body& b) {
    MassResult r;
    b.massProperties(r.area, r.volume, r.centroid, r.moments, r.products);
    return r;
}

// The second-moment matrix recovered from the moments about the axes and the products.
Moments momentsOf(const MassResult& r) {
    // Inverts moments = (S11+S22, S00+S22, S00+S11). For the unit cube, ix = iy = iz = 2/3 gives
    // each diagonal entry 0.5·2/3 = 1/3, which is ∫x² over [0,1]. The first moment is centroid
    // times volume, so a zero volume gives a zero first moment whatever centroid is reported.
    Moments m;
    m.volume = r.volume;
    m.first = Vector3d(r.centroid.x, r.centroid.y, r.centroid.z) * r.volume;
    const double ix = r.moments.x, iy = r.moments.y, iz = r.moments.z;
    m.second[0][0] = 0.5 * (iy + iz - ix);
    m.second[1][1] = 0.5 * (ix + iz - iy);
    m.second[2][2] = 0.5 * (ix + iy - iz);
    m.second[1][2] = m.second[2][1] = r.products.x;
    m.second[0][2] = m.second[2][0] = r.products.y;
    m.second[0][1] = m.second[1][0] = r.products.z;
    return m;
}

// Exact integrals over the axis-parallel box [lo, hi].
Moments boxMoments(const Point3d& lo, const Point3d& hi) {
    const double l[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    // Integrals of 1, x and x^2 along each axis.
    double i1[3], i2[3];
    // i1 is ∫x dx and i2 is ∫x² dx from a to b along axis k.
    for (int k = 0; k < 3; ++k) {
        const double a = lo[k], b = hi[k];
        i1[k] = 0.5 * (b * b - a * a);
        i2[k] = (b * b * b - a * a * a) / 3.0;
    }
    Moments m;
    m.volume = l[0] * l[1] * l[2];
    for (int k = 0; k < 3; ++k) {
        // Dividing the volume by l[k] leaves the product of the other two lengths, so every length
        // must be nonzero. For lo = 0 and hi = (2,3,4): V = 24 and first[0] = 2·24/2 = 24. The
        // off-diagonal entry second[0][1] = 2·4.5·24/6 = 36, which is ∫x·∫y·∫dz.
        m.first[k] = i1[k] * m.volume / l[k];
        for (int j = 0; j < 3; ++j) {
            m.second[k][j] =
                k == j ? i2[k] * m.volume / l[k] : i1[k] * i1[j] * m.volume / (l[k] * l[j]);
        }
    }
    return m;
}

// The vertex formula of a tetrahedron: volume from the determinant, centroid at the mean of
// the corners, second moments V/20 (sum of p p^T + s s^T) with s the sum of the corners.
Moments tetrahedronMoments(const Point3d p[4]) {
    Moments m;
    // Triple product of the edge vectors from p[0], over six. fabs makes the volume positive for
    // either vertex order.
    m.volume = std::fabs((p[1] - p[0]) % ((p[2] - p[0]) * (p[3] - p[0]))) / 6.0;
    Vector3d s = Vector3d::kNull;
    for (int i = 0; i < 4; ++i) {
        // Subtracting the origin turns each corner into a vector, so s is the sum of the position
        // vectors.
        s += p[i] - Point3d(0, 0, 0);
    }
    // First moment is V times the mean corner, s/4.
    m.first = s * (m.volume / 4.0);
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            // For the unit-corner tetrahedron, V = 1/6 and s = (1,1,1). Then second[0][0] =
            // (1/120)(1+1) = 1/60 and second[0][1] = (1/120)(1+0) = 1/120, which are ∫x² and ∫xy
            // over it.
            double sum = s[k] * s[j];
            for (int i = 0; i < 4; ++i) {
                sum += p[i][k] * p[i][j];
            }
            m.second[k][j] = m.volume / 20.0 * sum;
        }
    }
    return m;
}

// How the moments of a solid change when the solid moves by x -> R x + t.
Moments moved(const Moments& m, const Transf3d& t) {
    double r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Reads the transform as a 3×4 matrix: the left 3×3 block is R, and column 3 is the
            // shift.
            r[i][j] = t(i, j);
        }
    }
    const Vector3d shift(t(0, 3), t(1, 3), t(2, 3));
    Moments out;
    // Volume is kept unchanged, which matches the motions used here, since |det R| = 1 for
    // rotations and mirrorings.
    out.volume = m.volume;
    Vector3d rm = Vector3d::kNull;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            rm[i] += r[i][k] * m.first[k];
        }
    }
    // ∫(Rx+t) = R·first + V·t.
    out.first = rm + shift * m.volume;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double rsr = 0.0;
            for (int k = 0; k < 3; ++k) {
                for (int l = 0; l < 3; ++l) {
                    // Accumulates (R S Rᵀ)ᵢⱼ.
                    rsr += r[i][k] * m.second[k][l] * r[j][l];
                }
            }
            // Expands ∫(Rx+t)(Rx+t)ᵀ into R S Rᵀ, the two cross terms with R·first, and V t tᵀ.
            out.second[i][j] =
                rsr + rm[i] * shift[j] + shift[i] * rm[j] + m.volume * shift[i] * shift[j];
        }
    }
    return out;
}

// Moments are integrals, so they add for solids that do not overlap, as in the combine test.
Moments sum(const Moments& a, const Moments& b) {
    Moments out;
    out.volume = a.volume + b.volume;
    out.first = a.first + b.first;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out.second[i][j] = a.second[i][j] + b.second[i][j];
        }
    }
    return out;
}

// Compares within a relative tolerance on the scale of the largest value involved.
void expectSameMoments(const Moments& actual, const Moments& expected, double rel = 1e-9) {
    // One tolerance for every component, scaled by the largest expected magnitude. Small entries
    // are therefore judged at the scale of the largest one, and an all-zero expectation demands
    // exact equality.
    double scale = std::fabs(expected.volume);
    for (int i = 0; i < 3; ++i) {
        scale = std::fmax(scale, std::fabs(expected.first[i]));
        for (int j = 0; j < 3; ++j) {
            scale = std::fmax(scale, std::fabs(expected.second[i][j]));
        }
    }
    const double tol = rel * scale;
    EXPECT_NEAR(actual.volume, expected.volume, tol);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual.first[i], expected.first[i], tol) << "first moment " << i;
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(actual.second[i][j], expected.second[i][j], tol)
                << "second moment " << i << j;
        }
    }
}

// Per-coordinate comparison; a tolerance of 0 requires exact equality.
void expectNear(const Point3d& a, const Point3d& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A prism over the regular n-gon of radius r about the z axis, from z = 0 to z = h. The side
// facets share one surface when smooth is set; the approximating and bridge flags are set.
Body prism(int n, double r, double h, bool smooth) {
    std::vector<Point3d> base;
    for (int i = 0; i < n; ++i) {
        // Vertices run counterclockwise seen from +z, starting at (r, 0, 0).
        const double a = kTwoPi * i / n;
        base.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    Body body;
    Face* const top = new Face(base.data(), n, 2, false, &body, nullptr);
    top->lift(Transf3d::translation(Vector3d(0, 0, h)), false, &body);
    if (smooth) {
        Surface* const s = new UnspecifiedSurface(&body);
        for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
            // Side facets have horizontal normals and the caps have normal z = ±1, so the 0.5
            // threshold separates them.
            if (std::fabs(f->plane().normal.z) < 0.5) {
                f->setSurface(s);
            }
        }
    }
    body.setAEFAndBEFFlags();
    return body;
}

// Returns the first face whose plane normal lies within 1e-6 of n, or nullptr if there is none. n
// must be a unit vector to match.
Face* faceWithNormal(const Body& body, const Vector3d& n) {
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f->plane().normal.distSqrd(n) < 1e-12) {
            return f;
        }
    }
    return nullptr;
}

TEST(BodyMassPropertiesTest, UnitCubeHasTheClosedFormValues) {
    const Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    const MassResult r = massOf(cube);
    EXPECT_NEAR(r.area, 6.0, 1e-12);
    EXPECT_NEAR(r.volume, 1.0, 1e-12);
    EXPECT_NEAR(cube.volume(), 1.0, 1e-12);
    expectNear(r.centroid, Point3d(0.5, 0.5, 0.5), 1e-12);
    // ∫(y²+z²) over the unit cube is 1/3+1/3 = 2/3, and each product such as ∫xy is 1/2·1/2 = 1/4.
    expectNear(r.moments, Point3d(2.0 / 3, 2.0 / 3, 2.0 / 3), 1e-12);
    expectNear(r.products, Point3d(0.25, 0.25, 0.25), 1e-12);
}

TEST(BodyMassPropertiesTest, BoxesAnywhereMatchTheExactIntegrals) {
    struct Case {
        Point3d corner;
        Vector3d size;
    };
    // The fourth case has a negative size, so its corner is not the low corner. That is why lo and
    // hi are rebuilt with fmin and fmax below.
    const Case cases[] = {
        {{0, 0, 0}, {2, 3, 4}},
        {{-1, -1, -1}, {2, 2, 2}},
        {{100, -50, 1000}, {1, 2, 0.5}},
        {{3, 4, 5}, {-2, -1, -3}},
        {{-1e3, 2e3, -3e3}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corner.x << " " << c.corner.y << " " << c.corner.z);
        const Body b = Body::box(c.corner, c.size);
        const Point3d other = c.corner + c.size;
        const Point3d lo(std::fmin(c.corner.x, other.x), std::fmin(c.corner.y, other.y),
                         std::fmin(c.corner.z, other.z));
        const Point3d hi(std::fmax(c.corner.x, other.x), std::fmax(c.corner.y, other.y),
                         std::fmax(c.corner.z, other.z));
        const MassResult r = massOf(b);
        const double dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
        EXPECT_NEAR(r.area, 2 * (dx * dy + dx * dz + dy * dz), 1e-9);
        EXPECT_NEAR(b.volume(), dx * dy * dz, 1e-9 * dx * dy * dz);
        // The centroid tolerance grows with lo's distance from the origin, because cases lie up to
        // thousands of units away.
        expectNear(r.centroid, lo + (hi - lo) * 0.5, 1e-9 * (1 + lo.distRect(Point3d(0, 0, 0))));
        expectSameMoments(momentsOf(r), boxMoments(lo, hi));
    }
}

TEST(BodyMassPropertiesTest, TetrahedraMatchTheVertexFormula) {
    // The reference volume is always positive, so EXPECT_GT on the reported volume checks that
    // either corner order yields an outward body.
    const Point3d cases[][4] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  // the other handedness
        {{1, 2, 3}, {4, -1, 2}, {0, 5, 1}, {2, 2, 7}},
        {{-100, 50, 20}, {-98, 51, 20}, {-99, 53, 21}, {-99.5, 50.5, 24}},
    };
    for (const auto& p : cases) {
        SCOPED_TRACE(testing::Message() << p[2].x << " " << p[2].y << " " << p[2].z);
        const Body t = Body::tetrahedron(p[0], p[1], p[2], p[3]);
        const MassResult r = massOf(t);
        const Moments expected = tetrahedronMoments(p);
        EXPECT_GT(r.volume, 0.0);
        EXPECT_NEAR(t.volume(), expected.volume, 1e-9 * expected.volume);
        // A fixed absolute tolerance of 2e-7 covers the far-off fourth case.
        expectNear(r.centroid, Point3d(0, 0, 0) + expected.first / expected.volume, 1e-9 * 200);
        expectSameMoments(momentsOf(r), expected);
        // The reported area must equal the sum of the per-face areas.
        double area = 0.0;
        for (const Face* f = t.faceList(); f != nullptr; f = f->next()) {
            area += f->area();
        }
        EXPECT_NEAR(r.area, area, 1e-12 * area);
    }
}

// Centroid = first moment / volume, and both change sign on negation, so the centroid stays put
// while the volume, moments and products flip.
TEST(BodyMassPropertiesTest, NegatedBodyTurnsVolumeMomentsAndProductsRound) {
    Body b = Body::box(Point3d(1, 2, 3), Vector3d(2, 1, 3));
    const MassResult before = massOf(b);
    b.negate();
    const MassResult after = massOf(b);
    EXPECT_NEAR(after.area, before.area, 1e-12);
    EXPECT_NEAR(after.volume, -before.volume, 1e-12);
    EXPECT_NEAR(b.volume(), -before.volume, 1e-12);
    expectNear(after.centroid, before.centroid, 1e-12);
    expectNear(after.moments, before.moments * -1.0, 1e-9);
    expectNear(after.products, before.products * -1.0, 1e-9);

    Body unit = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    unit.negate();
    EXPECT_NEAR(unit.volume(), -1.0, 1e-12);
}

TEST(BodyMassPropertiesTest, CombinedDisjointBoxesAddUp) {
    Body a = Body::box(Point3d(0, 0, 0), Vector3d(1, 2, 3));
    Body b = Body::box(Point3d(5, -4, 2), Vector3d(2, 2, 1));
    const Moments expected = sum(boxMoments(Point3d(0, 0, 0), Point3d(1, 2, 3)),
                                 boxMoments(Point3d(5, -4, 2), Point3d(7, -2, 3)));
    const Body both = a.combine(b);
    const MassResult r = massOf(both);
    // Areas 2(2+3+6) = 22 and 2(4+2+2) = 16; volumes 6 and 4.
    EXPECT_NEAR(r.area, 22.0 + 16.0, 1e-9);
    EXPECT_NEAR(r.volume, 10.0, 1e-9);
    expectNear(r.centroid, Point3d(0, 0, 0) + expected.first / expected.volume, 1e-9);
    expectSameMoments(momentsOf(r), expected);
}

TEST(BodyMassPropertiesTest, RigidMotionsMoveTheMomentsAsTheParallelAxisTheoremSays) {
    const Transf3d motions[] = {
        Transf3d::translation(Vector3d(10, -20, 30)),
        Transf3d::rotation(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 0.5 * kPi),
        Transf3d::rotation(Line3d(Point3d(1, 2, 3), Vector3d(1, -1, 2)), 0.8),
        Transf3d::translation(Vector3d(-3, 4, 1)) *
            Transf3d::rotation(Line3d(Point3d(-5, 0, 2), Vector3d(2, 1, 0)), -2.1),
        Transf3d::mirroring(Plane(Point3d(1, 1, 1), Vector3d(1, 2, -2))),
    };
    const Point3d tetra[4] = {{1, 2, 3}, {4, -1, 2}, {0, 5, 1}, {2, 2, 7}};
    // bodyKind 0 is a box, 1 a tetrahedron and 2 a smooth 7-sided prism. The body is rebuilt for
    // each motion because transform changes it in place.
    for (int bodyKind = 0; bodyKind < 3; ++bodyKind) {
        for (const Transf3d& t : motions) {
            Body b = bodyKind == 0   ? Body::box(Point3d(2, 1, -1), Vector3d(3, 1, 2))
                     : bodyKind == 1 ? Body::tetrahedron(tetra[0], tetra[1], tetra[2], tetra[3])
                                     : prism(7, 2.0, 3.0, true);
            const MassResult before = massOf(b);
            b.transform(t);
            // An empty report from checkBody is required before measuring, so that a damaged
            // transform fails here rather than in the moments.
            ASSERT_EQ(checkBody(b), "");
            const MassResult after = massOf(b);
            EXPECT_NEAR(after.volume, before.volume, 1e-9 * before.volume);
            EXPECT_NEAR(after.area, before.area, 1e-9 * before.area);
            expectNear(after.centroid, t * before.centroid, 1e-9 * 100);
            expectSameMoments(momentsOf(after), moved(momentsOf(before), t));
        }
    }
}

TEST(BodyMassPropertiesTest, PrismMatchesItsBaseTimesHeight) {
    const int n = 12;
    const double r = 2.0, h = 5.0;
    const Body b = prism(n, r, h, true);
    ASSERT_EQ(checkBody(b), "");
    // The base is n triangles of area r²·sin(2π/n)/2, and side is the chord 2r·sin(π/n). For n =
    // 12 and r = 2, the base area is 12 and the volume is 60.
    const double baseArea = 0.5 * n * r * r * std::sin(kTwoPi / n);
    const double side = 2 * r * std::sin(kPi / n);
    const MassResult m = massOf(b);
    EXPECT_NEAR(m.volume, baseArea * h, 1e-9);
    EXPECT_NEAR(m.area, 2 * baseArea + n * side * h, 1e-9);
    expectNear(m.centroid, Point3d(0, 0, 0.5 * h), 1e-12);
}

TEST(BodyMassPropertiesTest, BodyWithoutVolumeReportsTheOrigin) {
    // A lamina: the face and its reversed partner enclose nothing.
    Body b;
    const Point3d square[4] = {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}};
    new Face(square, 4, 2, false, &b, nullptr);
    const MassResult r = massOf(b);
    // Both sides of the unit square are counted, hence 2.
    EXPECT_NEAR(r.area, 2.0, 1e-12);
    EXPECT_NEAR(r.volume, 0.0, 1e-15);
    // With zero volume, the centroid must be exactly the origin (tolerance 0).
    expectNear(r.centroid, Point3d(0, 0, 0), 0.0);

    const Body empty;
    const MassResult e = massOf(empty);
    // An empty body reports exact zeros for every value.
    EXPECT_EQ(e.area, 0.0);
    EXPECT_EQ(e.volume, 0.0);
    EXPECT_EQ(empty.volume(), 0.0);
    expectNear(e.centroid, Point3d(0, 0, 0), 0.0);
    expectNear(e.moments, Point3d(0, 0, 0), 0.0);
}

TEST(BodyMassPropertiesTest, BrokenLoopsThrowInsteadOfCrashing) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    // e is the head of the first face's loop; the next three edges are kept so the link can be
    // restored.
    Edge* const e = b.faceList()->edgeLoop();
    Edge* const second = e->next();
    Edge* const third = second->next();
    Edge* const fourth = third->next();
    // A loop that runs into a cycle not passing its head.
    third->setNext(second);
    double area, volume;
    Point3d centroid, moments, products;
    // Both the full computation and the volume alone must throw rather than loop forever on second
    // → third → second.
    EXPECT_THROW(b.massProperties(area, volume, centroid, moments, products), ErrorCode);
    EXPECT_THROW(b.volume(), ErrorCode);
    try {
        b.volume();
    } catch (ErrorCode code) {
        EXPECT_EQ(code, eBadInput);
    }
    // Restoring the link lets the null-vertex check run on an otherwise intact loop.
    third->setNext(fourth);

    Vertex* const v = e->vertex();
    e->setVertex(nullptr);
    try {
        b.volume();
        ADD_FAILURE() << "no throw";
    } catch (ErrorCode code) {
        EXPECT_EQ(code, eVertexPointerIsNull);
    }
    e->setVertex(v);
    // After restoring the vertex, the unit volume shows the body is whole again.
    EXPECT_NEAR(b.volume(), 1.0, 1e-12);
}

TEST(FaceMassPropertiesTest, SingleFaceOfUnitCube) {
    const Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    struct Case {
        Vector3d normal;
        Point3d centre;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0.5, 0.5, 1}},  {{0, 0, -1}, {0.5, 0.5, 0}}, {{1, 0, 0}, {1, 0.5, 0.5}},
        {{-1, 0, 0}, {0, 0.5, 0.5}}, {{0, 1, 0}, {0.5, 1, 0.5}},  {{0, -1, 0}, {0.5, 0, 0.5}},
    };
    for (const Case& c : cases) {
        const Face* f = faceWithNormal(cube, c.normal);
        ASSERT_NE(f, nullptr);
        // Bits 0 and 1 of flags give all four combinations of the two bool arguments.
        for (int flags = 0; flags < 4; ++flags) {
            // No edge of a box is approximating or a bridge, so the flags change nothing.
            double perimeter, area;
            Point3d centroid;
            f->massProperties(cube, flags & 1, flags & 2, perimeter, area, centroid);
            EXPECT_NEAR(perimeter, 4.0, 1e-12);
            EXPECT_NEAR(area, 1.0, 1e-12);
            expectNear(centroid, c.centre, 1e-12);
        }
    }
}

TEST(FaceMassPropertiesTest, SmoothPatchCoversAllSideFacets) {
    const int n = 10;
    const double r = 3.0, h = 2.0;
    const Body b = prism(n, r, h, true);
    const double side = 2 * r * std::sin(kPi / n);
    Face* facet = nullptr;
    // The first face with a non-null surface is one of the side facets.
    for (Face* f = b.faceList(); f != nullptr && facet == nullptr; f = f->next()) {
        if (f->surface() != nullptr) {
            facet = f;
        }
    }
    ASSERT_NE(facet, nullptr);
    double perimeter, area;
    Point3d centroid;

    // With the first flag false, the result covers all n facets of the patch. The perimeter counts
    // only the top and bottom rims, 2n chords, and the centroid lies on the axis at mid-height.
    facet->massProperties(b, false, true, perimeter, area, centroid);
    EXPECT_NEAR(area, n * side * h, 1e-9);
    EXPECT_NEAR(perimeter, 2 * n * side, 1e-9);
    expectNear(centroid, Point3d(0, 0, 0.5 * h), 1e-9);

    // With both flags set, the result is one rectangular facet, whose centroid is the mean of its
    // four corners.
    facet->massProperties(b, true, true, perimeter, area, centroid);
    EXPECT_NEAR(area, side * h, 1e-9);
    EXPECT_NEAR(perimeter, 2 * (side + h), 1e-9);
    Point3d mid(0, 0, 0);
    // Walks the loop once from its head; the 0.25 weight relies on the facet having four edges.
    for (const Edge* e = facet->edgeLoop();;) {
        mid += (e->vertex()->point() - Point3d(0, 0, 0)) * 0.25;
        e = e->next();
        if (e == facet->edgeLoop()) {
            break;
        }
    }
    expectNear(centroid, mid, 1e-9);

    // The caps meet the side across ordinary edges: the walk stays on the cap.
    const Face* top = faceWithNormal(b, Vector3d(0, 0, 1));
    ASSERT_NE(top, nullptr);
    top->massProperties(b, false, false, perimeter, area, centroid);
    EXPECT_NEAR(area, 0.5 * n * r * r * std::sin(kTwoPi / n), 1e-9);
    EXPECT_NEAR(perimeter, n * side, 1e-9);
    expectNear(centroid, Point3d(0, 0, h), 1e-9);
}

// A 2×1×1 box whose top is split along a diagonal from e1 to the vertex two edges on, leaving two
// triangles.
TEST(FaceMassPropertiesTest, BridgeWalkJoinsTheHalvesOfASplitFace) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(2, 1, 1));
    Face* top = faceWithNormal(b, Vector3d(0, 0, 1));
    ASSERT_NE(top, nullptr);
    Edge* const e1 = top->edgeLoop();
    top->split(e1, e1->next()->next(), &b);
    // The diagonal pair gets the bridge flag too: both faces are planar and coplanar.
    b.setAEFAndBEFFlags();
    ASSERT_EQ(checkBody(b), "");

    double perimeter, area;
    Point3d centroid;
    // First flag set and second clear: both triangles are joined, giving area 2 and the outer
    // boundary 2+1+2+1 = 6, without the diagonal.
    top->massProperties(b, true, false, perimeter, area, centroid);
    EXPECT_NEAR(area, 2.0, 1e-12);
    EXPECT_NEAR(perimeter, 6.0, 1e-12);
    expectNear(centroid, Point3d(1, 0.5, 1), 1e-12);

    // Both flags set: one triangle with area 1 and sides 2, 1 and the diagonal √5.
    top->massProperties(b, true, true, perimeter, area, centroid);
    EXPECT_NEAR(area, 1.0, 1e-12);
    EXPECT_NEAR(perimeter, 3.0 + std::sqrt(5.0), 1e-12);
    Point3d mean(0, 0, 0);
    // Adds every vertex except the one at the loop's last edge, which is added next; this assumes
    // a three-edge loop.
    for (const Edge* e = top->edgeLoop(); e != top->edgeLoop()->prev(); e = e->next()) {
        mean += (e->vertex()->point() - Point3d(0, 0, 0)) / 3.0;
    }
    mean += (top->edgeLoop()->prev()->vertex()->point() - Point3d(0, 0, 0)) / 3.0;
    expectNear(centroid, mean, 1e-12);
}

TEST(FaceMassPropertiesTest, FaceWithoutAreaReportsTheOrigin) {
    Body b;
    const Point3d line[3] = {{1, 1, 1}, {2, 2, 2}, {4, 4, 4}};
    // Three collinear points make a loop of length √3+2√3+3√3 = 6√3.
    const Face* f = new Face(line, 3, 0, false, &b, nullptr);
    double perimeter, area;
    Point3d centroid;
    f->massProperties(b, true, true, perimeter, area, centroid);
    EXPECT_NEAR(area, 0.0, 1e-15);
    EXPECT_NEAR(perimeter, 2 * 3 * std::sqrt(3.0), 1e-12);
    // A zero area must still give a finite centroid, reported as the origin.
    EXPECT_TRUE(std::isfinite(centroid.x));
    expectNear(centroid, Point3d(0, 0, 0), 0.0);
}

TEST(FaceMassPropertiesTest, BrokenPartnerRingThrows) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    Face* top = faceWithNormal(b, Vector3d(0, 0, 1));
    ASSERT_NE(top, nullptr);
    Edge* const e1 = top->edgeLoop();
    top->split(e1, e1->next()->next(), &b);
    b.setAEFAndBEFFlags();
    // After the split, the top's loop head is the diagonal, which carries the bridge flag.
    Edge* const diagonal = top->edgeLoop();
    ASSERT_TRUE(diagonal->isBridge());
    Edge* const p = diagonal->partner();
    // A ring that never comes back to the diagonal.
    p->setPartner(p);
    double perimeter, area;
    Point3d centroid;
    try {
        top->massProperties(b, true, false, perimeter, area, centroid);
        ADD_FAILURE() << "no throw";
    } catch (ErrorCode code) {
        EXPECT_EQ(code, eBadInput);
    }
    // Restoring the partner lets checkBody confirm that the throw left the body consistent.
    p->setPartner(diagonal);
    EXPECT_EQ(checkBody(b), "");
}

}  // namespace
}  // namespace Facetron
