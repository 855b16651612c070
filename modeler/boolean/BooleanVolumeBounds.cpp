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
        // The fan from the loop's first vertex is summed in the walk that checks the loop, in
        // the order of the loop; a loop found broken on the way takes its terms back.
        const Edge* const head = f->edgeLoop();
        if (head == nullptr) {
            continue;
        }
        const double before = sixTimes;
        const bool headHasVertex = head->vertex() != nullptr;
        const Point3d a = headHasVertex ? head->vertex()->point() : Point3d();
        const Vector3d va(a.x, a.y, a.z);
        const int n = checkedWalkLength(
            head, [](const Edge* e) { return e->next(); },
            [&](const Edge* previous, const Edge* e) {
                if (e->vertex() == nullptr) {
                    return false;
                }
                if (headHasVertex && previous != head && e != head) {
                    const Point3d& b = previous->vertex()->point();
                    const Point3d& c = e->vertex()->point();
                    sixTimes += va % (Vector3d(b.x, b.y, b.z) * Vector3d(c.x, c.y, c.z));
                }
                return true;
            });
        if (n < 3) {
            sixTimes = before;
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
