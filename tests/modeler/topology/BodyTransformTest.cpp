/*
 * Tests Body's transformations. One table of transforms is run through transform(), and the named
 * methods are compared with the Transf3d factory each one matches. Bad arguments must throw before
 * anything moves, the identity and the product operator are checked, and so is mirroring of a
 * negated body. Further tests decide when the triangle cache, surfaces, curves and cached vertex
 * normals survive a transform and when they are dropped or replaced by unspecified ones.
 * vertexPoints and det supply the expected values: points to compare index by index, and the
 * factor a volume must change by.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ConeSurface.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/TriangleCache.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"
#include "tests/modeler/topology/EditingTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using editing::cube;
using editing::frustum;
using editing::volume;

// Points in vertex-list order; comparing by index relies on the transform keeping that order.
std::vector<Point3d> vertexPoints(const Body& b) {
    std::vector<Point3d> out;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        out.push_back(v->point());
    }
    return out;
}

// The columns of the linear part, combined as a scalar triple product, which is the determinant.
// Reflections give a negative value, hence the fabs where volumes are compared.
double det(const Transf3d& t) {
    const Vector3d x(t(0, 0), t(1, 0), t(2, 0)), y(t(0, 1), t(1, 1), t(2, 1)),
        z(t(0, 2), t(1, 2), t(2, 2));
    return x % (y * z);
}

struct TransformCase {
    const char* name;
    Transf3d t;
};

// Covers translation, rotation about an axis off the origin, equal and unequal scaling, stretch,
// mirrors through the origin and through a slanted plane, and frame alignment.
const TransformCase kTransforms[] = {
    {"translation", Transf3d::translation(Vector3d(1, -2, 3))},
    {"rotation", Transf3d::rotation(Line3d(Point3d(1, 0, 0), Vector3d(1, 1, 1)), 0.7)},
    {"equal scaling", Transf3d::scaling(Point3d(1, 1, 1), 2.5)},
    {"unequal scaling", Transf3d::scaling(Point3d(0, 1, 0), Vector3d(1, 2, 3))},
    {"stretch", Transf3d::stretching(Line3d(Point3d(0, 0, 1), Vector3d(1, 1, 0)))},
    {"mirror", Transf3d::mirroring(Plane(Vector3d(1, 0, 0), 0.0))},
    {"slanted mirror", Transf3d::mirroring(Plane(Point3d(1, 2, 3), Vector3d(1, -2, 2)))},
    {"align", Transf3d::align(Point3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0),
                              Point3d(4, 5, 6), Vector3d(0, 0, 1), Vector3d(1, 0, 0))},
};

TEST(BodyTransform, KeepsTheBodyWellFormedAndScalesTheVolumeByTheDeterminant) {
    for (const TransformCase& c : kTransforms) {
        SCOPED_TRACE(c.name);
        Body b = cube(Point3d(0.5, -1, 2), 1.5);
        const double v0 = volume(b);
        const std::vector<Point3d> before = vertexPoints(b);
        // Computing the interval first lets the test see that transform clears
        // kBodyIntervalValidFlag.
        b.interval();
        b.transform(c.t);
        EXPECT_EQ(checkBody(b), "");
        EXPECT_FALSE(b.isNegated());
        EXPECT_FALSE(b.isFlagOn(kBodyIntervalValidFlag));
        // Faces still point outwards, also after a reflection.
        EXPECT_NEAR(volume(b), std::fabs(det(c.t)) * v0, 1e-9);
        const std::vector<Point3d> after = vertexPoints(b);
        const Transf3d inverse = c.t.invert();
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(after[i].isEqual(c.t * before[i], 1e-20));
            // Mapping back through the inverse checks that the applied transform was exactly t.
            EXPECT_TRUE((inverse * after[i]).isEqual(before[i], 1e-20));
        }
        // Face planes follow the moved points.
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            // The first loop point must lie on the recomputed plane; a plane left from before the
            // move would miss it.
            EXPECT_NEAR(f->plane().dist(f->edgeLoop()->point()), 0.0, 1e-9);
        }
    }
}

TEST(BodyTransform, NamedFormsUseTheirTransformation) {
    const Point3d p(1, 2, 3);
    struct Case {
        const char* name;
        std::function<void(Body&)> named;
        Transf3d t;
    };
    const Line3d axis(Point3d(1, 0, 0), Vector3d(0, 1, 1));
    const Plane plane(Point3d(0, 1, 0), Vector3d(0, 1, 0));
    const Case cases[] = {
        {"translate", [](Body& b) { b.translate(Vector3d(1, 2, 3)); },
         Transf3d::translation(Vector3d(1, 2, 3))},
        {"rotate", [&](Body& b) { b.rotate(axis, 0.3); }, Transf3d::rotation(axis, 0.3)},
        {"scale", [&](Body& b) { b.scale(p, 3.0); }, Transf3d::scaling(p, 3.0)},
        {"scale by vector", [&](Body& b) { b.scale(p, Vector3d(1, 2, 3)); },
         Transf3d::scaling(p, Vector3d(1, 2, 3))},
        {"stretch", [&](Body& b) { b.stretch(axis); }, Transf3d::stretching(axis)},
        {"mirror", [&](Body& b) { b.mirror(plane); }, Transf3d::mirroring(plane)},
        {"operator*=", [&](Body& b) { b *= Transf3d::rotation(axis, 1.0); },
         Transf3d::rotation(axis, 1.0)},
        {"align frames",
         [&](Body& b) {
             b.align(p, Vector3d(1, 0, 0), Vector3d(0, 1, 0), Point3d(0, 0, 0), Vector3d(0, 1, 0),
                     Vector3d(0, 0, 1));
         },
         Transf3d::align(p, Vector3d(1, 0, 0), Vector3d(0, 1, 0), Point3d(0, 0, 0),
                         Vector3d(0, 1, 0), Vector3d(0, 0, 1))},
        {"align directions",
         [&](Body& b) { b.align(p, Vector3d(1, 0, 0), Point3d(0, 0, 0), Vector3d(0, 0, 1)); },
         Transf3d::align(p, Vector3d(1, 0, 0), Point3d(0, 0, 0), Vector3d(0, 0, 1))},
        {"align points",
         [&](Body& b) {
             b.align(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), p, Point3d(1, 2, 4),
                     Point3d(2, 2, 3));
         },
         Transf3d::align(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), p, Point3d(1, 2, 4),
                         Point3d(2, 2, 3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b = cube();
        const std::vector<Point3d> before = vertexPoints(b);
        // Each named call must move every vertex exactly as transform() with its factory transform
        // would.
        c.named(b);
        const std::vector<Point3d> after = vertexPoints(b);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(after[i].isEqual(c.t * before[i], 1e-20));
        }
        EXPECT_EQ(checkBody(b), "");
    }
}

TEST(BodyTransform, BadArgumentsThrowBeforeAnythingChanges) {
    const Point3d p(0, 0, 0);
    struct Case {
        const char* name;
        std::function<void(Body&)> call;
        ErrorCode code;
    };
    // Rejected inputs: an axis direction of length 1e-11, scale factors of 0, -1 or 1e-10, and
    // scale vectors with a zero or negative component. Also rejected are a plane normal of length
    // 2, a default plane, colinear source points and coincident destination points.
    const Case cases[] = {
        {"rotate about a null axis",
         [](Body& b) { b.rotate(Line3d(Point3d(1, 1, 1), Vector3d(0, 0, 1e-11)), 1.0); }, eBadAxis},
        {"scale by 0", [&](Body& b) { b.scale(p, 0.0); }, eScaleFactorMustBePositive},
        {"scale by -1", [&](Body& b) { b.scale(p, -1.0); }, eScaleFactorMustBePositive},
        {"scale by 1e-10", [&](Body& b) { b.scale(p, 1e-10); }, eScaleFactorMustBePositive},
        {"scale flat", [&](Body& b) { b.scale(p, Vector3d(1, 1, 0)); }, eScaleFactorMustBePositive},
        {"scale mirrored", [&](Body& b) { b.scale(p, Vector3d(-1, 1, 1)); },
         eScaleFactorMustBePositive},
        {"stretch along nothing",
         [](Body& b) { b.stretch(Line3d(Point3d(1, 0, 0), Vector3d::kNull)); }, eBadAxis},
        {"mirror in a plane with a long normal",
         [](Body& b) { b.mirror(Plane(Vector3d(2, 0, 0), 0.0)); }, eBadPlane},
        {"mirror in a null plane", [](Body& b) { b.mirror(Plane()); }, eBadPlane},
        {"align from colinear points",
         [&](Body& b) {
             b.align(p, Point3d(1, 0, 0), Point3d(2, 0, 0), p, Point3d(0, 1, 0), Point3d(0, 0, 1));
         },
         eSourceArgumentsAreColinearOrCoincident},
        {"align onto coincident points",
         [&](Body& b) { b.align(p, Point3d(1, 0, 0), Point3d(0, 1, 0), p, p, Point3d(0, 0, 1)); },
         eDestinationArgumentsAreColinearOrCoincident},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b = cube();
        // The interval is made valid so that any change of flags by the failing call shows.
        b.interval();
        const unsigned flags = b.flags();
        const std::vector<Point3d> before = vertexPoints(b);
        try {
            c.call(b);
            ADD_FAILURE() << "no error";
        } catch (ErrorCode code) {
            EXPECT_EQ(code, c.code);
        }
        EXPECT_EQ(b.flags(), flags);
        const std::vector<Point3d> after = vertexPoints(b);
        for (size_t i = 0; i < before.size(); ++i) {
            // Zero tolerance: the points must not move at all.
            EXPECT_TRUE(after[i].isEqual(before[i], 0.0));
        }
    }
}

TEST(BodyTransform, IdentityChangesNothingAndProductMovesTheBody) {
    Body b = cube();
    b.interval();
    // The interval stays valid, so the identity is treated as no change.
    b.transform(Transf3d::kIdentity);
    EXPECT_TRUE(b.isFlagOn(kBodyIntervalValidFlag));

    // The product moves the body into the result, leaving b null, just as copy construction does.
    Body moved = b * Transf3d::translation(Vector3d(0, 0, 10));
    EXPECT_TRUE(b.isNull());
    EXPECT_NEAR(moved.interval().lower.z, 10.0, 1e-6);
    EXPECT_EQ(checkBody(moved), "");
}

TEST(BodyTransform, MirrorKeepsFacesOutwardAndTheNegatedFlag) {
    for (bool negated : {false, true}) {
        Body b = cube(Point3d(1, 0, 0));
        if (negated) {
            // The flag must survive the mirror unchanged, whichever value it starts with.
            b.negate();
        }
        const double v0 = volume(b);
        b.mirror(Plane(Vector3d(1, 0, 0), 0.0));
        EXPECT_EQ(b.isNegated(), negated);
        EXPECT_NEAR(volume(b), v0, 1e-12);
        // Mirrored in x = 0, the cube's extent now ends at x = -1.
        EXPECT_NEAR(b.interval().upper.x, -1.0, 1e-6);
        EXPECT_EQ(checkBody(b), "");
    }
}

TEST(BodyTransform, TriangleCacheSurvivesRigidMotionButNotReflection) {
    Body b = cube();
    TriangleCache* cache = new TriangleCache();
    b.setTriangleCache(cache);
    // A rotation keeps the same cache object.
    b.rotate(Line3d::kZAxis, 1.0);
    EXPECT_EQ(b.triangleCache(), cache);
    // A reflection reverses the loops, so triangles named by their edges are stale.
    b.mirror(Plane(Vector3d(0, 0, 1), 0.0));
    EXPECT_EQ(b.triangleCache(), nullptr);
}

TEST(BodyTransform, SurfacesThatCannotFollowBecomeUnspecified) {
    struct Case {
        const char* name;
        Transf3d t;
        bool keepsCone;
    };
    const Case cases[] = {
        {"rotation", Transf3d::rotation(Line3d(Point3d(1, 2, 3), Vector3d(1, 0, 1)), 2.0), true},
        {"equal scaling", Transf3d::scaling(Point3d(1, 0, 0), 0.5), true},
        {"mirror", Transf3d::mirroring(Plane(Vector3d(0, 1, 0), 1.0)), true},
        {"stretch along the axis",
         Transf3d::stretching(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 3))), true},
        {"stretch across the axis",
         Transf3d::stretching(Line3d(Point3d(0, 0, 0), Vector3d(3, 0, 0))), false},
        {"unequal scaling", Transf3d::scaling(Point3d(0, 0, 0), Vector3d(1, 2, 3)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Face*> faces;
        // The frustum's facets faces[2] onward share one cone surface, and faces[0] has none.
        Body b = frustum(8, 2.0, 1.0, 1.0, &faces);
        Surface* cone = b.surfaceList();
        const double v0 = volume(b);
        b.transform(c.t);
        EXPECT_EQ(checkBody(b), "");
        ASSERT_EQ(b.surfaceCount(), 1);
        Surface* s = b.surfaceList();
        // The cone survives rotation, equal scaling, mirroring and stretching along its axis.
        // Stretching across the axis or unequal scaling replaces it with one unspecified surface.
        EXPECT_EQ(s->type(), c.keepsCone ? Surface::kCone : Surface::kUnspecified);
        if (c.keepsCone) {
            // When kept, the surface is the same object and not a new copy.
            EXPECT_EQ(s, cone);
        }
        for (size_t i = 2; i < faces.size(); ++i) {
            // Every facet must refer to the replacement surface, so none is left pointing at a
            // deleted cone.
            EXPECT_EQ(faces[i]->surface(), s);
        }
        EXPECT_EQ(faces[0]->surface(), nullptr);
        EXPECT_NEAR(volume(b), std::fabs(det(c.t)) * v0, 1e-9);
        EXPECT_EQ(s->isFlagOn(0x80000000), false);
    }
}

TEST(BodyTransform, CurvesThatCannotFollowBecomeUnspecified) {
    for (bool rigid : {true, false}) {
        Body b = cube();
        Face* bottom = b.faceList();
        // The bottom face is found by its outward normal (0, 0, -1).
        while (!bottom->plane().normal.isEqual(Vector3d(0, 0, -1))) {
            bottom = bottom->next();
        }
        Curve* c =
            new CircleCurve(Circle3d(Line3d(Point3d(0.5, 0.5, 0), Vector3d(0, 0, -1)), 0.7), 4, &b);
        // Passing true also puts the curve on the partner edge, as checked below.
        bottom->edgeLoop()->setCurve(c, true);
        b.transform(rigid ? Transf3d::rotation(Line3d::kXAxis, 1.0)
                          : Transf3d::scaling(Point3d(0, 0, 0), Vector3d(1, 2, 1)));
        EXPECT_EQ(checkBody(b), "");
        ASSERT_EQ(b.curveCount(), 1);
        // Rotation keeps the circle; unequal scaling turns it into an unspecified curve shared by
        // both halves of the edge.
        EXPECT_EQ(b.curveList()->type(), rigid ? Curve::kCircle : Curve::kUnspecified);
        EXPECT_EQ(bottom->edgeLoop()->curve(), b.curveList());
        EXPECT_EQ(bottom->edgeLoop()->partner()->curve(), b.curveList());
    }
}

TEST(BodyTransform, CachedNormalsTurnWithSimilaritiesAndGoOtherwise) {
    const Transf3d turn = Transf3d::rotation(Line3d::kXAxis, kHalfPi);
    const Transf3d grow = Transf3d::scaling(Point3d(0, 0, 0), 3.0);
    const Transf3d flip = Transf3d::mirroring(Plane(Vector3d(1, 0, 0), 0.0));
    const Transf3d squash = Transf3d::scaling(Point3d(0, 0, 0), Vector3d(1, 1, 0.5));
    for (const Transf3d* t : {&turn, &grow, &flip, &squash}) {
        Body b = frustum(8, 1.0, 1.0, 2.0);
        // Fills the per-vertex surface data before the transform.
        b.evaluateVertexSurfaceData();
        std::vector<Vector3d> before;
        for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
            before.push_back(v->vertexSurfaceDataList()->normal());
        }
        b.transform(*t);
        int i = 0;
        for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next(), ++i) {
            const VertexSurfaceData* d = v->vertexSurfaceDataList();
            if (t == &squash) {
                // Unequal scaling deletes the entries instead of transforming them.
                EXPECT_EQ(d, nullptr);
                continue;
            }
            ASSERT_NE(d, nullptr);
            // Rotation, equal scaling and mirroring carry each cached normal through t and
            // renormalise it. Matching by index relies on the vertex list keeping its order.
            EXPECT_TRUE(d->normal().isEqual(((*t) * before[i]).normalize(), 1e-24));
            // Still the surface's own normal at the moved vertex.
            EXPECT_TRUE(d->normal().isEqual(d->surface()->normal(v->point()), 1e-20));
        }
    }
}

}  // namespace
}  // namespace Facetron
