#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"

namespace Facetron {

void BooleanEngine::finish() {
    // Seams between coplanar pieces become bridges, which the clean-up merges away.
    for (Face* f = result_->faceList(); f != nullptr; f = f->next()) {
        Edge* const head = f->edgeLoop();
        Edge* e = head;
        do {
            if (e->isFlagOn(kEdgeOnIntersection) && e->isManifold()) {
                Edge* const p = e->partner();
                p->setFlagOff(kEdgeOnIntersection);
                if (f->plane().normal.isParallel(p->face()->plane().normal)) {
                    e->setFlagOn(kEdgeBridgeFlag);
                    p->setFlagOn(kEdgeBridgeFlag);
                    e->setColor(gDefaultColor, false);
                    p->setColor(gDefaultColor, false);
                }
            }
            e = e->next();
        } while (e != head);
    }
}

}  // namespace Facetron
