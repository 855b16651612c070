/*
 * Measures how well a face's triangles cover its loop: a callback adds up the unsigned areas of
 * the triangles Face::triangulate hands on as eTriangles, and the total is compared with the
 * loop's area within a relative tolerance.
 */
#include "modeler/tessellation/TriangleCover.h"

#include <cmath>

#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/tessellation/OutputTriangleCallback.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

constexpr double kTriangleAreaRelative = 1e-4;

class TriangleAreaSum : public OutputTriangleCallback {
public:
    void outputTriangle(Edge* const* edges, int count) override {
        const Point3d& a = edges[0]->vertex()->point();
        // Corners after the first are fanned from it, so count corners give count - 2 triangles;
        // with 3 corners the loop runs once.
        for (int i = 1; i + 1 < count; ++i) {
            const Point3d& b = edges[i]->vertex()->point();
            const Point3d& c = edges[i + 1]->vertex()->point();
            sum += 0.5 * ((b - a) * (c - a)).length();
        }
    }
    void outputTriStrip(Edge* const*, int, bool) override {}

    double sum = 0.0;
};

}  // namespace

double triangulatedArea(const Face* f) {
    TriangleAreaSum triangles;
    f->triangulate(&triangles, eTriangles);
    return triangles.sum;
}

bool trianglesCoverLoop(const Face* f, double loopArea) {
    // The tolerance scales with loopArea: with 2.0 the sums may differ by up to 2e-4; a zero
    // loopArea needs an exact match, and a negative one never passes.
    return std::fabs(triangulatedArea(f) - loopArea) <= kTriangleAreaRelative * loopArea;
}

}  // namespace Facetron
