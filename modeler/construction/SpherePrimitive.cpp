#include <cmath>
#include <vector>

#include "modeler/construction/EdgePairing.h"
#include "modeler/construction/SphereSurface.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/KnownSoundCheck.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

Body Body::sphere(const Point3d& center, double radius, int approx) {
    if (radius <= gEpsAbs) {
        throw eRadiusMustBePositive;
    }
    if (approx < 4) {
        throw eApproximationMustBeAtLeastFour;
    }

    Body body;
    Surface* const surface = new SphereSurface(Point3d::kNull, radius, approx, &body);
    const double step = kTwoPi / approx;
    // With an odd count the last band spans half a step, so the south pole is still a ring
    // position of its own.
    const int bands = (approx + 1) / 2;

    Vertex* const north = new Vertex(Point3d(0.0, 0.0, radius), &body);
    Vertex* const south = new Vertex(Point3d(0.0, 0.0, -radius), &body);
    // ring[k - 1][j]: vertex j of ring k, at polar angle k * step, turned by j * step about z.
    std::vector<std::vector<Vertex*>> ring(bands - 1, std::vector<Vertex*>(approx));
    for (int k = 1; k < bands; ++k) {
        const double rho = radius * std::sin(k * step);
        const double z = radius * std::cos(k * step);
        for (int j = 0; j < approx; ++j) {
            ring[k - 1][j] =
                new Vertex(Point3d(-rho * std::sin(j * step), rho * std::cos(j * step), z), &body);
        }
    }

    EdgePairing pairing;
    auto addFace = [&](Vertex* a, Vertex* b, Vertex* c, Vertex* d) {
        Vertex* corners[4] = {a, b, c, d};
        Face* const f =
            new Face(corners, nullptr, nullptr, d == nullptr ? 3 : 4, 0, false, &body, nullptr);
        f->setSurface(surface);
        f->setFlagOn(kFaceConvexFlag);
        pairing.addFace(f);
    };
    for (int j = 0; j < approx; ++j) {
        const int j1 = (j + 1) % approx;
        addFace(north, ring[0][j], ring[0][j1], nullptr);
        for (int k = 1; k + 1 < bands; ++k) {
            addFace(ring[k - 1][j], ring[k][j], ring[k][j1], ring[k - 1][j1]);
        }
        addFace(ring[bands - 2][j], south, ring[bands - 2][j1], nullptr);
    }
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        Edge* e = f->edgeLoop();
        const int n = checkedLoopLength(e);
        for (int i = 0; i < n; ++i, e = e->next()) {
            e->setFlagOn(kEdgeApproxFlag);
        }
    }
    body.translate(center - Point3d::kNull);
    // Operations on the sphere (and on its copies) need not check it again.
    markKnownSoundWhenChecked(body);
    return body;
}

}  // namespace Facetron
