#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodyInterferenceType.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/QueryTestSupport.h"

namespace Facetron {
namespace {

using querytest::uniform;

enum Kind { kBox, kSphere, kCylinder, kCone, kTetrahedron, kTorus, kPipe, kKindCount };
// The first kinds are convex.
constexpr int kConvexKinds = kTetrahedron + 1;
const char* const kKindNames[] = {"box",         "sphere", "cylinder", "cone",
                                  "tetrahedron", "torus",  "pipe"};

// A primitive of the kind with random proportions, about the origin.
Body randomPrimitive(int kind, std::mt19937& rng) {
    const int n = 8 + static_cast<int>(rng() % 5);
    const double h = uniform(rng, 0.4, 1.6);
    const Line3d axis(Point3d(0, 0, -h / 2), Vector3d(0, 0, h));
    switch (kind) {
        case kBox: {
            const double x = uniform(rng, 0.4, 1.6), y = uniform(rng, 0.4, 1.6);
            return Body::box(Point3d(-x / 2, -y / 2, -h / 2), Vector3d(x, y, h));
        }
        case kSphere:
            return Body::sphere(Point3d(0, 0, 0), uniform(rng, 0.4, 1.0), n);
        case kCylinder:
            return Body::cylinder(axis, uniform(rng, 0.3, 0.9), n);
        case kCone: {
            const double r1 = uniform(rng, 0.4, 1.0);
            // Every other cone ends in an apex.
            const double r2 = rng() % 2 == 0 ? 0.0 : uniform(rng, 0.1, 0.5) * r1;
            return Body::cone(axis, r1, r2, n);
        }
        case kTetrahedron:
            for (;;) {
                const Point3d p[4] = {
                    querytest::randomPoint(rng, -0.8, 0.8), querytest::randomPoint(rng, -0.8, 0.8),
                    querytest::randomPoint(rng, -0.8, 0.8), querytest::randomPoint(rng, -0.8, 0.8)};
                const double volume = std::fabs((p[1] - p[0]) % ((p[2] - p[0]) * (p[3] - p[0])));
                if (volume > 0.2) {
                    return Body::tetrahedron(p[0], p[1], p[2], p[3]);
                }
            }
        case kTorus:
            return Body::torus(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), uniform(rng, 0.7, 1.1),
                               uniform(rng, 0.15, 0.35), n + 4, n / 2);
        default: {
            const double outer = uniform(rng, 0.6, 1.0);
            return Body::pipe(axis, outer, 0.5 * outer, n);
        }
    }
}

// A convex polyhedron as the separating axis test needs it.
struct Convex {
    std::vector<Point3d> vertices;
    std::vector<Vector3d> normals;
    std::vector<Vector3d> edges;  // unit directions, one per parallel class
};

void addDirection(std::vector<Vector3d>& dirs, const Vector3d& d) {
    const Vector3d u = d.normalize();
    if (u.lengthSqrd() < 0.5) {
        return;
    }
    for (const Vector3d& e : dirs) {
        if ((e * u).lengthSqrd() < 1e-18) {
            return;
        }
    }
    dirs.push_back(u);
}

Convex convexOf(const Body& b) {
    Convex c;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        c.vertices.push_back(v->point());
    }
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        addDirection(c.normals, f->plane().normal);
        const Edge* e = f->edgeLoop();
        do {
            addDirection(c.edges, e->next()->vertex()->point() - e->vertex()->point());
            e = e->next();
        } while (e != f->edgeLoop());
    }
    return c;
}

// The greatest gap between the projections of the two polyhedra over the face normals of both
// and the cross products of their edge directions: positive when they lie apart (by at least
// that much), otherwise minus the depth by which they overlap.
double separation(const Convex& a, const Convex& b) {
    std::vector<Vector3d> axes = a.normals;
    axes.insert(axes.end(), b.normals.begin(), b.normals.end());
    for (const Vector3d& ea : a.edges) {
        for (const Vector3d& eb : b.edges) {
            const Vector3d n = ea * eb;
            if (n.lengthSqrd() > 1e-12) {
                axes.push_back(n.normalize());
            }
        }
    }
    double best = -1e30;
    for (const Vector3d& n : axes) {
        double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
        for (int i = 0; i < 2; ++i) {
            for (const Point3d& p : (i == 0 ? a : b).vertices) {
                const double s = n % p.toVector3d();
                lo[i] = std::min(lo[i], s);
                hi[i] = std::max(hi[i], s);
            }
        }
        best = std::max(best, std::max(lo[1] - hi[0], lo[0] - hi[1]));
    }
    return best;
}

std::string caseName(int i, int ka, int kb) {
    return "case " + std::to_string(i) + ": " + kKindNames[ka] + " & " + kKindNames[kb];
}

TEST(InterferencePropertiesTest, ConvexPairsAgreeWithSeparatingAxes) {
    std::mt19937 rng(4711);
    int decided[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        const int ka = static_cast<int>(rng() % kConvexKinds);
        const int kb = static_cast<int>(rng() % kConvexKinds);
        const Body a = randomPrimitive(ka, rng);
        Body b = randomPrimitive(kb, rng);
        b.transform(querytest::randomRigidMotion(rng, 1.5));
        const double gap = separation(convexOf(a), convexOf(b));
        if (std::fabs(gap) < 1e-6) {
            continue;
        }
        const BodyInterferenceType expected = gap > 0 ? eNoInterference : eInterfering;
        ++decided[expected];
        EXPECT_EQ(a & b, expected) << caseName(i, ka, kb) << ", gap " << gap;
        EXPECT_EQ(b & a, expected) << caseName(i, ka, kb) << ", gap " << gap;
    }
    EXPECT_GT(decided[eNoInterference], 50);
    EXPECT_GT(decided[eInterfering], 50);
}

