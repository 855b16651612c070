#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "modeler/boolean/BooleanNote.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/BooleanTestSupport.h"
#include "tests/support/ReferencePrimitives.h"

namespace Facetron {
namespace booltest {
namespace {

// A turn about an axis through the origin, then a shift: how the robustness tool nudges a copy.
struct Nudge {
    Vector3d axis;
    double angle;
    Vector3d shift;
    Transf3d transf() const {
        return Transf3d::translation(shift) *
               Transf3d::rotation(Line3d(Point3d::kNull, axis), angle);
    }
};

// Copies nudged by 1e-9 to 1e-6, from the robustness tool's degenerate family: once refused
// with internal codes (1009, 1002, 1001) or answered with a sliver that folds flat.
struct CopyCase {
    const char* name;
    int kind;
    int n;
    Nudge nudge;
};

const CopyCase kCopyCases[] = {
    {"cone n=6 nudged 1e-9",
     kCone,
     6,
     {{0.60571253010911852, 0.26489621149468201, -0.7502948273875909},
      8.3745480465620537e-10,
      {5.2620996196143715e-10, 6.3045581043610271e-10, -1.2593861840208993e-10}}},
    {"box nudged 1e-9",
     kBox,
     9,
     {{-0.4534187603091972, -0.85733039885479256, -0.24371297667369493},
      1.4816672331108329e-10,
      {-1.1105412988901905e-10, 3.130627093567529e-10, -7.9135754851449807e-10}}},
    {"pipe n=15 nudged 3e-8",
     kPipe,
     15,
     {{0.33666242882324865, 0.81428459877381554, 0.47286256060148962},
      -2.2871581990461629e-08,
      {-7.60466931910409e-09, 5.2942485683710767e-09, -1.2852996585774816e-08}}},
    {"box nudged 1e-6",
     kBox,
     15,
     {{0.0416095022616782, -0.82472787548585147, 0.56399696871359983},
      -5.5439201979189671e-07,
      {-3.5096938744608347e-07, 2.2365070432072869e-07, -4.6673875003109641e-07}}},
    {"cone n=8 nudged 1e-8", kCone, 8, {{0.0, 0.6, 0.8}, 7e-9, {3e-9, -4e-9, 5e-9}}},
};

// A copy nudged by far less than the snapping distance is the same solid: the union and the
// intersection give it back, the difference is empty, and the note says what moved and by how
// little.
TEST(BooleanNearCoincidence, NudgedCopiesAreTheSameSolid) {
    for (const CopyCase& c : kCopyCases) {
        for (BoolOperType type : {eUnion, eDifference, eIntersection}) {
            SCOPED_TRACE(testing::Message() << c.name << " type " << type);
            Body a = referencePrimitive(c.kind, c.n);
            Body b = referencePrimitive(c.kind, c.n);
            b.transform(c.nudge.transf());
            const double volume = loopVolume(a);
            Body r = a.boolOper(b, type);
            const BooleanNote& note = lastBooleanNote();
            EXPECT_GT(note.movedVertices, 0);
            EXPECT_LE(note.largestMove, note.snapDistance);
            EXPECT_LT(note.largestMove, 1e-5);
            if (type == eDifference) {
                EXPECT_TRUE(isEmpty(r));
            } else {
                // A pipe's and a torus's surface has a handle.
                EXPECT_EQ(check(r, c.kind == kPipe || c.kind == kTorus ? 0 : 2), "");
                EXPECT_NEAR(loopVolume(r), volume, 1e-9 * volume);
                EXPECT_TRUE(r.isValid());
            }
        }
    }
}

// A square torus standing on a pyramid's slope, nudged by 1e-8: the two only touch, so A - B
// is A. The engine once classified A's whole shell as inside B and answered with an empty
// body; the answer must now be A, or a refusal. (A reaches beyond B's box, so an empty
// difference is refused without copies of the operands.)
TEST(BooleanNearCoincidence, TouchingShellIsNotDroppedByADifference) {
    Body a = referencePrimitive(kTorus, 4);
    Body b = referencePrimitive(kCone, 4);
    const Transf3d grid = Transf3d::translation(Vector3d(0.75, -0.25, -1)) *
                          Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kXDir), 3 * kHalfPi) *
                          Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kYDir), 3 * kHalfPi);
    const Nudge nudge{{-0.24794089849975456, 0.26665861595997875, 0.93135304443881173},
                      -2.7709443030949923e-09,
                      {1.5051366489749123e-09, 3.64155859614348e-09, 4.8222394153147853e-09}};
    b.transform(nudge.transf() * grid);
    const double volume = loopVolume(a);
    try {
        Body r = a - b;
        EXPECT_EQ(check(r), "");
        EXPECT_NEAR(loopVolume(r), volume, 1e-6 * volume);
    } catch (ErrorCode code) {
        EXPECT_GE(static_cast<int>(code), 1001);
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));
    }
}

