#include <cmath>
#include <vector>

#include "modeler/construction/ConeSurface.h"
#include "modeler/construction/CylinderSurface.h"
#include "modeler/construction/EdgePairing.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/KnownSoundCheck.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// The vertices of a circular cap in angular order: along next for a loop that runs with its
// circle, along prev for a reversed one.
std::vector<Vertex*> capVertices(const Face* cap, int approx, bool reversed) {
    std::vector<Vertex*> v(approx);
    Edge* e = cap->edgeLoop();
    for (int i = 0; i < approx; ++i) {
        v[i] = e->vertex();
        e = reversed ? e->prev() : e->next();
    }
    return v;
}

}  // namespace

Body Body::cone(const Line3d& axis, double radius1, double radius2, int approx) {
    return cone(axis, Vector3d::kNull, radius1, radius2, approx);
}

Body Body::cone(const Line3d& axis, const Vector3d& baseNormal, double radius1, double radius2,
                int approx) {
    if (std::fabs(radius1) <= gEpsAbs) {
        radius1 = 0.0;
    }
    if (std::fabs(radius2) <= gEpsAbs) {
        radius2 = 0.0;
    }
    Vector3d n = baseNormal.lengthSqrd() <= gEpsNorSqrd ? axis.direction : baseNormal;
    if (n % axis.direction < 0.0) {
        n = -n;
    }
    if (radius1 < 0.0 || radius2 < 0.0 || (radius1 == 0.0 && radius2 == 0.0)) {
        throw eRadiusMustBeNonNegative;
    }
    if (axis.direction.lengthSqrd() <= gEpsNorSqrd) {
        throw eBadAxis;
    }
    if (n.isPerpend(axis.direction)) {
        throw eBaseNormalPerpendicularToAxisVector;
    }
    if (approx < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    n = n.normalize();

    Body body;
    // A slanted cut is no section of a surface of revolution, so its sides get no record.
    Surface* surface = nullptr;
    if (n.isParallel(axis.direction)) {
        if (std::fabs(radius1 - radius2) <= gEpsAbs) {
            surface = new CylinderSurface(axis, radius1, approx, &body);
        } else {
            surface = new ConeSurface(axis, radius1, radius2, approx, &body);
        }
    }

    // Both caps are framed about -n, so top vertex i lies at base vertex i's angle.
    const Point3d top = axis.point + axis.direction;
    Face* baseFace = nullptr;
    Face* topFace = nullptr;
    std::vector<Vertex*> baseRing;
    std::vector<Vertex*> topRing;
    if (radius1 > 0.0) {
        baseFace = new Face(Circle3d(Line3d(axis.point, -n), radius1), 0, approx, &body);
        baseRing = capVertices(baseFace, approx, false);
    } else {
        baseRing.assign(approx, new Vertex(axis.point, &body));
    }
    if (radius2 > 0.0) {
        topFace = new Face(Circle3d(Line3d(top, -n), radius2), 1, approx, &body);
        topRing = capVertices(topFace, approx, true);
    } else {
        topRing.assign(approx, new Vertex(top, &body));
    }

    EdgePairing pairing;
    for (Face* cap : {baseFace, topFace}) {
        if (cap != nullptr) {
            cap->setFlagOn(kFaceConvexFlag);
            pairing.addFace(cap);
        }
    }
    for (int i = 0; i < approx; ++i) {
        const int i1 = (i + 1) % approx;
        // The loop base(i+1), base(i), top(i), top(i+1), with an apex standing for a ring.
        Vertex* corners[4];
        int count = 0;
        if (radius1 > 0.0) {
            corners[count++] = baseRing[i1];
        }
        corners[count++] = baseRing[i];
        corners[count++] = topRing[i];
        if (radius2 > 0.0) {
            corners[count++] = topRing[i1];
        }
        Edge* made[4];
        Face* const side = new Face(corners, nullptr, nullptr, count, 0, false, &body, made);
        side->setSurface(surface);
        side->setFlagOn(kFaceConvexFlag);
        // The generators: the edges that join base to top.
        for (int k = 0; k < count; ++k) {
            Vertex* const from = corners[k];
            Vertex* const to = corners[(k + 1) % count];
            const bool fromBase = from == baseRing[i] || from == baseRing[i1];
            const bool toBase = to == baseRing[i] || to == baseRing[i1];
            if (fromBase != toBase) {
                made[k]->setFlagOn(kEdgeApproxFlag);
            }
        }
        pairing.addFace(side);
    }

    if (baseFace != nullptr) {
        baseFace->setFlagOn(kFaceBaseCapMark);
    }
    if (topFace != nullptr) {
        topFace->setFlagOn(kFaceTopCapMark);
    }
    // Operations on the cone (and on its copies) need not check it again.
    markKnownSoundWhenChecked(body);
    return body;
}

}  // namespace Facetron