TEST(InterferencePropertiesTest, AnyPairsAgreeWithTheVolumeOfTheirIntersection) {
    std::mt19937 rng(1234);
    int decided[3] = {0, 0, 0};
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        // At least one of the pair has a hole.
        const int ka = kConvexKinds + static_cast<int>(rng() % (kKindCount - kConvexKinds));
        const int kb = static_cast<int>(rng() % kKindCount);
        const Body a = randomPrimitive(ka, rng);
        Body b = randomPrimitive(kb, rng);
        b.transform(querytest::randomRigidMotion(rng, 1.2));
        const BodyInterferenceType ab = a & b;
        EXPECT_EQ(b & a, ab) << caseName(i, ka, kb);
        double common = 0.0;
        bool empty = false;
        try {
            const Body both = a.copy() * b.copy();
            common = both.volume();
            empty = both.isNull();
        } catch (ErrorCode) {
            ++refused;
            continue;
        }
        // Generic placements do not touch: an empty intersection means apart. Slivers (a
        // vertex a micrometre deep, say) are left out.
        if (empty) {
            ++decided[eNoInterference];
            EXPECT_EQ(ab, eNoInterference) << caseName(i, ka, kb);
        } else if (common > 1e-4 * std::min(a.volume(), b.volume())) {
            ++decided[eInterfering];
            EXPECT_EQ(ab, eInterfering) << caseName(i, ka, kb) << ", common " << common;
        }
    }
    EXPECT_GT(decided[eNoInterference], 30);
    EXPECT_GT(decided[eInterfering], 30);
    EXPECT_LT(refused, 10);
}

// Boxes with corners on a grid of quarters: they share planes, edges and corners often, and
// their intervals say exactly how they meet. Every other case moves both by one rigid motion.
TEST(InterferencePropertiesTest, GridBoxesAgreeWithTheirIntervals) {
    std::mt19937 rng(77);
    int seen[3] = {0, 0, 0};
    auto grid = [&rng](int lo, int hi) {
        return 0.25 * (lo + static_cast<int>(rng() % (hi - lo + 1)));
    };
    for (int i = 0; i < 300; ++i) {
        double lo[2][3], hi[2][3];
        for (int k = 0; k < 2; ++k) {
            for (int j = 0; j < 3; ++j) {
                lo[k][j] = grid(0, 8);
                hi[k][j] = lo[k][j] + grid(2, 8);
            }
        }
        // Overlap of the intervals on each axis: negative apart, zero touching.
        double least = 1e30;
        for (int j = 0; j < 3; ++j) {
            least = std::min(least, std::min(hi[0][j], hi[1][j]) - std::max(lo[0][j], lo[1][j]));
        }
        const BodyInterferenceType expected =
            least < 0 ? eNoInterference : (least == 0 ? eTouching : eInterfering);
        ++seen[expected];
        Body a = Body::box(Point3d(lo[0][0], lo[0][1], lo[0][2]),
                           Vector3d(hi[0][0] - lo[0][0], hi[0][1] - lo[0][1], hi[0][2] - lo[0][2]));
        Body b = Body::box(Point3d(lo[1][0], lo[1][1], lo[1][2]),
                           Vector3d(hi[1][0] - lo[1][0], hi[1][1] - lo[1][1], hi[1][2] - lo[1][2]));
        if (i % 2 == 1) {
            const Transf3d t = querytest::randomRigidMotion(rng, 10.0);
            a.transform(t);
            b.transform(t);
        }
        EXPECT_EQ(a & b, expected) << "case " << i;
        EXPECT_EQ(b & a, expected) << "case " << i;
    }
    for (const int n : seen) {
        EXPECT_GT(n, 30);
    }
}

// Cylinders on one axis with the same facets, turned by whole or half facets and shifted
// along the axis: end to end they touch, otherwise they overlap or lie apart.
TEST(InterferencePropertiesTest, CylindersOnOneAxis) {
    const int n = 12;
    const Line3d axis(Point3d(0, 0, 0), Vector3d(0, 0, 1));
    const Body a = Body::cylinder(axis, 1.0, n);
    for (int shift = -6; shift <= 6; ++shift) {
        for (const double turn : {0.0, 1.0, 0.5}) {
            Body b = Body::cylinder(axis, 1.0, n);
            b.rotate(axis, turn * kTwoPi / n);
            b.translate(Vector3d(0, 0, 0.25 * shift));
            const int gap = std::abs(shift);
            const BodyInterferenceType expected =
                gap < 4 ? eInterfering : (gap == 4 ? eTouching : eNoInterference);
            EXPECT_EQ(a & b, expected) << "shift " << shift << ", turn " << turn;
            EXPECT_EQ(b & a, expected) << "shift " << shift << ", turn " << turn;
        }
    }
}

}  // namespace
}  // namespace Facetron
