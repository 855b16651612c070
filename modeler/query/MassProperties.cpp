#include <cmath>

#include "modeler/geometry/Darray.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Calls fn(a, b, c) for the fan triangles of f's loop from the start point of its head. The
// loop has been walked by Face::area() already, so its length and vertices are sound.
template <class Fn>
void forEachFanTriangle(const Face* f, Fn fn) {
    const int n = checkedLoopLength(f->edgeLoop());
    if (n < 3) {
        return;
    }
    const Edge* e = f->edgeLoop();
    const Point3d& a = e->vertex()->point();
    e = e->next();
    for (int i = 1; i < n - 1; ++i, e = e->next()) {
        fn(a, e->vertex()->point(), e->next()->vertex()->point());
    }
}

}  // namespace

void Body::massProperties(double& area, double& volume, Point3d& centroid, Point3d& moments,
                          Point3d& products) const {
    double sumArea = 0.0;
    double sumVolume = 0.0;
    // First and second moments of the volume, each triangle fan summed as tetrahedra against
    // the origin; the common factors are applied at the end.
    Vector3d s = Vector3d::kNull;
    double sxx = 0.0, syy = 0.0, szz = 0.0, sxy = 0.0, sxz = 0.0, syz = 0.0;
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        const double fa = f->area();
        sumArea += fa;
        sumVolume -= fa * f->plane().d;
        forEachFanTriangle(f, [&](const Point3d& a, const Point3d& b, const Point3d& c) {
            const double m =
                Vector3d(a.x, a.y, a.z) % (Vector3d(b.x, b.y, b.z) * Vector3d(c.x, c.y, c.z));
            s += Vector3d(a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z) * m;
            sxx += m * (a.x * a.x + b.x * b.x + c.x * c.x + a.x * b.x + a.x * c.x + b.x * c.x);
            syy += m * (a.y * a.y + b.y * b.y + c.y * c.y + a.y * b.y + a.y * c.y + b.y * c.y);
            szz += m * (a.z * a.z + b.z * b.z + c.z * c.z + a.z * b.z + a.z * c.z + b.z * c.z);
            sxy += m * (2.0 * (a.x * a.y + b.x * b.y + c.x * c.y) + a.x * (b.y + c.y) +
                        b.x * (a.y + c.y) + c.x * (a.y + b.y));
            sxz += m * (2.0 * (a.x * a.z + b.x * b.z + c.x * c.z) + a.x * (b.z + c.z) +
                        b.x * (a.z + c.z) + c.x * (a.z + b.z));
            syz += m * (2.0 * (a.y * a.z + b.y * b.z + c.y * c.z) + a.y * (b.z + c.z) +
                        b.y * (a.z + c.z) + c.y * (a.z + b.z));
        });
    }
    area = sumArea;
    volume = sumVolume / 3.0;
    if (std::fabs(volume) <= gEpsAbs * gEpsAbsSqrd) {
        centroid = Point3d(0.0, 0.0, 0.0);
    } else {
        const Vector3d c = s / (24.0 * volume);
        centroid = Point3d(c.x, c.y, c.z);
    }
    moments = Point3d((syy + szz) / 60.0, (sxx + szz) / 60.0, (sxx + syy) / 60.0);
    products = Point3d(syz / 120.0, sxz / 120.0, sxy / 120.0);
}

double Body::volume() const {
    double sum = 0.0;
    for (const Face* f = faceList_; f != nullptr; f = f->next()) {
        const double fa = f->area();
        sum += fa * f->plane().d;
    }
    return -sum / 3.0;
}

void Face::massProperties(const Body& body, bool stopAtApproximating, bool stopAtBridge,
                          double& perimeter, double& area, Point3d& centroid) const {
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        f->setFlagOff(kFaceSummedScratch);
    }
    double sumPerimeter = 0.0;
    double sumArea = 0.0;
    Vector3d moment = Vector3d::kNull;
    // A work list instead of recursion: a finely facetted surface would nest as deep as it has
    // facets. The sums do not depend on the order of the visits.
    Darray work;
    Face* const self = const_cast<Face*>(this);
    self->setFlagOn(kFaceSummedScratch);
    work.add(self);
    for (int w = 0; w < work.length(); ++w) {
        const Face* f = static_cast<const Face*>(work[w]);
        sumArea += f->area();
        const Vector3d& n = f->plane().normal;
        forEachFanTriangle(f, [&](const Point3d& a, const Point3d& b, const Point3d& c) {
            const double k = 0.5 * (n % ((b - a) * (c - a)));
            moment += Vector3d(a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z) * (k / 3.0);
        });
        const int count = checkedLoopLength(f->edgeLoop());
        Edge* e = f->edgeLoop();
        for (int i = 0; i < count; ++i, e = e->next()) {
            const bool internal =
                (e->isApprox() && !stopAtApproximating) || (e->isBridge() && !stopAtBridge);
            if (!internal) {
                e->setFlagOff(kEdgeInsidePatchScratch);
                sumPerimeter += e->vector().length();
                continue;
            }
            e->setFlagOn(kEdgeInsidePatchScratch);
            const int members = checkedRingLength(e);
            if (members < 0) {
                throw eBadInput;
            }
            const Edge* m = e->partner();
            for (int j = 1; j < members; ++j, m = m->partner()) {
                Face* const g = m->face();
                if (g != nullptr && g->isFlagOff(kFaceSummedScratch)) {
                    g->setFlagOn(kFaceSummedScratch);
                    work.add(g);
                }
            }
        }
    }
    perimeter = sumPerimeter;
    area = sumArea;
    // A patch without area has no centroid to speak of; the origin stands in for it rather
    // than a division by zero.
    if (sumArea > 0.0) {
        moment /= sumArea;
    } else {
        moment = Vector3d::kNull;
    }
    centroid = Point3d(moment.x, moment.y, moment.z);
}

}  // namespace Facetron
