#include "modeler/boolean/BooleanVolumeBounds.h"

#include <algorithm>

#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

double enclosedVolume(const Body& body) {
    double sixTimes = 0.0;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        // Broken input is the engine's to refuse with its own code, not this sum's to follow.
        const int n = checkedWalkLength(
            f->edgeLoop(), [](const Edge* e) { return e->next(); },
            [](const Edge*, const Edge* e) { return e->vertex() != nullptr; });
        if (n < 3) {
            continue;
        }
        const Edge* e = f->edgeLoop();
        const Point3d& a = e->vertex()->point();
        const Vector3d va(a.x, a.y, a.z);
        e = e->next();
        for (int i = 1; i < n - 1; ++i, e = e->next()) {
            const Point3d& b = e->vertex()->point();
            const Point3d& c = e->next()->vertex()->point();
            sixTimes += va % (Vector3d(b.x, b.y, b.z) * Vector3d(c.x, c.y, c.z));
        }
    }
    return sixTimes / 6.0;
}

bool isPlausibleResultVolume(BoolOperType type, double volumeA, double volumeB,
                             double volumeResult) {
    const double slack = 1e-6 * (std::max(volumeA, 0.0) + std::max(volumeB, 0.0));
    double least = 0.0;
    double most = 0.0;
    switch (type) {
        case eUnion:
            least = std::max(volumeA, volumeB);
            most = volumeA + volumeB;
            break;
        case eDifference:
            least = volumeA - volumeB;
            most = volumeA;
            break;
        case eIntersection:
            least = 0.0;
            most = std::min(volumeA, volumeB);
            break;
        default:
            return true;
    }
    return volumeResult >= least - slack && volumeResult <= most + slack;
}

}  // namespace Facetron
