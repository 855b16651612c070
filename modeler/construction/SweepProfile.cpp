/*
 * Helpers shared by sweeps and skins. They choose and check a profile plane, expand a profile
 * polygon into owned arrays, measure the orientation of a finished body and turn it over, move arc
 * curves, and clear curve and surface pointers from profile records on scope exit.
 */
#include "modeler/construction/SweepProfile.h"

#include <cmath>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ExpandAugmentedPolygon.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Plane SweepProfile::profilePlane(const Point3d* points, int n, const Vector3d& normal) {
    const Plane plane =
        normal.lengthSqrd() > gEpsNorSqrd ? Plane(points, n, normal) : Plane(points, n);
    if (std::fabs(plane.normal.length() - 1.0) >= 1e-10) {
        throw eBadNormal;
    }
    return plane;
}

void SweepProfile::expand(const Point3d* p, PolygonVertexData** d, int n, const Plane& pl) {
    Point3d* outPoints = nullptr;
    PolygonVertexData** outData = nullptr;
    // The expansion fills count and plane directly, and the returned arrays are then owned by the
    // unique pointers.
    expandAugmentedPolygonToSimplePolygon(p, d, n, pl.normal, outPoints, outData, count, plane);
    points.reset(outPoints);
    data.reset(outData);
}

double sixfoldVolume(const Body& body) {
    double v = 0.0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Edge* const head = f->edgeLoop();
        if (head == nullptr) {
            continue;
        }
        const Vector3d p0 = head->vertex()->point().toVector3d();
        // Fans each loop from its head vertex; each triangle p0, p1, p2 adds the triple product p0
        // . (p1 x p2), six times its signed tetrahedron with the origin, so a unit cube with
        // outward faces totals 6.
        for (const Edge* e = head->next(); e->next() != head; e = e->next()) {
            const Vector3d p1 = e->vertex()->point().toVector3d();
            const Vector3d p2 = e->next()->vertex()->point().toVector3d();
            v += p0 % (p1 * p2);
        }
    }
    return v;
}

void turnFacesOver(Body& body) {
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        f->negate();
    }
}

Curve* movedCircleCurve(const PolygonVertexData& record, const Vector3d& offset, Body* body) {
    Circle3d c = record.circle;
    c.axis.point += offset;
    return new CircleCurve(c, record.approx, body);
}

ProfileRecordsOfLocalBody::~ProfileRecordsOfLocalBody() {
    // Only the pointers in the records are cleared; the records and the array are left to their
    // owner.
    if (data_ == nullptr) {
        return;
    }
    for (int i = 0; i < n_; ++i) {
        if (data_[i] != nullptr) {
            data_[i]->curve = nullptr;
            data_[i]->surface = nullptr;
        }
    }
}

}  // namespace Facetron
