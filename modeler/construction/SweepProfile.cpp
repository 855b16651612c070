#include "modeler/construction/SweepProfile.h"

#include <cmath>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ExpandAugmentedPolygon.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"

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
    expandAugmentedPolygonToSimplePolygon(p, d, n, pl.normal, outPoints, outData, count, plane);
    points.reset(outPoints);
    data.reset(outData);
}

Curve* movedCircleCurve(const PolygonVertexData& record, const Vector3d& offset, Body* body) {
    Circle3d c = record.circle;
    c.axis.point += offset;
    return new CircleCurve(c, record.approx, body);
}

}  // namespace Facetron
