/*
 * Builds a faceted torus about the z axis and then carries it onto the given axis. The tube is
 * sampled as majorApprox slices of minorApprox vertices. Each vertex is joined into quadrilaterals
 * with its neighbours in both directions, and every face shares one TorusSurface and is registered
 * with the pairing.
 */
#include <cmath>
#include <vector>

#include "modeler/construction/EdgePairing.h"
#include "modeler/construction/TorusSurface.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Body Body::torus(const Line3d& axis, double majorRadius, double minorRadius, int majorApprox,
                 int minorApprox) {
    if (majorRadius <= gEpsAbs || minorRadius <= gEpsAbs) {
        throw eRadiusMustBePositive;
    }
    // The tube must stay clear of the axis, so a minor radius of at least the major radius minus
    // gEpsAbs is rejected.
    if (minorRadius >= majorRadius - gEpsAbs) {
        throw eMajorRadiusMustBeGreaterThanMinorRadius;
    }
    if (majorApprox < 4 || minorApprox < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    if (axis.direction.lengthSqrd() <= gEpsNorSqrd) {
        throw eBadAxis;
    }

    Body body;
    Surface* const surface =
        new TorusSurface(Line3d::kZAxis, majorRadius, minorRadius, majorApprox, minorApprox, &body);
    const double alpha = kTwoPi / majorApprox;
    const double beta = kTwoPi / minorApprox;
    // v[i][j]: ring j of the tube (0 at the top, advancing outward first) turned by i * alpha
    // about z.
    std::vector<std::vector<Vertex*>> v(majorApprox, std::vector<Vertex*>(minorApprox));
    for (int i = 0; i < majorApprox; ++i) {
        const double c = std::cos(i * alpha);
        const double s = std::sin(i * alpha);
        for (int j = 0; j < minorApprox; ++j) {
            // Ring j lies on the tube circle at distance rho from z and height minor*cos(j*beta);
            // with minorApprox=4, rho runs through major, major+minor, major, major-minor.
            const double rho = majorRadius + minorRadius * std::sin(j * beta);
            const double z = minorRadius * std::cos(j * beta);
            v[i][j] = new Vertex(Point3d(-rho * s, rho * c, z), &body);
        }
    }

    EdgePairing pairing;
    for (int i = 0; i < majorApprox; ++i) {
        const int i1 = (i + 1) % majorApprox;
        for (int j = 0; j < minorApprox; ++j) {
            const int j1 = (j + 1) % minorApprox;
            // Both indices wrap, so the last slice and the last ring join the first, and every
            // edge is shared by two quadrilaterals.
            Vertex* corners[4] = {v[i][j], v[i][j1], v[i1][j1], v[i1][j]};
            Face* const f = new Face(corners, nullptr, nullptr, 4, 0, false, &body, nullptr);
            f->setSurface(surface);
            f->setFlagOn(kFaceConvexFlag);
            pairing.addFace(f);
            Edge* e = f->edgeLoop();
            for (int k = 0; k < 4; ++k, e = e->next()) {
                e->setFlagOn(kEdgeApproxFlag);
            }
        }
    }
    body.transform(Transf3d(axis));
    return body;
}

}  // namespace Facetron
