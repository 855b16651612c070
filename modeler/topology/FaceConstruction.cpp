#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FaceFromVertices.h"
#include "modeler/topology/MakeEdgeLoop.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

constexpr int kReversed = 1;
constexpr int kLamina = 2;

// Undoes the registration of faces just pushed onto the body when building their loop is
// refused: the constructor is about to throw, so nothing may keep pointing at them.
void unregisterFront(Body* body, const Face* f) {
    if (body != nullptr && body->faceList() == f) {
        body->setFaceList(f->next());
    }
}

// Cuts the polygon of f into the fan (P0, P1, P2), (P0, P2, P3), ..., (P0, Pn-2, Pn-1) from
// its loop head P0. Every cut splits the face that still holds the undivided rest; f keeps
// the first triangle. Needs a closed loop of at least four edges.
void splitIntoFan(Face* f, Body* body) {
    Edge* const head = f->edgeLoop();
    Edge* const stop = head->prev()->prev();
    Edge* m = head->next();
    Face* rest = f;
    do {
        rest = rest->split(m->prev(), m->next(), body);
        // The new face's head is the diagonal just made; the edge after it starts where m
        // ended.
        m = rest->edgeLoop()->next();
    } while (m != stop);
}

}  // namespace

void buildFaceFromVertices(Face* self, Vertex** v, Curve** c, Edge** e, int n, int type,
                           bool splitNonPlanar, Body* body, Edge** out) {
    Face* const second = type == kLamina ? new Face(body) : nullptr;
    if (body != nullptr) {
        body->addFace(self);
    }
    if (n < 1) {
        return;
    }
    try {
        makeEdgeLoop(v, c, e, n, type, self, second);
    } catch (...) {
        // makeEdgeLoop refuses before making any edge, and frees the edges it made when it
        // fails part-way, so both faces are still empty.
        unregisterFront(body, self);
        if (second != nullptr) {
            unregisterFront(body, second);
            delete second;
        }
        throw;
    }
    if (body != nullptr) {
        body->modified();
    }
    if (out != nullptr) {
        Edge* edge = self->edgeLoop();
        for (int i = 0; i < n; ++i) {
            out[i] = edge;
            edge = type == kReversed ? edge->prev() : edge->next();
        }
    }
    if (splitNonPlanar && n >= 4 && !self->isPlanar(gEpsAbs)) {
        self->deletePlane();
        splitIntoFan(self, body);
    }
}

Face::Face(Vertex** v, Curve** c, Edge** e, int n, int type, bool splitNonPlanar, Body* body,
           Edge** out)
    : Face() {
    buildFaceFromVertices(this, v, c, e, n, type, splitNonPlanar, body, out);
}

Face::Face(const Point3d* p, int n, int type, bool splitNonPlanar, Body* body, Edge** out)
    : Face() {
    if (n >= 1 && p == nullptr) {
        throw ePointerIsNull;
    }
    if (type < 0 || type > kLamina) {
        throw eBadInput;
    }
    std::vector<Vertex*> vertices(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i) {
        vertices[i] = new Vertex(p[i], body);
    }
    // Fresh vertices pass every remaining check of the vertex form.
    buildFaceFromVertices(this, vertices.data(), nullptr, nullptr, n, type, splitNonPlanar, body,
                          out);
}

Face::Face(const Circle3d& circle, int type, int approx, Body* body) : Face() {
    Face* const second = type == kLamina ? new Face(body) : nullptr;
    try {
        makeEdgeLoop(circle, type, approx, this, second, body);
    } catch (...) {
        // In a body the empty partner face stays there; without one nobody else would free it.
        if (body == nullptr) {
            delete second;
        }
        throw;
    }
    if (body != nullptr) {
        body->addFace(this);
    }
}

}  // namespace Facetron