// A sphere on a cylinder's grid placement, nudged by 1e-8: snapping leaves B's corners that lie
// on A's faces without running along them, and the engine cannot decide there (1016) at
// either snapping distance. The last run shifts B by a hundred tolerances first; its answers
// satisfy the volume identities up to what the moves can sweep, and the note says so.
TEST(BooleanNearCoincidence, ShiftedLastRunAnswersWhereSnappingCannot) {
    auto operands = [](Body& a, Body& b) {
        a = referencePrimitive(kCylinder, 16);
        b = referencePrimitive(kSphere, 16);
        const Transf3d grid = Transf3d::translation(Vector3d(0.5, 0.25, -1)) *
                              Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kZDir), kHalfPi);
        const Nudge nudge{{0.57478631471853547, 0.061642616865986218, -0.81597848022983899},
                          8.4552803318877087e-09,
                          {1.5297711495326783e-09, 4.9424272783936878e-10, 5.7854969301709097e-09}};
        b.transform(nudge.transf() * grid);
    };
    Body a, b;
    operands(a, b);
    const double va = loopVolume(a);
    const double vb = loopVolume(b);
    double area = 0.0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        area += f->area();
    }
    double volume[3] = {0, 0, 0};
    double slack = 1e-9 * (va + vb);
    for (BoolOperType type : {eUnion, eDifference, eIntersection}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        operands(a, b);
        const Body r = a.boolOper(b, type);
        const BooleanNote& note = lastBooleanNote();
        EXPECT_EQ(note.attempts, 3);
        EXPECT_GE(note.firstCode, 1001);
        EXPECT_GT(note.shift, 0.0);
        EXPECT_LE(note.largestMove, note.shift + note.snapDistance);
        EXPECT_EQ(check(r), "");
        EXPECT_TRUE(r.isValid());
        volume[type] = loopVolume(r);
        slack += 1.5 * note.largestMove * area;
    }
    EXPECT_GT(volume[eIntersection], 0.1);
    EXPECT_NEAR(volume[eUnion] + volume[eIntersection], va + vb, slack);
    EXPECT_NEAR(volume[eDifference], va - volume[eIntersection], slack);
}

// Two boxes whose side faces agree to 1e-8 and overlap, with no corner of either inside the
// other's face: no vertex is near anything, yet the planes cross at a tiny angle over the
// overlap. The intersection once came out as a box of volume 2.70; B's faces go onto A's
// planes whole, and the volumes are those of the boxes' extents (A: 2 x 1.6 x 1.2, B: 2 x 1.2
// x 1.6, common part 2 x 0.65 x 1.2).
TEST(BooleanNearCoincidence, OverlappingNearlyCoplanarFacesAreMadeCoplanar) {
    auto operands = [](Body& a, Body& b) {
        a = referencePrimitive(kBox, 15);
        b = referencePrimitive(kBox, 15);
        const Transf3d grid =
            Transf3d::translation(Vector3d(0, 0.75, 0)) *
            Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kXDir), 3 * kHalfPi) *
            Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kZDir), 2 * kHalfPi);
        const Nudge nudge{
            {-0.82446923775996717, -0.26994050012661691, -0.49737571550980519},
            -6.0140784105325233e-09,
            {-9.111026376132355e-09, 3.6141529813068577e-09, -1.3644297863599481e-08}};
        b.transform(nudge.transf() * grid);
    };
    const double expected[3] = {2 * 1.6 * 1.2 * 2 - 1.56, 2 * 1.6 * 1.2 - 1.56, 1.56};
    for (BoolOperType type : {eUnion, eDifference, eIntersection}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        Body a, b;
        operands(a, b);
        const Body r = a.boolOper(b, type);
        EXPECT_GT(lastBooleanNote().movedVertices, 0);
        EXPECT_EQ(check(r), "");
        EXPECT_NEAR(loopVolume(r), expected[type], 1e-6);
    }
}

