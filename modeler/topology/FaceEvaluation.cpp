#include <algorithm>
#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

const Point3d& pointOf(const Edge* e) {
    if (e->vertex() == nullptr) {
        throw eVertexPointerIsNull;
    }
    return e->vertex()->point();
}

}  // namespace

double Face::evaluatePlane() const {
    // The walk that checks the loop closes also keeps the last two edges it passed, which
    // Newell's sums start from (the edges n-2 and n-1; for loops of more than two edges).
    const Edge* lastButOne = nullptr;
    const Edge* lastOne = nullptr;
    const int n = checkedWalkLength(
        edgeLoop_, [](const Edge* e) { return e->next(); },
        [&](const Edge* before, const Edge*) {
            lastButOne = lastOne;
            lastOne = before;
            return true;
        });
    if (n < 0) {
        throw eBadInput;
    }
    Vector3d normal = Vector3d::kNull;
    double d = 0.0;
    if (n == 3) {
        const Edge* e = edgeLoop_;
        const Point3d& p0 = pointOf(e);
        const Point3d& p1 = pointOf(e->next());
        const Point3d& p2 = pointOf(e->next()->next());
        normal = (p1 - p0) * (p2 - p0);
        d = -(normal % Vector3d(p0.x + p1.x + p2.x, p0.y + p1.y + p2.y, p0.z + p1.z + p2.z)) / 3.0;
    } else if (n == 4) {
        const Edge* e = edgeLoop_;
        const Point3d& p0 = pointOf(e);
        const Point3d& p1 = pointOf(e->next());
        const Point3d& p2 = pointOf(e->next()->next());
        const Point3d& p3 = pointOf(e->next()->next()->next());
        normal = (p2 - p0) * (p3 - p1);
        d = -0.25 * (normal % Vector3d(p0.x + p1.x + p2.x + p3.x, p0.y + p1.y + p2.y + p3.y,
                                       p0.z + p1.z + p2.z + p3.z));
    } else if (n > 0) {
        // Newell's sums over consecutive triples (p[i-2], p[i-1], p[i]), cyclically.
        // Walk forwards only: `prev` links are not checked by the length walk.
        const Edge* const last = n > 2 ? lastButOne : edgeLoop_;
        const Point3d* pm2 = &pointOf(last);
        const Point3d* pm1 = &pointOf(last->next());
        const Edge* e = edgeLoop_;
        Vector3d sum = Vector3d::kNull;
        // A face without a box gets it from the points at hand: a long loop that was just
        // edited is asked for its plane and then for its box, and a second walk over edges
        // scattered in memory costs more than the comparisons. The points go in as
        // evaluateInterval takes them (the head's last), so the box is the same bit for bit.
        const bool gatherBox = !hasInterval();
        Interval3d box = Interval3d::kNull;
        for (int i = 0; i < n; ++i, e = e->next()) {
            const Point3d& p = pointOf(e);
            normal.x += (p.z - pm2->z) * pm1->y;
            normal.y += (p.x - pm2->x) * pm1->z;
            normal.z += (p.y - pm2->y) * pm1->x;
            sum += Vector3d(p.x, p.y, p.z);
            if (gatherBox && i > 0) {
                box += p;
            }
            pm2 = pm1;
            pm1 = &p;
        }
        d = -(normal % sum) / n;
        if (gatherBox) {
            box += pointOf(edgeLoop_);
            box.enlarge(10.0 * gEpsAbs);
            storeInterval(box);
        }
    }
    const double length = normal.length();
    double area = 0.0;
    Plane plane;
    // Twice the area. A face whose area exceeds gEpsAbsSqrd, the least area a valid face may
    // have, keeps its plane even below 1e-12: a corner poking through a face by a few hundred
    // tolerances leaves such faces behind, and without a plane they would fall out of volumes,
    // containment and validity. The limit is never raised above 1e-12.
    if (length > std::min(1e-12, 2.0 * gEpsAbsSqrd)) {
        plane = Plane(normal / length, d / length);
        area = 0.5 * length;
    }
    storePlane(plane);
    return area;
}

void Face::evaluateInterval() const {
    // One walk gathers the box while it checks that the loop closes; a broken loop is still
    // refused before a missing vertex.
    Interval3d box = Interval3d::kNull;
    bool vertexMissing = false;
    const int n = checkedWalkLength(
        edgeLoop_, [](const Edge* e) { return e->next(); },
        [&](const Edge*, const Edge* e) {
            if (e->vertex() == nullptr) {
                vertexMissing = true;
            } else {
                box += e->vertex()->point();
            }
            return true;
        });
    if (n < 0) {
        throw eBadInput;
    }
    if (vertexMissing) {
        throw eVertexPointerIsNull;
    }
    box.enlarge(10.0 * gEpsAbs);
    storeInterval(box);
}

void Face::storeInterval(const Interval3d& box) const {
    intervalCache_ = box;
    cached_ |= kIntervalCached;
}

void Face::storePlane(const Plane& plane) const {
    planeCache_ = plane;
    cached_ |= kPlaneCached;
}

}  // namespace Facetron
