#ifndef FACETRON_TESTS_CONSTRUCTION_PRIMITIVETESTSUPPORT_H
#define FACETRON_TESTS_CONSTRUCTION_PRIMITIVETESTSUPPORT_H

#include <cmath>
#include <functional>
#include <vector>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace FacetronTest {

inline std::vector<Facetron::Face*> facesOf(const Facetron::Body& body) {
    std::vector<Facetron::Face*> out;
    for (Facetron::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        out.push_back(f);
    }
    return out;
}

// The edges of a loop from its head along next (at most 100000, so that a broken loop ends).
inline std::vector<Facetron::Edge*> loopOf(const Facetron::Face* f) {
    std::vector<Facetron::Edge*> out;
    Facetron::Edge* e = f->edgeLoop();
    if (e == nullptr) {
        return out;
    }
    do {
        out.push_back(e);
        e = e->next();
    } while (e != f->edgeLoop() && e != nullptr && out.size() < 100000);
    return out;
}

inline std::vector<Facetron::Point3d> loopPointsOf(const Facetron::Face* f) {
    std::vector<Facetron::Point3d> out;
    for (const Facetron::Edge* e : loopOf(f)) {
        out.push_back(e->vertex()->point());
    }
    return out;
}

// Twice the vector area of a loop: its direction is the loop's normal, its length twice the
// enclosed area, whatever the shape (bridged holes included).
inline Facetron::Vector3d doubleVectorArea(const Facetron::Face* f) {
    const std::vector<Facetron::Point3d> p = loopPointsOf(f);
    Facetron::Vector3d sum = Facetron::Vector3d::kNull;
    for (std::size_t i = 0; i < p.size(); ++i) {
        sum += p[i].toVector3d() * p[(i + 1) % p.size()].toVector3d();
    }
    return sum;
}

// The volume enclosed by the loops, by the divergence theorem over a fan of each loop; exact
// for planar faces of any shape and independent of the face planes the modeler caches.
inline double fanVolume(const Facetron::Body& body) {
    if (body.vertexList() == nullptr) {
        return 0.0;
    }
    // Measured from a vertex, so that far from the origin small bodies keep their digits.
    const Facetron::Point3d o = body.vertexList()->point();
    double v = 0.0;
    for (const Facetron::Face* f : facesOf(body)) {
        const std::vector<Facetron::Point3d> p = loopPointsOf(f);
        for (std::size_t i = 1; i + 1 < p.size(); ++i) {
            v += (p[0] - o) % ((p[i] - o) * (p[i + 1] - o));
        }
    }
    return v / 6.0;
}

inline double totalArea(const Facetron::Body& body) {
    double a = 0.0;
    for (const Facetron::Face* f : facesOf(body)) {
        a += doubleVectorArea(f).length() * 0.5;
    }
    return a;
}

inline int countEdges(const Facetron::Body& body,
                      const std::function<bool(const Facetron::Edge*)>& pred) {
    int n = 0;
    for (const Facetron::Face* f : facesOf(body)) {
        for (const Facetron::Edge* e : loopOf(f)) {
            n += pred(e) ? 1 : 0;
        }
    }
    return n;
}

inline int countFaces(const Facetron::Body& body,
                      const std::function<bool(const Facetron::Face*)>& pred) {
    int n = 0;
    for (const Facetron::Face* f : facesOf(body)) {
        n += pred(f) ? 1 : 0;
    }
    return n;
}

// Largest distance of a loop vertex from the plane through the loop's first point with the
// loop's normal: 0 for a planar face.
inline double nonPlanarity(const Facetron::Face* f) {
    const Facetron::Vector3d n = doubleVectorArea(f).normalize();
    const std::vector<Facetron::Point3d> p = loopPointsOf(f);
    double worst = 0.0;
    for (const Facetron::Point3d& q : p) {
        worst = std::max(worst, std::fabs(n % (q - p[0])));
    }
    return worst;
}

// Every face is planar within tol and convex: no loop vertex lies more than tol to the right
// of an edge, seen from where the face's normal points.
inline bool allFacesPlanarAndConvex(const Facetron::Body& body, double tol) {
    for (const Facetron::Face* f : facesOf(body)) {
        if (nonPlanarity(f) > tol) {
            return false;
        }
        const Facetron::Vector3d n = doubleVectorArea(f).normalize();
        const std::vector<Facetron::Point3d> p = loopPointsOf(f);
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Facetron::Vector3d inward = n * (p[(i + 1) % p.size()] - p[i]).normalize();
            for (const Facetron::Point3d& q : p) {
                if (inward % (q - p[i]) < -tol) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace FacetronTest

#endif
