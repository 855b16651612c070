// Primitive solids and their mass properties, next to the exact shapes they approximate, and
// their triangles written as a mesh file.
#include <facetron/Facetron.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "tests/support/BodyChecker.h"
#include "tools/demo/DemoSections.h"
#include "tools/demo/StlWriter.h"

using namespace Facetron;

namespace {

// Each row pairs a builder, called only when the row is reached, with the volume and area of the
// exact shape the facetted body approximates.
struct Solid {
    const char* name;
    std::function<Body()> build;
    double exactVolume;
    double exactArea;
    int euler;  // 2 for a sphere-like body, 0 for one with a hole through it
};

// The volume of a cone frustum with end radii r1 and r2 and height h. With r2 = 0 it gives a cone,
// for example frustum(1, 0, 2) = 2 pi / 3.
double frustum(double r1, double r2, double h) {
    return kPi * h / 3 * (r1 * r1 + r1 * r2 + r2 * r2);
}

// The side area of a frustum: pi times the sum of the radii times the slant height. With r2 = 0 it
// is the cone side pi r sqrt(r^2 + h^2).
double frustumSide(double r1, double r2, double h) {
    return kPi * (r1 + r2) * std::sqrt((r1 - r2) * (r1 - r2) + h * h);
}

std::vector<Solid> solids() {
    const Line3d up(Point3d(0, 0, 0), Vector3d(0, 0, 2));
    // These values feed only the exact values, and up is the axis of the round solids, 2 long from
    // the origin.
    const double r = 1.0, h = 2.0, pi = kPi;
    return {
        {"box 1 x 2 x 3", [] { return Body::box(Point3d(0, 0, 0), Vector3d(1, 2, 3)); }, 6, 22, 2},
        {"tetrahedron",
         [] {
             // Three right-triangle faces of area 0.5 each, plus an equilateral face with side
             // sqrt 2 and area sqrt 3 / 2.
             return Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0),
                                      Point3d(0, 0, 1));
         },
         1.0 / 6, 1.5 + std::sqrt(3.0) / 2, 2},
        {"sphere r1, 32", [] { return Body::sphere(Point3d(0, 0, 0), 1, 32); },
         4.0 / 3 * pi * r * r * r, 4 * pi * r * r, 2},
        {"cylinder r1 h2, 32", [up] { return Body::cylinder(up, 1, 32); }, pi * r * r * h,
         2 * pi * r * h + 2 * pi * r * r, 2},
        {"cone r1 h2, 32", [up] { return Body::cone(up, 1, 0, 32); }, pi * r * r * h / 3,
         pi * r * std::sqrt(r * r + h * h) + pi * r * r, 2},
        {"pipe 1/0.5 h2, 32", [up] { return Body::pipe(up, 1, 0.5, 32); }, pi * (1 - 0.25) * h,
         2 * pi * h * 1.5 + 2 * pi * 0.75, 0},
        {"conic pipe, 32", [up] { return Body::pipeConic(up, 1, 0.5, 0.75, 0.25, 32); },
         frustum(1, 0.75, h) - frustum(0.5, 0.25, h),
         frustumSide(1, 0.75, h) + frustumSide(0.5, 0.25, h) + pi * (1 - 0.25) +
             pi * (0.75 * 0.75 - 0.25 * 0.25),
         0},
        {"elbow R2 r0.5, 16 x 16",
         [] {
             // The exact values are those of a tube of radius 0.5 bent through a quarter turn of
             // radius 2, so its centre arc is pi long, closed by two end discs.
             return Body::reducingElbow(Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 2, 0), 0.5,
                                        0.5, 16, 16);
         },
         pi * 0.25 * 2 * pi / 2, 2 * pi * 0.5 * 2 * pi / 2 + 2 * pi * 0.25, 2},
        {"hull of 27 grid points",
         [] {
             std::vector<Point3d> grid;
             for (int i = 0; i < 27; ++i) {
                 // The indices 0..26 give every combination of 0, 0.5 and 1: i = 26 gives (1, 1,
                 // 1). The hull is therefore the unit cube, with volume 1 and area 6.
                 grid.emplace_back(0.5 * (i % 3), 0.5 * (i / 3 % 3), 0.5 * (i / 9));
             }
             // The builder's grid is built fresh on each call and the hull is computed from its
             // points.
             return Body::convexHull(grid.data(), static_cast<int>(grid.size()));
         },
         1, 6, 2},
        {"torus 2/0.5, 32 x 16", [] { return Body::torus(Line3d::kZAxis, 2, 0.5, 32, 16); },
         2 * pi * pi * 2 * 0.25, 4 * pi * pi * 2 * 0.5, 0},
    };
}

}  // namespace

void showSolids(const char* meshPath) {
    std::printf("\nPrimitive solids against the exact shapes they approximate:\n");
    std::printf("  %-22s %4s %4s %5s %11s %11s %11s %11s  %s\n", "solid", "V", "F", "E", "volume",
                "exact", "area", "exact", "structure");
    // Each solid's triangles go into one mesh file; ok() below reports whether the writing
    // succeeded.
    StlWriter mesh(meshPath, "facetron_demo");
    double x = 0.0;
    for (const Solid& s : solids()) {
        const Body body = s.build();
        double area, volume;
        Point3d centroid, moments, products;
        // The area, volume, centroid, moments and products are all returned through the reference
        // arguments.
        body.massProperties(area, volume, centroid, moments, products);
        const std::string problems = checkBody(body, s.euler);
        std::printf("  %-22s %4d %4d %5d %11.6f %11.6f %11.6f %11.6f  %s\n", s.name,
                    body.vertexCount(), body.faceCount(), body.edgeCount(), volume, s.exactVolume,
                    area, s.exactArea, problems.empty() ? "well formed" : problems.c_str());
        mesh.add(body, Vector3d(x, 0, 0));
        // Each solid is placed 6 further along x in the mesh, so the solids stand side by side.
        x += 6.0;
    }

    // Volume 2 x 4 x 6 = 48, area 2 (8 + 12 + 24) = 88, centroid at the middle (11, 22, 33).
    Body box = Body::box(Point3d(10, 20, 30), Vector3d(2, 4, 6));
    double area, volume;
    Point3d centroid, moments, products;
    box.massProperties(area, volume, centroid, moments, products);
    std::printf("\nMass properties of the box (10,20,30)-(12,24,36):\n");
    std::printf("  area %g, volume %g, centroid (%g, %g, %g)\n", area, volume, centroid.x,
                centroid.y, centroid.z);
    std::printf("  moments (%g, %g, %g), products (%g, %g, %g)\n", moments.x, moments.y, moments.z,
                products.x, products.y, products.z);
    box.negate();
    // The volume is printed after negate to show what sign a negated body reports.
    std::printf("  negated: volume %g\n", box.volume());

    // If the mesh file could not be written, the count of triangles is not reported.
    if (mesh.ok()) {
        std::printf("\nWrote %d triangles of the solids above to %s (ASCII STL).\n",
                    mesh.triangles(), meshPath);
    } else {
        std::printf("\nCould not write %s.\n", meshPath);
    }
}
