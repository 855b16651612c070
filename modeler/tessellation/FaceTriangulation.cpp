#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/tessellation/OutputTriangleCallback.h"
#include "modeler/tessellation/PolygonDecomposition.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

double cross(const Vector2d& a, const Vector2d& b) {
    return a.x * b.y - a.y * b.x;
}

// Passes the triangles of one face on to the caller's callback. In the quadrilateral mode it
// holds one triangle back and joins it with the next when the two share a side and make a
// convex quadrilateral; the zigzag order of the decomposition makes that common. The state
// lives here, for one call, rather than in the module.
class Emitter : public TriangleSink {
public:
    Emitter(OutputTriangleCallback* cb, bool quads, int i, int j)
        : cb_(cb), quads_(quads), i_(i), j_(j) {}

    void triangle(Edge* a, Edge* b, Edge* c) override {
        Edge* const t[3] = {a, b, c};
        if (!quads_) {
            cb_->outputTriangle(t, 3);
            return;
        }
        if (holding_) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    // The side x -> y of the held triangle is run backwards by the new one.
                    if (held_[i] == t[(j + 1) % 3] && held_[(i + 1) % 3] == t[j]) {
                        Edge* const quad[4] = {held_[i], t[(j + 2) % 3], held_[(i + 1) % 3],
                                               held_[(i + 2) % 3]};
                        if (isConvex(quad)) {
                            holding_ = false;
                            cb_->outputTriangle(quad, 4);
                            return;
                        }
                    }
                }
            }
            cb_->outputTriangle(held_, 3);
        }
        held_[0] = a;
        held_[1] = b;
        held_[2] = c;
        holding_ = true;
    }

    void finish() {
        if (holding_) {
            holding_ = false;
            cb_->outputTriangle(held_, 3);
        }
    }

    // The corner at q[k] turns left by more than gEpsAbs in the projection; -1 when all do.
    int firstFlatOrReflexCorner(Edge* const* q) const {
        for (int k = 0; k < 4; ++k) {
            const Point2d prev = at(q[(k + 3) % 4]);
            const Point2d here = at(q[k]);
            const Point2d next = at(q[(k + 1) % 4]);
            if (cross(here - prev, next - here) <= gEpsAbs) {
                return k;
            }
        }
        return -1;
    }
    bool isConvex(Edge* const* q) const { return firstFlatOrReflexCorner(q) < 0; }

    // The corner of q that turns left least (or right most) in the projection.
    int leastTurningCorner(Edge* const* q) const {
        int least = 0;
        double leastTurn = 0.0;
        for (int k = 0; k < 4; ++k) {
            const Point2d prev = at(q[(k + 3) % 4]);
            const Point2d here = at(q[k]);
            const Point2d next = at(q[(k + 1) % 4]);
            const double turn = cross(here - prev, next - here);
            if (k == 0 || turn < leastTurn) {
                least = k;
                leastTurn = turn;
            }
        }
        return least;
    }

    Point2d at(const Edge* e) const {
        const Point3d& p = e->vertex()->point();
        return Point2d(p[i_], p[j_]);
    }

private:
    OutputTriangleCallback* cb_;
    bool quads_;
    int i_;
    int j_;
    Edge* held_[3] = {nullptr, nullptr, nullptr};
    bool holding_ = false;
};

}  // namespace

void Face::triangulate(OutputTriangleCallback* cb, TriangulationType type) const {
    if (cb == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    const int n = checkedLoopLength(edgeLoop_);
    if (n < 0) {
        throw eBadInput;
    }
    if (n < 3) {
        return;
    }
    const bool quads = type == eTrianglesAndQuads;
    Edge* const head = edgeLoop_;
    if (n == 3) {
        Emitter emit(cb, quads, 0, 1);
        emit.triangle(head, head->next(), head->next()->next());
        emit.finish();
        return;
    }
    int i, j;
    plane().orthoPlane(i, j);
    Emitter emit(cb, quads, i, j);
    if (n == 4) {
        Edge* const q[4] = {head, head->next(), head->next()->next(), head->next()->next()->next()};
        const int flat = isFlagOn(kFaceConvexFlag) ? -1 : emit.firstFlatOrReflexCorner(q);
        if (flat < 0 && quads) {
            cb->outputTriangle(q, 4);
            return;
        }
        // A quadrilateral has at most one reflex corner, and the diagonal from it stays inside.
        // The corner that turns least is that one; the flatness limit cannot say which, since on
        // a quadrilateral a few tolerances across every corner falls below it.
        const int k = flat < 0 ? 0 : emit.leastTurningCorner(q);
        emit.triangle(q[k], q[(k + 1) % 4], q[(k + 2) % 4]);
        emit.triangle(q[(k + 2) % 4], q[(k + 3) % 4], q[k]);
        emit.finish();
        return;
    }
    std::vector<Edge*> edges(static_cast<std::size_t>(n));
    std::vector<Point2d> points(static_cast<std::size_t>(n));
    Edge* e = head;
    for (int k = 0; k < n; ++k, e = e->next()) {
        edges[k] = e;
        points[k] = emit.at(e);
    }
    PolygonDecomposition polygon(edges.data(), points.data(), n);
    if (isPlanar(gEpsAbs)) {
        polygon.decompose(emit);
    } else {
        polygon.fan(emit);
    }
    emit.finish();
}

}  // namespace Facetron
