// Bodies at work: a box and a tetrahedron built, moved, mirrored and copied.
#include <facetron/Facetron.h>

#include <cstdio>

#include "tests/support/BodyChecker.h"
#include "tools/demo/DemoSections.h"

using namespace Facetron;

namespace {

// Two disjoint shells have Euler characteristic 4, one shell 2.
void report(const char* label, const Body& body, int euler = 2) {
    double area = 0.0;
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        area += f->area();
    }
    // checkBody gives an empty string for a sound body and otherwise a description of its
    // problems, judged against the Euler characteristic passed in.
    const std::string problems = checkBody(body, euler);
    const Interval3d& box = body.interval();
    std::printf("  %-26s V %2d  F %2d  E %2d  area %8.4f  box (%g %g %g)-(%g %g %g)  %s\n", label,
                body.vertexCount(), body.faceCount(), body.edgeCount(), area, box.lower.x,
                box.lower.y, box.lower.z, box.upper.x, box.upper.y, box.upper.z,
                problems.empty() ? "well formed" : problems.c_str());
}

}  // namespace

void showBodies() {
    std::printf("\nBodies (counts of vertices, faces and half-edges; sum of face areas):\n");
    Body box = Body::box(Point3d(0, 0, 0), Vector3d(2, 1, 0.5));
    report("box 2 x 1 x 0.5", box);
    Body tetra =
        Body::tetrahedron(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1));
    report("unit tetrahedron", tetra);

    Body moved = box.copy();
    // The calls chain: the copy is first shifted 5 along x and then turned a quarter turn about
    // the z axis.
    moved.translate(Vector3d(5, 0, 0)).rotate(Line3d::kZAxis, kHalfPi);
    report("copy moved and turned", moved);
    // Reporting box again after moving its copy lets the output show whether the original moved
    // too.
    report("original after the copy", box);

    Body mirrored = tetra.copy();
    // The mirror plane is x = 0, so the tetrahedron's vertex (1, 0, 0) goes to (-1, 0, 0).
    mirrored.mirror(Plane(Point3d(0, 0, 0), Vector3d(1, 0, 0)));
    report("tetrahedron mirrored x=0", mirrored);
    std::printf("  %-26s %s\n", "mirrored is negated?", mirrored.isNegated() ? "yes" : "no");

    // The combined body has two disjoint shells, so its check expects 4. The next line shows
    // whether combine left its sources empty.
    Body both = box.combine(tetra);
    report("box + tetrahedron combined", both, 4);
    std::printf("  %-26s box %s, tetrahedron %s\n", "sources after combining",
                box.isNull() ? "empty" : "kept", tetra.isNull() ? "empty" : "kept");

    try {
        // The box has zero height. If no ErrorCode is thrown, nothing is printed for this case.
        Body::box(Point3d(0, 0, 0), Vector3d(1, 0, 1));
    } catch (ErrorCode code) {
        std::printf("  %-26s %s\n", "flat box refused:", errorString(code));
    }
}