// Two boxes sharing their four side faces to 1e-8, one shifted down by half: the engine
// cannot lay the shared rings (1005) and once answered the intersection with an empty body.
// Every vertex and edge midpoint of each lies on the other's boundary, so only points a little
// inside the faces contradict the empty answer. The answer is the common slab (2 x 1.6 x 0.7),
// or a refusal.
TEST(BooleanNearCoincidence, BoxesSharingTheirSidesDoNotIntersectInNothing) {
    Body a = referencePrimitive(kBox, 10);
    Body b = referencePrimitive(kBox, 10);
    const Transf3d grid = Transf3d::translation(Vector3d(0, 0, -0.5)) *
                          Transf3d::rotation(Line3d(Point3d::kNull, Vector3d::kZDir), 2 * kHalfPi);
    const Nudge nudge{{-0.192660633591901, 0.89910240513115713, 0.3930607400279707},
                      -2.4076321883493722e-09,
                      {-4.3467408692029724e-09, 2.6411593249165257e-09, 4.4326286148230026e-10}};
    b.transform(nudge.transf() * grid);
    try {
        const Body r = a * b;
        EXPECT_EQ(check(r), "");
        EXPECT_NEAR(loopVolume(r), 2 * 1.6 * 0.7, 1e-6);
    } catch (ErrorCode code) {
        EXPECT_GE(static_cast<int>(code), 1001);
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));
    }
}

// Grid placements nudged by 3e-8 to 3e-7 from the robustness tool's degenerate family, whose
// results once failed the validity check: some face came out running back along itself (an
// edge lying on the inside of another edge of its loop, a few tolerances off), a tiny
// quadrilateral face (sides about 1e-6) was cut into triangles across its reflex corner, a
// joined face was not planar within gEpsAbs about the plane fitted to its loop, or faces
// enclosing no volume were handed back. Every
// answer must now be a sound body, or a refusal with an internal code that leaves both operands
// empty; where all three answer, the volume identities hold up to what the moves can sweep.
struct PlacedCase {
    const char* name;
    int kindA;
    int kindB;
    int n;
    Transf3d grid;
    Nudge nudge;
};

Transf3d turns(const Vector3d& first, int q1, const Vector3d& second, int q2, const Vector3d& at) {
    return Transf3d::translation(at) *
           Transf3d::rotation(Line3d(Point3d::kNull, second), q2 * kHalfPi) *
           Transf3d::rotation(Line3d(Point3d::kNull, first), q1 * kHalfPi);
}

