// Picking in the drawing of the last hidden-line display: the pick point and tolerance go into
// the integer space that display left behind, and the nearest entity under the window wins.
// Notation in HiddenLineState.h.

#include <climits>
#include <cmath>
#include <cstdint>

#include "modeler/display/HiddenLineState.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/IntInterval3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Half away from zero, saturated to the integer range so that a far pick point cannot wrap.
int roundToInt(double v) {
    const double r = v >= 0.0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
    if (!(r > INT_MIN)) {
        return INT_MIN;
    }
    return r < INT_MAX ? static_cast<int>(r) : INT_MAX;
}

// The pick window in the integer space.
struct Window {
    std::int64_t px, py, tx, ty;
};

Window window(const Point3d& p, double tol) {
    const ViewSpaceInverse& s = lastViewSpaceInverse();
    if (s.scale[0] == 0.0 || s.scale[1] == 0.0) {
        throw ePickingNotPossible;
    }
    return {roundToInt((p.x - s.offset[0]) / s.scale[0]),
            roundToInt((p.y - s.offset[1]) / s.scale[1]), roundToInt(tol / s.scale[0]),
            roundToInt(tol / s.scale[1])};
}

// A miss relative to its tolerance; a zero tolerance makes any miss infinitely large.
double ratio(double miss, std::int64_t tol) {
    if (tol != 0) {
        return miss / double(tol);
    }
    return miss == 0.0 ? 0.0 : HUGE_VAL;
}

}  // namespace

Vertex* Body::pickVertex(const Point3d& p, double tol, Body** body) const {
    const Window w = window(p, tol);
    Vertex* best = nullptr;
    Body* bestBody = nullptr;
    std::int64_t bestDepth = INT_MIN;
    for (const Body* b = this; b != nullptr; b = b->next()) {
        for (Vertex* v = b->vertexList(); v != nullptr; v = v->next()) {
            const IntPoint3d& q = v->projPoint();
            if (std::llabs(q.x - w.px) <= w.tx && std::llabs(q.y - w.py) <= w.ty &&
                (best == nullptr || q.z > bestDepth)) {
                best = v;
                bestBody = const_cast<Body*>(b);
                bestDepth = q.z;
            }
        }
    }
    if (body != nullptr) {
        *body = bestBody;
    }
    return best;
}

Edge* Body::pickEdge(const Point3d& p, double tol, Body** body) const {
    const Window w = window(p, tol);
    Edge* best = nullptr;
    Body* bestBody = nullptr;
    std::int64_t bestDepth = INT_MIN;
    for (const Body* b = this; b != nullptr; b = b->next()) {
        for (Face* f = b->faceList(); f != nullptr; f = f->next()) {
            Edge* const start = f->edgeLoop();
            if (start == nullptr) {
                continue;
            }
            Edge* e = start;
            do {
                const IntPoint3d& s = e->vertex()->projPoint();
                const IntPoint3d& t = e->next()->vertex()->projPoint();
                // Each drawn segment once: the half-edge that runs upwards (both ways when
                // horizontal).
                if (e->isFlagOn(kEdgeDrawnFlag) && t.y >= s.y && s.y <= w.py + w.ty &&
                    t.y >= w.py - w.ty && (w.px + w.tx >= s.x || w.px + w.tx >= t.x) &&
                    (s.x >= w.px - w.tx || t.x >= w.px - w.tx)) {
                    const double dx = double(t.x) - s.x, dy = double(t.y) - s.y,
                                 dz = double(t.z) - s.z;
                    const double u = dy != 0.0 ? (w.py - s.y) / dy : 1e30;
                    const double v = dx != 0.0 ? (w.px - s.x) / dx : 1e30;
                    const double missX = std::fabs(w.px - s.x - dx * u);
                    const double missY = std::fabs(w.py - s.y - v * dy);
                    if (missX <= w.tx || missY <= w.ty) {
                        // The direction in which the miss is smaller, relative to its tolerance.
                        const double param = ratio(missY, w.ty) >= ratio(missX, w.tx) ? u : v;
                        const double z = param * dz + s.z;
                        const std::int64_t depth =
                            z >= 0.0 ? std::int64_t(z + 0.5) : -std::int64_t(-z + 0.5);
                        if (best == nullptr || depth > bestDepth) {
                            best = e;
                            bestBody = const_cast<Body*>(b);
                            bestDepth = depth;
                        }
                    }
                }
                e = e->next();
            } while (e != start);
        }
    }
    if (body != nullptr) {
        *body = bestBody;
    }
    return best;
}

Face* Body::pickFace(const Point3d& p, double tol, Body** body) const {
    const Window w = window(p, tol);
    Face* best = nullptr;
    Body* bestBody = nullptr;
    int bestDepth = INT_MIN;
    // faceTest works in the integer space; a pick point outside it misses every face anyway.
    if (w.px < INT_MIN / 2 || w.px > INT_MAX / 2 || w.py < INT_MIN / 2 || w.py > INT_MAX / 2) {
        if (body != nullptr) {
            *body = nullptr;
        }
        return nullptr;
    }
    for (const Body* b = this; b != nullptr; b = b->next()) {
        for (Face* f = b->faceList(); f != nullptr; f = f->next()) {
            const IntInterval3d* box = f->projInterval();
            if (f->isFlagOff(kFaceFrontFacingFlag) || box == nullptr ||
                box->lower.x > w.px + w.tx || box->upper.x < w.px - w.tx ||
                box->lower.y > w.py + w.ty || box->upper.y < w.py - w.ty) {
                continue;
            }
            int depth = bestDepth;
            if (faceTest(static_cast<int>(w.px), static_cast<int>(w.py), bestDepth, f, &depth) >
                0) {
                best = f;
                bestBody = const_cast<Body*>(b);
                bestDepth = depth;
            }
        }
    }
    if (body != nullptr) {
        *body = bestBody;
    }
    return best;
}

Body* Body::pickBody(const Point3d& p, double tol) const {
    Body* b = nullptr;
    pickFace(p, tol, &b);
    return b;
}

}  // namespace Facetron
