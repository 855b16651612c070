/*
 * Test helpers for topology tests: unitCube builds a fixed cube through polyhedron, and the other
 * functions read a body back. They either sum over its faces or walk a face's edge loop along next
 * until it comes back to the loop head; a face with no loop is skipped or gives an empty result.
 */
#include "tests/modeler/topology/TopologyTestBodies.h"

#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Body unitCube(std::vector<Vertex*>* vertices) {
    // Each face lists its corners counterclockwise as seen from outside. For example, the bottom
    // 0,3,2,1 runs (0,0)→(0,1)→(1,1)→(1,0), which is clockwise from above and so counterclockwise
    // from below.
    return polyhedron(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}},
        nullptr, vertices);
}

double signedVolume(const Body& body) {
    double sum = 0.0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const double area = f->evaluatePlane();
        // plane() is read only after evaluatePlane has run for this face, and the area it returns
        // weights the face's d.
        sum -= area * f->plane().d;
    }
    return sum / 3.0;
}

Edge* findEdge(const Body& body, const Vertex* a, const Vertex* b) {
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        Edge* e = f->edgeLoop();
        if (e == nullptr) {
            continue;
        }
        do {
            // e runs from a to b when it starts at a and the next edge in the loop starts at b;
            // the first such edge over all faces is returned.
            if (e->vertex() == a && e->next()->vertex() == b) {
                return e;
            }
            e = e->next();
        } while (e != f->edgeLoop());
    }
    return nullptr;
}

std::vector<Vertex*> loopVertices(const Face* f) {
    std::vector<Vertex*> out;
    const Edge* e = f->edgeLoop();
    if (e == nullptr) {
        return out;
    }
    do {
        out.push_back(e->vertex());
        e = e->next();
    } while (e != f->edgeLoop());
    return out;
}

}  // namespace Facetron