const PlacedCase kPlacedCases[] = {
    {"sphere, pipe n=12, tiny quadrilateral",
     kSphere,
     kPipe,
     12,
     turns(Vector3d::kZDir, 2, Vector3d::kZDir, 3, Vector3d(0, 0.5, 0.5)),
     {{0.22037772699267033, -0.97472493999210863, 0.03667354363739931},
      -7.8504670131842423e-09,
      {5.2943649225652636e-09, -2.0273538077215503e-09, 3.3793981916511983e-10}}},
    {"sphere, pipe n=12 nudged 3e-7, tiny quadrilateral",
     kSphere,
     kPipe,
     12,
     turns(Vector3d::kZDir, 1, Vector3d::kXDir, 3, Vector3d(0, 0.5, 0)),
     {{0.10931860149069109, -0.61018340664998461, -0.78468188052046861},
      2.8948198818753689e-07,
      {1.9117826907904227e-07, -1.1691635479361852e-07, 1.1775280179065503e-07}}},
    {"pipe, cone n=4, loop back along itself",
     kPipe,
     kCone,
     4,
     turns(Vector3d::kZDir, 3, Vector3d::kXDir, 1, Vector3d(-0.5, 0.75, -1)),
     {{0.4551776994891612, 0.65972185934814587, -0.59798020885810266},
      -7.2213882405364428e-09,
      {1.2723751845228961e-08, 1.9484566207871566e-08, -1.2269655353712281e-08}}},
    {"box, box, loop back along itself",
     kBox,
     kBox,
     4,
     turns(Vector3d::kZDir, 0, Vector3d::kYDir, 0, Vector3d(0, 0.25, 0)),
     {{-0.99483458579591477, -0.099861971795211543, 0.018213552466311136},
      2.8176274694489346e-08,
      {-1.7630998400060543e-08, 1.0682832519963743e-08, 4.2254110908524414e-09}}},
    {"box, cone n=16, loop back along itself",
     kBox,
     kCone,
     16,
     turns(Vector3d::kXDir, 2, Vector3d::kXDir, 0, Vector3d(-1, 0.25, 0.25)),
     {{0.72975402801857614, -0.37417144775228917, -0.57223665233679255},
      5.5238222628212917e-08,
      {-4.5466246494005454e-08, 7.5282211532901895e-08, -8.3227572452035691e-09}}},
    // The union's joined face kept the plane of a piece it was merged from; fitted to its loop,
    // a vertex lay 1.03e-8 off.
    {"pipe, pipe n=12, joined face off its plane",
     kPipe,
     kPipe,
     12,
     turns(Vector3d::kYDir, 1, Vector3d::kZDir, 2, Vector3d(1, 1, 0.25)),
     {{0.051708819250693504, 0.43968610130688851, -0.89666177030653405},
      -1.4977757808879965e-08,
      {1.6547455080201962e-08, -3.6188761034309998e-09, 1.9250151986780449e-08}}},
    // Touching operands whose intersection came out as four faces enclosing 1e-21.
    {"torus, cone n=4, intersection without volume",
     kTorus,
     kCone,
     4,
     turns(Vector3d::kZDir, 2, Vector3d::kXDir, 3, Vector3d(0.25, -0.75, 1)),
     {{0.47723804575976858, -0.87825476876734998, -0.030206105621307738},
      3.2305948905137867e-08,
      {1.1664037273509416e-07, 1.5479120181990324e-07, -8.8081604477487508e-08}}},
    {"torus, cone n=4, intersection without volume, again",
     kTorus,
     kCone,
     4,
     turns(Vector3d::kXDir, 3, Vector3d::kYDir, 0, Vector3d(-0.75, -0.25, -1)),
     {{-0.20118609903959672, -0.75353102813468109, -0.62587150693374771},
      -1.2507711285651332e-07,
      {2.6666345531978562e-08, -8.6137242604298031e-08, 2.6420864651142845e-07}}},
    // The intersection came with an edge between two vertices 1e-8 apart.
    {"box, torus n=8, edge shorter than the tolerance",
     kBox,
     kTorus,
     8,
     turns(Vector3d::kZDir, 1, Vector3d::kYDir, 0, Vector3d(0.25, 0, -0.5)),
     {{0.79796533316015805, -0.20258505103112873, -0.56763599619237759},
      -1.7155367438727798e-09,
      {-9.47982913117804e-09, 4.7407568165254884e-10, 1.2176500397636615e-09}}},
    // Faces whose triangles did not cover them once (the validity check's own test).
    {"sphere, pipe n=8, triangles overlap",
     kSphere,
     kPipe,
     8,
     turns(Vector3d::kYDir, 0, Vector3d::kXDir, 3, Vector3d(-1, -1, -1)),
     {{-0.31973160906526321, -0.30205697157358774, 0.89807198157404433},
      2.3401630671524483e-08,
      {6.6017514355352658e-09, -1.2183765115978318e-08, -1.3415497512431823e-08}}},
    {"torus, pipe n=4, triangles overlap",
     kTorus,
     kPipe,
     4,
     turns(Vector3d::kZDir, 2, Vector3d::kXDir, 0, Vector3d(0, -0.5, -1)),
     {{0.41508642208806046, 0.87008712498890117, 0.26580379441738711},
      2.4992447985573054e-08,
      {2.0115023493037152e-08, 1.372169837407798e-10, -1.4117787564007392e-08}}},
    {"pipe, pipe n=15, loop back along itself",
     kPipe,
     kPipe,
     15,
     turns(Vector3d::kZDir, 1, Vector3d::kYDir, 3, Vector3d(0.75, 1, 1)),
     {{0.04518316118367259, 0.25317478168436069, 0.96636484407522116},
      1.0810477301129296e-08,
      {5.8561139804003752e-08, 3.7292058320222003e-08, 1.9516687757608881e-08}}},
};

