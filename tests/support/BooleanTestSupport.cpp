/*
 * Helpers for Boolean tests. They build an axis box from two corners and compute a volume directly
 * from the face loops' vertices. They also wrap the structural checker so that empty bodies pass,
 * test whether a body holds nothing, and print a body with its addresses masked so that two
 * printouts can be compared as strings.
 */
#include "tests/support/BooleanTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace booltest {

Body box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return Body::box(Point3d(x0, y0, z0), Vector3d(x1 - x0, y1 - y0, z1 - z0));
}

double loopVolume(const Body& body) {
    double v = 0.0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Edge* const head = f->edgeLoop();
        const int n = checkedLoopLength(head);
        // Loops of fewer than three edges enclose no area, so they add nothing.
        if (n < 3) {
            continue;
        }
        const Point3d& p0 = head->vertex()->point();
        const Edge* e = head->next();
        // A fan from the head: triangles (p0, vi, vi+1) for i = 1 to n - 2, so a quad gives two
        // triangles.
        for (int i = 1; i + 1 < n; ++i, e = e->next()) {
            const Vector3d a = e->vertex()->point().toVector3d();
            const Vector3d b = e->next()->vertex()->point().toVector3d();
            // % is the dot product and * the cross product, so this adds six times the signed
            // volume of the tetrahedron formed by the origin and the triangle.
            v += p0.toVector3d() % (a * b);
        }
    }
    // Undoes the factor of six. A unit cube with outward loops gives 1.
    return v / 6.0;
}

std::string check(const Body& body, int euler) {
    if (body.isNull()) {
        return body.vertexList() == nullptr ? "" : "vertices without faces";
    }
    return checkBody(body, euler);
}

bool isEmpty(const Body& body) {
    return body.faceList() == nullptr && body.vertexList() == nullptr &&
           body.surfaceList() == nullptr && body.curveList() == nullptr;
}

std::string printed(const Body& body) {
    char* data = nullptr;
    size_t size = 0;
    // The POSIX memory stream collects the printout in a malloc'd buffer. fclose fixes data and
    // size, so it must come before the copy, and the buffer is freed after it.
    FILE* f = open_memstream(&data, &size);
    body.print(f);
    std::fclose(f);
    std::string s(data, size);
    std::free(data);
    // Each run of 16 lowercase hex digits becomes "@". The regex is static, so it is compiled only
    // once.
    static const std::regex address("[0-9a-f]{16}");
    return std::regex_replace(s, address, "@");
}

}  // namespace booltest
}  // namespace Facetron
