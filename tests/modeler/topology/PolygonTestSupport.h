#ifndef FACETRON_TESTS_POLYGONTESTSUPPORT_H
#define FACETRON_TESTS_POLYGONTESTSUPPORT_H

#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/ThrownBy.h"

namespace Facetron {
namespace polygon_test {

// The start points of a face's loop from its head along next.
inline std::vector<Point3d> loopPoints(const Face* f) {
    std::vector<Point3d> pts;
    const Edge* e = f->edgeLoop();
    if (e == nullptr) {
        return pts;
    }
    do {
        pts.push_back(e->vertex()->point());
        e = e->next();
    } while (e != f->edgeLoop() && pts.size() < 10000);
    return pts;
}

inline std::vector<Face*> faces(const Body& b) {
    std::vector<Face*> all;
    for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
        all.push_back(f);
    }
    return all;
}

inline Vector3d vec(const Point3d& p) {
    return Vector3d(p.x, p.y, p.z);
}

inline double det(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    return (a * b) % c;
}

// Enclosed volume by the divergence theorem over a fan of each loop, independent of the
// face planes: positive when the faces point out of the material.
inline double divergenceVolume(const Body& b) {
    double v = 0.0;
    for (const Face* f : faces(b)) {
        const std::vector<Point3d> p = loopPoints(f);
        for (std::size_t i = 1; i + 1 < p.size(); ++i) {
            v += det(vec(p[0]), vec(p[i]), vec(p[i + 1])) / 6.0;
        }
    }
    return v;
}

// Enclosed volume from the face planes: sum of area * (normal . centroid) / 3.
inline double planeVolume(const Body& b) {
    double v = 0.0;
    for (const Face* f : faces(b)) {
        const std::vector<Point3d> p = loopPoints(f);
        Vector3d c = Vector3d::kNull;
        for (const Point3d& q : p) {
            c += vec(q);
        }
        c = c / static_cast<double>(p.size());
        v += f->area() * (f->plane().normal % c) / 3.0;
    }
    return v;
}

// Whether the loop visits the given points in this cyclic order, from any start.
inline bool sameCycle(const std::vector<Point3d>& loop, const std::vector<Point3d>& expected,
                      double tol = 1e-12) {
    if (loop.size() != expected.size()) {
        return false;
    }
    const std::size_t n = loop.size();
    for (std::size_t shift = 0; shift < n; ++shift) {
        bool all = true;
        for (std::size_t i = 0; i < n && all; ++i) {
            all = loop[(i + shift) % n].distSqrd(expected[i]) <= tol * tol;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

}  // namespace polygon_test
}  // namespace Facetron

#endif