double surfaceArea(const Body& body) {
    double area = 0.0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        area += f->area();
    }
    return area;
}

TEST(BooleanNearCoincidence, FacesRunningBackAlongThemselvesAreNeverAnswered) {
    for (const PlacedCase& c : kPlacedCases) {
        auto operands = [&c](Body& a, Body& b) {
            a = referencePrimitive(c.kindA, c.n);
            b = referencePrimitive(c.kindB, c.n);
            b.transform(c.nudge.transf() * c.grid);
        };
        Body a, b;
        operands(a, b);
        const double va = loopVolume(a);
        const double vb = loopVolume(b);
        double slack = 1e-9 * (va + vb) + gEpsAbs * (surfaceArea(a) + surfaceArea(b));
        const double areaB = surfaceArea(b);
        double volume[3] = {0, 0, 0};
        int answered = 0;
        for (BoolOperType type : {eUnion, eDifference, eIntersection}) {
            SCOPED_TRACE(testing::Message() << c.name << " type " << type);
            operands(a, b);
            try {
                const Body r = a.boolOper(b, type);
                EXPECT_EQ(checkBodyOfAnyShape(r), "");
                EXPECT_TRUE(r.isValid());
                volume[type] = loopVolume(r);
                slack += 1.5 * lastBooleanNote().largestMove * areaB;
                ++answered;
            } catch (ErrorCode code) {
                EXPECT_GE(static_cast<int>(code), 1001);
                EXPECT_TRUE(isEmpty(a));
                EXPECT_TRUE(isEmpty(b));
            }
        }
        if (answered == 3) {
            SCOPED_TRACE(c.name);
            EXPECT_NEAR(volume[eUnion] + volume[eIntersection], va + vb, slack);
            EXPECT_NEAR(volume[eDifference], va - volume[eIntersection], slack);
        }
    }
}

// A pipe and a cone n=4 on a grid placement, then nudged by 1e-7 (moved in these two steps, as
// the robustness tool moves them: one composed move rounds differently, and the engine then
// answers differently). The intersection came as a needle of 7e-13 whose corners lie within
// the convex hull's tolerance of one plane: no hull, which the validity check asks for. The
// answer must be valid, or a refusal that leaves both operands empty.
TEST(BooleanNearCoincidence, NeedleWithoutAHullIsNotAnswered) {
    Body a = referencePrimitive(kPipe, 4);
    Body b = referencePrimitive(kCone, 4);
    b.transform(turns(Vector3d::kZDir, 3, Vector3d::kYDir, 2, Vector3d(-1, -1, 0)));
    const Nudge nudge{{-0.8138915525336945, 0.57452324108031982, -0.086623242682648843},
                      8.5946645811140685e-08,
                      {-2.3718714181521097e-08, 1.3503626327423614e-08, -7.9022625662760515e-08}};
    b.transform(nudge.transf());
    try {
        const Body r = a * b;
        EXPECT_EQ(checkBodyOfAnyShape(r), "");
        EXPECT_TRUE(r.isValid());
    } catch (ErrorCode code) {
        EXPECT_GE(static_cast<int>(code), 1001);
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));
    }
}

