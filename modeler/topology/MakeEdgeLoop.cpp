#include "modeler/topology/MakeEdgeLoop.h"

#include <cmath>

#include "modeler/construction/Circle3d.h"
#include "modeler/construction/CircleCurve.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/ErrorCode.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

constexpr int kReversed = 1;
constexpr int kLamina = 2;

// The checks shared by both builders: everything that could make the edge constructors fail
// halfway is refused before the first edge exists.
void checkTypeAndFaces(int type, const Face* f, const Face* f2) {
    if (type < 0 || type > kLamina) {
        throw eBadInput;
    }
    if ((f != nullptr && !isConsistentLoop(f->edgeLoop())) ||
        (type == kLamina && f2 != nullptr && !isConsistentLoop(f2->edgeLoop()))) {
        throw eBadInput;
    }
}

// Appends edges one by one; in reversed mode each new edge goes in front of the previous one.
class LoopBuilder {
public:
    LoopBuilder(bool reversed, Face* f) : reversed_(reversed), face_(f) {}

    Edge* add(Vertex* v, Curve* c, Edge* partner) {
        Edge* after = nullptr;
        if (last_ != nullptr) {
            after = reversed_ ? last_->prev() : last_;
        }
        Edge* const edge = new Edge(v, face_, after, partner, c);
        if (first_ == nullptr) {
            first_ = edge;
            if (face_ == nullptr) {
                // Without a face the first edge starts a loop of its own.
                edge->setNext(edge);
                edge->setPrev(edge);
            }
        }
        last_ = edge;
        return edge;
    }

    Edge* first() const { return first_; }

private:
    bool reversed_;
    Face* face_;
    Edge* first_ = nullptr;
    Edge* last_ = nullptr;
};

// Builds the lamina's second side: for each of the n edges from first along next, an edge
// running the other way in f2, carrying the same curve and partnered with it.
void addPartnerLoop(Edge* first, int n, Face* f2) {
    LoopBuilder partners(true, f2);
    Edge* e = first;
    for (int i = 0; i < n; ++i, e = e->next()) {
        partners.add(e->next()->vertex(), e->curve(), e);
    }
}

// Makes f's and f2's loop heads the first edge and its partner.
Edge* finish(Edge* first, int type, Face* f, Face* f2) {
    if (f != nullptr) {
        f->setEdgeLoop(first);
    }
    if (type == kLamina && f2 != nullptr) {
        f2->setEdgeLoop(first->partner());
    }
    return first;
}

}  // namespace

Edge* makeEdgeLoop(Vertex** v, Curve** c, Edge** e, int n, int type, Face* f, Face* f2) {
    if (n < 1) {
        return nullptr;
    }
    if (v == nullptr) {
        throw eVertexPointerIsNull;
    }
    for (int i = 0; i < n; ++i) {
        if (v[i] == nullptr) {
            throw eVertexPointerIsNull;
        }
    }
    checkTypeAndFaces(type, f, f2);
    if (e != nullptr) {
        for (int i = 0; i < n; ++i) {
            if (e[i] != nullptr && checkedRingLength(e[i]) < 0) {
                throw eBadInput;
            }
        }
    }

    LoopBuilder loop(type == kReversed, f);
    for (int i = 0; i < n; ++i) {
        loop.add(v[i], c == nullptr ? nullptr : c[i], e == nullptr ? nullptr : e[i]);
    }
    if (type == kLamina) {
        addPartnerLoop(loop.first(), n, f2);
    }
    return finish(loop.first(), type, f, f2);
}

Edge* makeEdgeLoop(const Circle3d& circle, int type, int approx, Face* f, Face* f2, Body* b) {
    if (!circle.isValid()) {
        throw eCircleIsNotValid;
    }
    if (approx <= 3) {
        throw eApproximationMustBeAtLeastFour;
    }
    checkTypeAndFaces(type, f, f2);

    Curve* const curve = new CircleCurve(circle, approx, b);
    const Transf3d local(circle.axis);
    // Turning the local point step by step costs one rotation per vertex instead of a sine and
    // a cosine each.
    const double step = kTwoPi / approx;
    const double cosStep = std::cos(step);
    const double sinStep = std::sin(step);
    double x = circle.radius;
    double y = 0.0;
    LoopBuilder loop(type == kReversed, f);
    for (int i = 0; i < approx; ++i) {
        loop.add(new Vertex(local * Point3d(x, y, 0.0), b), curve, nullptr);
        const double turnedX = x * cosStep - y * sinStep;
        y = x * sinStep + y * cosStep;
        x = turnedX;
    }
    if (type == kLamina) {
        addPartnerLoop(loop.first(), approx, f2);
    }
    if (b != nullptr) {
        // New vertices make the cached box stale.
        b->modified();
    }
    return finish(loop.first(), type, f, f2);
}

}  // namespace Facetron
