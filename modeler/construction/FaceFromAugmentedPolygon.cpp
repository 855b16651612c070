/*
 * Builds a face from an augmented polygon. It fits a plane, expands arcs and fillets into facet
 * points, gives each arc or fillet record a CircleCurve, and passes the vertices with their
 * per-segment curves to buildFaceFromVertices. The expansion has to run before the curves are
 * made, because it writes each record's circle, which the CircleCurve is built from.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ExpandAugmentedPolygon.h"
#include "modeler/construction/PolygonVertexData.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FaceFromVertices.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Face::Face(const Point3d* points, PolygonVertexData** data, int n, const Vector3d& normal,
           int loopType, bool splitIfNotPlanar, Body* body)
    : Face() {
    if (points == nullptr || n <= 0) {
        throw eBadPolygon;
    }
    if (loopType < 0 || loopType > 2) {
        throw eBadInput;
    }
    // A non-null normal orients the fit; with a null normal the plane's own fit decides the
    // orientation.
    const Plane plane =
        normal.lengthSqrd() > gEpsNorSqrd ? Plane(points, n, normal) : Plane(points, n);
    // A degenerate point set that gives no unit normal fails here, before anything is allocated.
    if (std::fabs(plane.normal.length() - 1.0) >= 1e-10) {
        throw eBadNormal;
    }
    Point3d* expanded = nullptr;
    PolygonVertexData** tags = nullptr;
    int count = 0;
    Plane expandedPlane;
    expandAugmentedPolygonToSimplePolygon(points, data, n, plane.normal, expanded, tags, count,
                                          expandedPlane);
    // Owning the arrays here frees them when the constructor returns or throws.
    const std::unique_ptr<Point3d[]> ownPoints(expanded);
    const std::unique_ptr<PolygonVertexData*[]> ownTags(tags);

    if (data != nullptr) {
        for (int i = 0; i < n; ++i) {
            // A zero bulge is a straight segment: no circle to keep.
            if (data[i] != nullptr && (data[i]->isArc() || data[i]->isFillet())) {
                data[i]->curve = new CircleCurve(data[i]->circle, data[i]->approx, body);
            }
        }
    }
    std::vector<Vertex*> vertices(count);
    std::vector<Curve*> curves(count);
    for (int k = 0; k < count; ++k) {
        vertices[k] = new Vertex(expanded[k], body);
        // Every expanded segment that follows the same arc gets that record's single CircleCurve,
        // so the arc's edges share one curve.
        curves[k] = tags[k] != nullptr ? tags[k]->curve : nullptr;
    }
    buildFaceFromVertices(this, vertices.data(), curves.data(), nullptr, count, loopType,
                          splitIfNotPlanar, body, nullptr);
}

}  // namespace Facetron
