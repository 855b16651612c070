#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/BooleanMarks.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"

namespace Facetron {

void BooleanEngine::finish() {
    // Seams between coplanar pieces become bridges, which the clean-up merges away. The
    // assembly listed the edges that keep kEdgeOnIntersection, one per seam, in the order of
    // the result's faces and loops: only those can be met here.
    for (Edge* e : seams_) {
        if (e->isFlagOn(kEdgeOnIntersection) && e->isManifold()) {
            Edge* const p = e->partner();
            p->setFlagOff(kEdgeOnIntersection);
            if (e->face()->plane().normal.isParallel(p->face()->plane().normal)) {
                e->setFlagOn(kEdgeBridgeFlag);
                p->setFlagOn(kEdgeBridgeFlag);
                e->setColor(gDefaultColor, false);
                p->setColor(gDefaultColor, false);
                e->face()->setFlagOn(kFaceMayHoldBridge);
                p->face()->setFlagOn(kFaceMayHoldBridge);
            }
        }
    }
    seams_.clear();
    // Every face that holds a bridge now is among these, in the order of the result's faces,
    // the order in which the clean-up would find them. Where the assembly passed far faces of
    // A over, only the faces it noted can hold one, and the rest of the result is not walked.
    facesWithBridges_.clear();
    auto list = [this](Face* f) {
        if (f->isFlagOn(kFaceMayHoldBridge)) {
            // The clean-up may change it.
            f->setFlagOff(kFaceMayHoldBridge | kFaceFarInSound);
            facesWithBridges_.push_back(f);
        }
    };
    if (volumeByChange_) {
        for (Face* f : bridgeCandidates_) {
            list(f);
        }
    } else {
        for (Face* f = result_->faceList(); f != nullptr; f = f->next()) {
            list(f);
        }
    }
}

unsigned BooleanEngine::passedFaceMark() const {
    return resultChecked_ ? kFaceFarInSound : 0;
}

bool BooleanEngine::mergeCoplanarEntities(Body& u, bool aNoLone, bool bNoLone) const {
    if (!resultChecked_) {
        u.mergeCoplanarEntities();
        return false;
    }
    // The passed faces of each operand carry its mark of being first or not.
    unsigned mask = 0;
    unsigned value = 0;
    if (aNoLone && bNoLone) {
        mask = value = kFaceFarInSound;
    } else if (aNoLone || bNoLone) {
        mask = kFaceFarInSound | kFaceOfFirstOperand;
        value = aNoLone ? mask : kFaceFarInSound;
    }
    return u.mergeCoplanarEntities(facesWithBridges_, mask, value);
}

}  // namespace Facetron