// The two boxes of the table above (2 x 1.6 x 1.2, the second shifted by 0.25 along y) have
// exact answers from their extents; a sound answer is a box-like solid (Euler characteristic 2)
// of that volume, up to what the moves of B sweep.
TEST(BooleanNearCoincidence, NudgedBoxesAnswerTheirExtents) {
    const double common = 2 * (1.6 - 0.25) * 1.2;
    const double whole = 2 * 1.6 * 1.2;
    const double expected[3] = {2 * whole - common, whole - common, common};
    const PlacedCase& c = kPlacedCases[3];
    for (BoolOperType type : {eUnion, eDifference, eIntersection}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        Body a = referencePrimitive(c.kindA, c.n);
        Body b = referencePrimitive(c.kindB, c.n);
        b.transform(c.nudge.transf() * c.grid);
        const Body b0 = b.copy();
        try {
            const Body r = a.boolOper(b, type);
            EXPECT_EQ(check(r), "");
            EXPECT_TRUE(r.isValid());
            // Exact for B as the run moved it (the retry may shift it): off by at most the
            // volume the moves sweep.
            const double slack = 1.5 * lastBooleanNote().largestMove * surfaceArea(b0) + 1e-9;
            EXPECT_NEAR(loopVolume(r), expected[type], slack);
        } catch (ErrorCode code) {
            EXPECT_GE(static_cast<int>(code), 1001);
        }
    }
}

// A convex polygon in the xy plane clipped to the rectangle |x| <= hx, |y| <= hy, and its area
// (Sutherland-Hodgman, then the shoelace formula).
double clippedArea(std::vector<Point3d> polygon, double hx, double hy) {
    auto clip = [&polygon](auto inside, auto cross) {
        std::vector<Point3d> out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point3d& p = polygon[i];
            const Point3d& q = polygon[(i + 1) % polygon.size()];
            if (inside(p)) {
                out.push_back(p);
            }
            if (inside(p) != inside(q)) {
                out.push_back(cross(p, q));
            }
        }
        polygon = out;
    };
    for (const int k : {0, 1}) {
        const double h = k == 0 ? hx : hy;
        for (const double side : {1.0, -1.0}) {
            clip([&](const Point3d& p) { return side * p[k] <= h; },
                 [&](const Point3d& p, const Point3d& q) {
                     return p + (q - p) * ((side * h - p[k]) / (q[k] - p[k]));
                 });
        }
    }
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point3d& p = polygon[i];
        const Point3d& q = polygon[(i + 1) % polygon.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return 0.5 * std::fabs(twice);
}

