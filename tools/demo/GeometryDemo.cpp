// The geometry types at work: views, frames, planes and thrown codes.
#include <facetron/Facetron.h>

#include <cstdio>

#include "tools/demo/DemoSections.h"

using namespace Facetron;

namespace {

void printPoint(const char* label, const Point3d& p) {
    std::printf("  %-22s (%9.4f, %9.4f, %9.4f)\n", label, p.x, p.y, p.z);
}

void printVector(const char* label, const Vector3d& v) {
    std::printf("  %-22s (%9.4f, %9.4f, %9.4f)\n", label, v.x, v.y, v.z);
}

void showViews() {
    struct View {
        const char* name;
        // A reference, so each entry refers to the library's own view transform rather than
        // holding a copy.
        const Transf3d& transform;
    };
    const View views[] = {
        {"top", Transf3d::kTopView},
        {"bottom", Transf3d::kBottomView},
        {"front", Transf3d::kFrontView},
        {"back", Transf3d::kBackView},
        {"left", Transf3d::kLeftView},
        {"right", Transf3d::kRightView},
        {"isometric", Transf3d::kIsometricView},
        {"dimetric", Transf3d::kDimetricView},
    };
    const Point3d corner(1, 2, 3);
    std::printf(
        "The point (1, 2, 3) in the standard views (x right, y up, z toward the viewer):\n");
    for (const View& v : views) {
        // Every view is applied with the same product to the point (1, 2, 3), so the rows can be
        // compared directly.
        printPoint(v.name, v.transform * corner);
    }
    // A perspective looking from (10, 10, 10) at the origin with z up. It is applied with project
    // rather than the product used for the standard views.
    const Transf3d perspective(Transf3d::kPerspective, Point3d(10, 10, 10), Point3d::kNull,
                               Vector3d::kZDir);
    printPoint("perspective from 10,10,10", perspective.project(corner));
}

void showFrames() {
    std::printf("\nA frame at (5, 0, 0) with x along (1, 1, 0), aligned onto the world axes:\n");
    // The frame's origin (5, 0, 0) and its directions (1, 1, 0) and (-1, 1, 0) are mapped onto the
    // world origin and the x and y directions. So the printed origin should be (0, 0, 0) and the
    // normalized x axis (1, 0, 0).
    const Transf3d align = Transf3d::align(Point3d(5, 0, 0), Vector3d(1, 1, 0), Vector3d(-1, 1, 0),
                                           Point3d::kNull, Vector3d::kXDir, Vector3d::kYDir);
    printPoint("frame origin ->", align * Point3d(5, 0, 0));
    printVector("frame x axis ->", align * Vector3d(1, 1, 0).normalize());
    std::printf("  rigid: %s, mirror: %s\n", align.isOrthogonal() ? "yes" : "no",
                align.isMirror() ? "yes" : "no");

    // Reflecting in z = 1 sends (0, 0, 0) to (0, 0, 2) and the z direction to (0, 0, -1). Applying
    // it twice must return (3, 4, 5) unchanged.
    const Transf3d mirror = Transf3d::mirroring(Plane(Point3d(0, 0, 1), Vector3d::kZDir));
    std::printf("Mirrored in the plane z = 1:\n");
    printPoint("(0, 0, 0) ->", mirror * Point3d::kNull);
    printVector("z axis ->", mirror * Vector3d::kZDir);
    std::printf("  mirror: %s, twice is identity: %s\n", mirror.isMirror() ? "yes" : "no",
                (mirror * mirror * Point3d(3, 4, 5)).isEqual(Point3d(3, 4, 5)) ? "yes" : "no");
}

void showPlanes() {
    // The six corners of an L in z = 0, made of a 4 x 1 bar plus a 1 x 2 upright, area 6.
    const Point3d lShape[] = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    // A 30 degree turn about x sends (x, y, 0) to (x, y cos 30, y sin 30). Every tilted corner
    // therefore lies in one plane through the origin, whose normal is the turned z axis up to
    // sign.
    const Transf3d tilt = Transf3d::rotation(Line3d::kXAxis, kPi / 6);
    Point3d tilted[6];
    Interval3d box;
    for (int i = 0; i < 6; ++i) {
        tilted[i] = tilt * lShape[i];
        // The interval grows to enclose each tilted corner, giving the bounding box printed below.
        box += tilted[i];
    }
    const Plane plane(tilted, 6);
    std::printf("\nAn L-shaped polygon tilted by 30 degrees about the x axis:\n");
    printVector("best-fit normal", plane.normal);
    // The origin is itself a corner of the L, so this distance should be 0.
    std::printf("  %-22s %9.4f\n", "distance of origin", plane.dist(Point3d::kNull));
    printPoint("box lower", box.lower);
    printPoint("box upper", box.upper);
    // In the tilted plane z = y tan 30, so the vertical line at x = 2, y = 2 meets it at about (2,
    // 2, 1.1547).
    printPoint("vertical ray x=2 y=2 hits", plane * Line3d(Point3d(2, 2, -5), Vector3d::kZDir));
}

void showErrors() {
    std::printf("\nErrors are thrown as codes:\n");
    try {
        // The eye and the target are the same point, so there is no viewing direction and the
        // constructor is expected to throw.
        Transf3d view(Transf3d::kParallel, Point3d(1, 1, 1), Point3d(1, 1, 1), Vector3d::kZDir);
        (void)view;
    } catch (ErrorCode code) {
        std::printf("  viewing from the target: %s (%d)\n", errorString(code), code);
    }
    try {
        // Three points on the x axis span no plane, so no frame can be aligned from them.
        Transf3d::align(Point3d::kNull, Point3d(1, 0, 0), Point3d(2, 0, 0), Point3d::kNull,
                        Point3d(0, 1, 0), Point3d(0, 0, 1));
    } catch (ErrorCode code) {
        std::printf("  aligning collinear points: %s (%d)\n", errorString(code), code);
    }
    try {
        // A zero absolute tolerance is expected to be refused with a thrown code.
        setEpsAbs(0);
    } catch (ErrorCode code) {
        std::printf("  zero tolerance: %s (%d)\n", errorString(code), code);
    }
}

}  // namespace

void showGeometry() {
    // The sections run in this order, each printing under its own heading.
    showViews();
    showFrames();
    showPlanes();
    showErrors();
}
