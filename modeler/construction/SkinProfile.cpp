/*
 * Checks and measures skin profiles. checkProfile rejects any body that is not a single planar
 * face of three or more edges, profilesOrdered tests whether a second profile lies wholly in front
 * of the first one's plane, and extremeVertices finds the vertices lowest and highest along a
 * direction.
 */
#include "modeler/construction/SkinProfile.h"

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

void checkProfile(const Body& profile) {
    const Face* const f = profile.faceList();
    if (f == nullptr || f->next() != nullptr) {
        throw eBodyProfileMustContainExactlyOneFace;
    }
    if (f->edgeLoop() == nullptr) {
        throw eFaceHasNoEdges;
    }
    if (f->edgeCount() <= 2) {
        throw eFaceMustHaveAtLeastThreeEdges;
    }
    if (!f->isPlanar(gEpsAbs)) {
        throw eNonPlanarProfileFace;
    }
}

bool profilesOrdered(const Body& firstProfile, const Body& secondProfile) {
    const Plane& plane = firstProfile.faceList()->plane();
    const Edge* const head = secondProfile.faceList()->edgeLoop();
    const Edge* e = head;
    do {
        if (plane.dist(e->vertex()->point()) < gEpsAbs) {
            return false;
        }
        e = e->next();
    } while (e != head);
    return true;
}

void extremeVertices(const Body& body, const Vector3d& direction, Vertex*& lowest,
                     Vertex*& highest) {
    lowest = nullptr;
    highest = nullptr;
    if (direction.lengthSqrd() <= gEpsNorSqrd) {
        throw eNullVector;
    }
    // The inverse of the frame built on direction maps points into its local coordinates, where z
    // is measured along direction.
    const Transf3d toLocal = Transf3d(Line3d(Point3d::kNull, direction)).invert(true);
    double low = 0.0, high = 0.0;
    for (Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        const double h = (toLocal * v->point()).z;
        // Strict comparisons keep the first of equal heights, and the null checks seed both
        // extremes from the first vertex.
        if (lowest == nullptr || h < low) {
            lowest = v;
            low = h;
        }
        if (highest == nullptr || h > high) {
            highest = v;
            high = h;
        }
    }
}

}  // namespace Facetron
