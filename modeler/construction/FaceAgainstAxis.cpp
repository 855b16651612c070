/*
 * Tests whether a face's loop stays on one side of an axis by projecting the loop and the axis
 * into the coordinate plane that orthoPlane picks for the face normal, then comparing the side of
 * each vertex with the side of the loop head.
 */
#include "modeler/construction/FaceAgainstAxis.h"

#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

void checkFaceAgainstAxis(Face* face, const Line3d& axis) {
    if (face == nullptr) {
        throw eFacePointerIsNull;
    }
    if (axis.direction.lengthSqrd() <= gEpsNorSqrd) {
        throw eBadAxis;
    }
    Edge* const head = face->edgeLoop();
    if (head == nullptr) {
        return;
    }
    int i = 0, j = 1;
    face->plane().normal.orthoPlane(i, j);
    // An axis with no component in the (i, j) plane leaves dir near zero, and that case is treated
    // as crossing the polygon.
    const Vector2d dir = Vector2d(axis.direction[i], axis.direction[j]).normalize();
    if (dir.lengthSqrd() <= gEpsNorSqrd) {
        throw eAxisOfRevolutionIntersectsPolygon;
    }
    // This is the 2D cross product of dir with p minus the axis point: its sign gives the side of
    // the projected axis line, and its size is the distance from it, because dir is unit length.
    auto signedDistance = [&](const Point3d& p) {
        return dir.x * (p[j] - axis.point[j]) - dir.y * (p[i] - axis.point[i]);
    };
    // The head is tested again on the first pass of the loop, so a head lying on the axis is still
    // rejected.
    const double side = signedDistance(head->vertex()->point());
    Edge* e = head;
    do {
        const double s = signedDistance(e->vertex()->point());
        if (std::fabs(s) <= gEpsAbs || s * side < 0.0) {
            throw eAxisOfRevolutionIntersectsPolygon;
        }
        e = e->next();
    } while (e != head);
}

}  // namespace Facetron
