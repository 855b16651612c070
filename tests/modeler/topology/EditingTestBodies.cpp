/*
 * Builds the small bodies and read-backs that the editing tests share. cube wraps the box
 * constructor. frustum lays out two rings of points, hands index loops to polyhedron, and then
 * gives every side facet one common curved surface. volume, edgeBetween and loopPoints read a body
 * back by walking each face's edge loop from its head for edgeCount steps.
 */
#include "tests/modeler/topology/EditingTestBodies.h"

#include <cmath>
#include <map>
#include <utility>

#include "modeler/construction/ConeSurface.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {
namespace editing {

Body cube(const Point3d& c, double s) {
    return Body::box(c, Vector3d(s, s, s));
}

// Points 0 to n-1 form the bottom ring at z = 0 and points n to 2n-1 form the top ring at z = h.
// For example, with n = 4 side facet 1 is loop {1, 2, 6, 5}.
Body frustum(int n, double r0, double r1, double h, std::vector<Face*>* faces) {
    std::vector<Point3d> points;
    for (int ring = 0; ring < 2; ++ring) {
        const double r = ring == 0 ? r0 : r1;
        for (int i = 0; i < n; ++i) {
            const double a = kTwoPi * i / n;
            points.emplace_back(r * std::cos(a), r * std::sin(a), ring == 0 ? 0.0 : h);
        }
    }
    std::vector<std::vector<int>> loops(2);
    for (int i = 0; i < n; ++i) {
        // The bottom loop runs from n-1 down to 0, clockwise seen from above, so its face points
        // down and out of the body. The top loop runs forwards and points up.
        loops[0].push_back(n - 1 - i);
        loops[1].push_back(n + i);
    }
    for (int i = 0; i < n; ++i) {
        // The modulo closes the ring, so the last facet joins point n-1 back to point 0.
        const int j = (i + 1) % n;
        loops.push_back({i, j, n + j, n + i});
    }
    std::vector<Face*> made;
    Body body = polyhedron(points, loops, &made);
    const Line3d axis(Point3d(0, 0, 0), Vector3d(0, 0, h));
    Surface* s = r0 == r1 ? static_cast<Surface*>(new CylinderSurface(axis, r0, n, &body))
                          : static_cast<Surface*>(new ConeSurface(axis, r0, r1, n, &body));
    // made holds the faces in loop order, so indices 2 to n+1 are exactly the side facets, and the
    // single surface object s is set on all of them.
    for (int i = 2; i < n + 2; ++i) {
        made[i]->setSurface(s);
    }
    body.setAEFAndBEFFlags();
    if (faces != nullptr) {
        *faces = made;
    }
    return body;
}

double volume(const Body& body) {
    double sum = 0.0;
    // Each face is fanned from its first point into triangles (p0, pi, pi+1), and the scalar a %
    // (b * c) of each triangle is summed. A loop of k points adds k - 2 terms, and a face with
    // fewer than three points adds none.
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const std::vector<Point3d> p = loopPoints(f);
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            const Vector3d a(p[0].x, p[0].y, p[0].z), b(p[i].x, p[i].y, p[i].z),
                c(p[i + 1].x, p[i + 1].y, p[i + 1].z);
            sum += a % (b * c);
        }
    }
    return sum / 6.0;
}

// The edge's own start vertex is compared with a, and the next edge's start, which is this edge's
// end, is compared with b. Both use squared distance 1e-18, which is distance 1e-9. Direction
// matters, so an edge running from b to a does not match.
Edge* edgeBetween(const Body& body, const Point3d& a, const Point3d& b) {
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        Edge* e = f->edgeLoop();
        // The loop is walked edgeCount times from its head rather than until it comes back around.
        for (int i = 0, n = f->edgeCount(); i < n; ++i, e = e->next()) {
            if (e->vertex()->point().distSqrd(a) < 1e-18 &&
                e->next()->vertex()->point().distSqrd(b) < 1e-18) {
                return e;
            }
        }
    }
    return nullptr;
}

std::vector<Point3d> loopPoints(const Face* f) {
    std::vector<Point3d> out;
    const Edge* e = f->edgeLoop();
    for (int i = 0, n = f->edgeCount(); i < n; ++i, e = e->next()) {
        out.push_back(e->vertex()->point());
    }
    return out;
}

}  // namespace editing
}  // namespace Facetron