// A heptagonal pipe standing on the box's x = -1 face with one of its vertical edges, that edge
// nudged by 1e-8: no vertex of the pipe comes near the box, yet the edge runs a hair from the
// box's face and crosses two of its edges. The union once lost the box's wedge between the edge
// and the box's corner and handed back a face with a bridge leading to no hole, which passed
// every structural check. Expected volumes from the cross-sections: the pipe's outer and inner
// heptagons clipped to the box's 2 x 1.6 rectangle, times the box's height 1.2.
TEST(BooleanNearCoincidence, PipeEdgeAlongABoxFaceKeepsTheWedgeBeside) {
    auto operands = [](Body& a, Body& b) {
        a = referencePrimitive(kBox, 7);
        b = referencePrimitive(kPipe, 7);
        const Nudge nudge{
            {0.37916547971901704, -0.7447433426159914, -0.54917291686554237},
            -8.3007694772515673e-09,
            {-5.4354138203544862e-09, -2.7694222149168617e-10, -4.1986742271608754e-09}};
        b.transform(nudge.transf() * Transf3d::translation(Vector3d(0, 0.75, 0)));
    };
    // The pipe's top corners, outer ring and inner ring, in turn about the axis, moved by 0.75.
    std::vector<std::pair<double, Point3d>> outer, inner;
    const Body pipe = referencePrimitive(kPipe, 7);
    for (const Vertex* v = pipe.vertexList(); v != nullptr; v = v->next()) {
        const Point3d& p = v->point();
        if (p.z > 0.0) {
            const double r = std::hypot(p.x, p.y);
            (r > 0.8 ? outer : inner).push_back({std::atan2(p.y, p.x), p + Vector3d(0, 0.75, 0)});
        }
    }
    ASSERT_EQ(outer.size(), 7u);
    ASSERT_EQ(inner.size(), 7u);
    auto area = [](std::vector<std::pair<double, Point3d>> ring, double hx, double hy) {
        std::sort(ring.begin(), ring.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<Point3d> polygon;
        for (const auto& corner : ring) {
            polygon.push_back(corner.second);
        }
        return clippedArea(polygon, hx, hy);
    };
    const double va = 2 * 1.6 * 1.2;
    const double vb = 2.0 * (area(outer, 1e9, 1e9) - area(inner, 1e9, 1e9));
    const double common = 1.2 * (area(outer, 1.0, 0.8) - area(inner, 1.0, 0.8));
    const double expected[3] = {va + vb - common, va - common, common};
    for (BoolOperType type : {eUnion, eDifference, eIntersection}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        Body a, b;
        operands(a, b);
        const double areaB = surfaceArea(b);
        try {
            const Body r = a.boolOper(b, type);
            EXPECT_EQ(checkBodyOfAnyShape(r), "");
            const double slack = 1.5 * lastBooleanNote().largestMove * areaB + 1e-7 * areaB;
            EXPECT_NEAR(loopVolume(r), expected[type], slack);
        } catch (ErrorCode code) {
            EXPECT_GE(static_cast<int>(code), 1001);
            EXPECT_TRUE(isEmpty(a));
            EXPECT_TRUE(isEmpty(b));
        }
    }
}

// Snapping moves only the second operand's vertices that run along the first's edges and
// faces; a corner that comes near a face without lying along it stays, so the result keeps
// the corner's small faces (rather than touching itself at a point). Far apart operands are
// not moved at all.
TEST(BooleanNearCoincidence, SnappingLeavesCornersAndDistantBodiesAlone) {
    Body a = box(0, 0, 0, 1, 1, 1);
    Body b = Body::tetrahedron(Point3d(0.2, 0.2, 0.3), Point3d(0.8, 0.25, 0.3),
                               Point3d(0.4, 0.8, 0.3), Point3d(0.47, 0.43, 1 + 1e-6));
    Body r = a - b;
    EXPECT_EQ(lastBooleanNote().movedVertices, 0);
    EXPECT_EQ(check(r), "");
    Body c = box(0, 0, 0, 1, 1, 1);
    Body d = box(2, 0, 0, 3, 1, 1);
    Body u = c + d;
    EXPECT_EQ(lastBooleanNote().movedVertices, 0);
    EXPECT_EQ(lastBooleanNote().attempts, 1);
    EXPECT_NEAR(loopVolume(u), 2.0, 1e-12);
}

// A box whose top lies 1e-7 above another's is snapped onto it: the union has no sliver step,
// and its volume is that of the boxes as snapped (the note bounds the difference).
TEST(BooleanNearCoincidence, NearlyCoplanarTopsAreMadeCoplanar) {
    Body a = box(0, 0, 0, 2, 2, 1);
    Body b = box(1, 1, 0.5, 3, 3, 1 + 1e-7);
    Body u = a + b;
    EXPECT_EQ(check(u), "");
    EXPECT_TRUE(u.isValid());
    EXPECT_GT(lastBooleanNote().movedVertices, 0);
    EXPECT_NEAR(lastBooleanNote().largestMove, 1e-7, 1e-12);
    EXPECT_NEAR(loopVolume(u), 4.0 + 4.0 * 0.5 - 1.0 * 0.5, 1e-12);
}

// Bad input is refused with its own code before anything is snapped or copied, and both
// operands are consumed.
TEST(BooleanNearCoincidence, BadInputIsRefusedAtOnce) {
    Body a = box(0, 0, 0, 1, 1, 1);
    Body b = box(0, 0, 0, 1, 1, 1 + 1e-9);
    b.vertexList()->setPoint(Point3d(std::nan(""), 0, 0));
    EXPECT_THROW(a - b, ErrorCode);
    EXPECT_TRUE(isEmpty(a));
    EXPECT_TRUE(isEmpty(b));
}

}  // namespace
}  // namespace booltest
}  // namespace Facetron
